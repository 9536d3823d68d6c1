/*
 * Looks up recorded animations by kind or by view, and property changes by key path, and gives
 * access to the one recorder of the process. The queries walk the records in stored order and
 * return copies, so a result outlives a later clear() of the recorder.
 */
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace platform::ui {

std::vector<std::string> AnimationRecord::keyPaths() const {
  std::vector<std::string> out;
  for (const auto& p : properties) out.push_back(p.keyPath);
  return out;
}

// Gives the first property with this key path, or null when there is none. The pointer leads into
// this record, so it must not outlive the record.
const AnimationRecord::Property* AnimationRecord::property(const std::string& keyPath) const {
  for (const auto& p : properties)
    if (p.keyPath == keyPath) return &p;
  return nullptr;
}

const char* toString(AnimationRecord::Kind kind) {
  switch (kind) {
    case AnimationRecord::Kind::Block: return "block";
    case AnimationRecord::Kind::Spring: return "spring";
    case AnimationRecord::Kind::Keyframes: return "keyframes";
    case AnimationRecord::Kind::BeginCommit: return "beginCommit";
    case AnimationRecord::Kind::Transition: return "transition";
    case AnimationRecord::Kind::Basic: return "basic";
    case AnimationRecord::Kind::LayerSpring: return "layerSpring";
    case AnimationRecord::Kind::Keyframe: return "keyframe";
    case AnimationRecord::Kind::Group: return "group";
    case AnimationRecord::Kind::LayerTransition: return "layerTransition";
    case AnimationRecord::Kind::Implicit: return "implicit";
  }
  return "?";
}

AnimationRecorder& AnimationRecorder::shared() {
  // Created on first use and never deleted, so references stay valid; the registered callback only
  // empties it.
  static AnimationRecorder* r = [] {
    auto* rec = new AnimationRecorder();
    ProcessServices::add([rec] { rec->clear(); });
    return rec;
  }();
  return *r;
}

std::vector<AnimationRecord> AnimationRecorder::recordsOfKind(AnimationRecord::Kind kind) const {
  std::vector<AnimationRecord> out;
  for (const auto& r : records_)
    if (r.kind == kind) out.push_back(r);
  return out;
}

// A record matches through its own view or layer, either side of a transition, or one of its
// properties, and is added once however many of these match. A null view gives an empty list.
std::vector<AnimationRecord> AnimationRecorder::recordsForView(const View* view) const {
  std::vector<AnimationRecord> out;
  if (!view) return out;
  const Layer* layer = &view->layer();
  for (const auto& r : records_) {
    bool match = r.view == view || r.fromView == view || r.toView == view || r.layer == layer;
    for (const auto& p : r.properties) match = match || p.view == view || p.layer == layer;
    if (match) out.push_back(r);
  }
  return out;
}

}  // namespace platform::ui

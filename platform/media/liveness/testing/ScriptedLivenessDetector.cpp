/*
 * Plays back prepared results where a real detector would measure the picture. The maker that
 * install registers hands one shared LivenessScript to each detector it makes, so a test holding
 * that script steers and counts them together. A frame reaches analyseFrame, which asks the
 * script's next for a step and turns it into the base class's Analysis. The script's one mutex
 * guards its queue, rule, default step and counters, so a test may change them while a detector
 * reads.
 */
#include "platform/media/liveness/testing/ScriptedLivenessDetector.h"

#include <fstream>

namespace platform::media {

// The face spans x 140 to 340, so the eyes at 195 and 285 sit 45 pixels to either side of its
// centre at 240, level with each other. The outcome stays None: such a frame neither passes nor
// fails an action.
LivenessScriptStep LivenessScriptStep::withQuality(float quality, float motionBlur) {
  LivenessScriptStep step;
  auto& a = step.attributes;
  a.has_face = true;
  a.face_rect = ui::Rect(140, 200, 200, 240);
  a.eye_left = {195, 290};
  a.eye_right = {285, 290};
  a.mouth_center = {240, 390};
  a.eye_left_hwratio = a.eye_right_hwratio = 0.4f;
  a.mouth_hwratio = 0.2f;
  a.brightness = 140;
  a.blurness_gaussian = 0.05f;
  a.blurness_motion = motionBlur;
  a.quality = quality;
  return step;
}

LivenessScriptStep LivenessScriptStep::goodFace() { return withQuality(90, 0.05f); }

LivenessScriptStep LivenessScriptStep::noFace() { return LivenessScriptStep{}; }

LivenessScriptStep LivenessScriptStep::pass() {
  auto step = goodFace();
  step.outcome = Outcome::Pass;
  return step;
}

LivenessScriptStep LivenessScriptStep::fail(LivenessFailureType type) {
  auto step = goodFace();
  step.outcome = Outcome::Fail;
  step.failure = type;
  return step;
}

void LivenessScript::push(LivenessScriptStep step) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(step));
}

// Locks once per step, not once for the list, so a frame analysed meanwhile can take the first
// step before the last is queued.
void LivenessScript::push(const std::vector<LivenessScriptStep>& steps) {
  for (const auto& s : steps) push(s);
}

void LivenessScript::setRule(Rule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rule_ = std::move(rule);
}

// Replaces the rule in force. Types that are no action get nullopt here and so fall through to the
// default step, and steps still queued are used before the rule is asked.
void LivenessScript::passEveryAction() {
  setRule([](LivenessDetectionType type) -> std::optional<LivenessScriptStep> {
    if (isLivenessAction(type)) return LivenessScriptStep::pass();
    return std::nullopt;
  });
}

void LivenessScript::setDefault(LivenessScriptStep step) {
  std::lock_guard<std::mutex> lock(mutex_);
  default_ = std::move(step);
}

void LivenessScript::setCannotMake(bool cannot) {
  std::lock_guard<std::mutex> lock(mutex_);
  cannotMake_ = cannot;
}

int LivenessScript::framesAnalysed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return analysed_;
}

int LivenessScript::resets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return resets_;
}

std::vector<LivenessDetectionType> LivenessScript::typesSet() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return types_;
}

int LivenessScript::detectorsMade() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return made_;
}

// Counts the frame first, whichever source then answers it.
LivenessScriptStep LivenessScript::next(LivenessDetectionType type) {
  Rule rule;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++analysed_;
    if (!queue_.empty()) {
      auto step = std::move(queue_.front());
      queue_.pop_front();
      return step;
    }
    // Copied so that it runs with the lock released: a rule may then call push or setRule, which
    // would otherwise deadlock on this non-recursive mutex.
    rule = rule_;
  }
  if (rule)
    if (auto step = rule(type)) return *step;
  std::lock_guard<std::mutex> lock(mutex_);
  return default_;
}

std::shared_ptr<LivenessScript> ScriptedLivenessDetector::install() {
  auto script = std::make_shared<LivenessScript>();
  // The captured pointer keeps the script alive as long as the maker, even if the test drops its
  // own.
  LivenessDetector::installMaker([script](const Options& options) -> std::shared_ptr<LivenessDetector> {
    {
      std::lock_guard<std::mutex> lock(script->mutex_);
      if (script->cannotMake_) return nullptr;
    }
    // Opening the file is the whole test; its contents are not read, so a model of "{}" is enough.
    if (!std::ifstream(options.modelPath, std::ios::binary).good()) return nullptr;
    auto detector = std::make_shared<ScriptedLivenessDetector>(options, script);
    std::lock_guard<std::mutex> lock(script->mutex_);
    ++script->made_;
    return detector;
  });
  return script;
}

ScriptedLivenessDetector::ScriptedLivenessDetector(Options options, std::shared_ptr<LivenessScript> script)
    : LivenessDetector(std::move(options)), script_(std::move(script)) {}

LivenessDetector::Analysis ScriptedLivenessDetector::analyseFrame(const ui::BitmapImage&, LivenessDetectionType type) {
  const LivenessScriptStep step = script_->next(type);
  Analysis analysis;
  analysis.attributes = step.attributes;
  analysis.outcome = step.outcome == LivenessScriptStep::Outcome::Pass   ? Analysis::Outcome::Pass
                     : step.outcome == LivenessScriptStep::Outcome::Fail ? Analysis::Outcome::Fail
                                                                         : Analysis::Outcome::None;
  analysis.failure = step.failure;
  return analysis;
}

// Only counts: queued steps, the rule and the default step survive a reset.
void ScriptedLivenessDetector::resetProgress() {
  std::lock_guard<std::mutex> lock(script_->mutex_);
  ++script_->resets_;
}

void ScriptedLivenessDetector::detectionTypeChanged(LivenessDetectionType type) {
  std::lock_guard<std::mutex> lock(script_->mutex_);
  script_->types_.push_back(type);
}

}  // namespace platform::media

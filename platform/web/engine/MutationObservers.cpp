/*
 * Turns the changes that documents report into records and hands them to the prelude. An observe()
 * stores a registration under the watched node and makes this object a listener of that node's
 * document. Each reported change then walks from the changed node up through its parents to find
 * the observers that see it, and a change nobody sees makes no record. Records collect in kept_,
 * which queue() empties at once while script is active and a posted flush() empties otherwise;
 * both paths end in deliver(). Observers are plain numbers here; the script objects behind the
 * numbers live in the prelude.
 */
#include "platform/web/engine/MutationObservers.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/web/engine/BindingSupport.h"

namespace platform::web {
namespace {

using B = BindingSupport;

// Takes the value of Kind as an int, because Kind is private to the class. The cases depend on the
// enum's order: ChildList is 0, Attributes is 1, and CharacterData falls to the default.
// Reordering Kind, or adding a value to it, means changing this switch too.
const char* kindName(int kind) {
  switch (kind) {
    case 0: return "childList";
    case 1: return "attributes";
    default: return "characterData";
  }
}

}  // namespace

MutationObservers::MutationObservers(ScriptContext& context) : context_(context) {}

// The documents were given a plain pointer to this object, so each one still alive must drop it
// before the object goes. Documents that are already gone need nothing.
MutationObservers::~MutationObservers() {
  for (auto& weak : documents_)
    if (auto doc = weak.lock()) doc->removeMutationListener(this);
}

// Makes this a listener of the document once, however many of its nodes are observed. A second
// entry in the document's listeners would report each change twice and so double the records.
void MutationObservers::listenTo(const std::shared_ptr<dom::Document>& document) {
  if (!document) return;
  // Entries of dead documents are dropped here, so the list does not grow as a page makes and
  // discards documents.
  std::erase_if(documents_, [](const auto& d) { return d.expired(); });
  for (auto& d : documents_)
    if (d.lock() == document) return;
  documents_.push_back(document);
  document->addMutationListener(this);
}

// Registrations hold their node weakly, so observing a node does not keep it alive. A null target
// is ignored.
void MutationObservers::observe(int observer, const dom::NodePtr& target, Options options) {
  if (!target) return;
  listenTo(target->document());
  auto& list = registrations_[target.get()];
  // The map's key is a bare address, which a new node can get after the old one died.
  // Registrations left under this address by an earlier node are removed, or they would pass to
  // the new one.
  std::erase_if(list, [&](const Registration& r) { return r.node.lock() != target; });
  for (auto& r : list)
    if (r.observer == observer) {
      // Replacing in place keeps one registration for each observer and node, and the whole set of
      // options changes: a flag the new call leaves out is off afterwards.
      r.options = std::move(options);
      return;
    }
  list.push_back(Registration{observer, target, std::move(options)});
}

// Removes the observer from every node it watches, and uses the walk to clear registrations of
// dead nodes as well, whichever observer they belong to.
void MutationObservers::disconnect(int observer) {
  for (auto it = registrations_.begin(); it != registrations_.end();) {
    std::erase_if(it->second, [&](const Registration& r) { return r.observer == observer || r.node.expired(); });
    // Empty lists must leave the map, because wantsRecords() answers by whether the map is empty.
    // erase() returns the next position, so the loop advances by exactly one entry either way.
    it = it->second.empty() ? registrations_.erase(it) : std::next(it);
  }
  // Changes still waiting for a flush must not reach an observer that has disconnected. A record
  // may end up with no observers; deliver() skips such records.
  for (auto& record : kept_) std::erase_if(record.observers, [&](const auto& o) { return o.first == observer; });
}

// Walks from the target to the top of its tree and collects each matching observer with a flag for
// whether it gets the old value. An empty result tells the callers to make no record.
std::vector<std::pair<int, bool>> MutationObservers::interested(dom::Node& target, Kind kind,
                                                                const std::string& attribute) {
  std::vector<std::pair<int, bool>> out;
  // Owns the ancestor that the plain pointer n is at, so that it stays alive while its
  // registrations are read.
  dom::NodePtr hold;
  for (dom::Node* n = &target; n; hold = n->parent(), n = hold.get()) {
    auto it = registrations_.find(n);
    if (it == registrations_.end()) continue;
    for (const auto& r : it->second) {
      // A registration whose node has died can still sit under an address that a new node now
      // uses. Comparing the live node with n keeps it from matching.
      if (r.node.lock().get() != n) continue;
      const Options& o = r.options;
      // A registration on the target itself always counts here; one on an ancestor counts only if
      // it asked for the subtree.
      if (n != &target && !o.subtree) continue;
      bool old = false;
      if (kind == Kind::ChildList) {
        if (!o.childList) continue;
      } else if (kind == Kind::Attributes) {
        if (!o.attributes) continue;
        // With no filter every attribute passes. A filter that is present but has no entries lets
        // none pass.
        if (o.attributeFilter &&
            std::find(o.attributeFilter->begin(), o.attributeFilter->end(), attribute) == o.attributeFilter->end())
          continue;
        old = o.attributeOldValue;
      } else {
        if (!o.characterData) continue;
        old = o.characterDataOldValue;
      }
      auto seen = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == r.observer; });
      // One observer can match at several levels but gets one record. If observer 2 watches the
      // target without old values and an ancestor with subtree and attributeOldValue, the first
      // match adds (2, false) and the second turns it into (2, true).
      if (seen == out.end()) out.emplace_back(r.observer, old);
      else seen->second = seen->second || old;
    }
  }
  // In the order the observers were made, as they are called.
  std::sort(out.begin(), out.end());
  // The walk finds observers by nearness, not by number: observer 5 on the target and observer 2
  // on an ancestor are collected as 5, 2 and returned as 2, 5.
  return out;
}

// Builds its record itself instead of using recordChange(), since a child list change carries
// nodes and siblings where the other kinds carry a name and an old value.
void MutationObservers::childListChanged(const dom::ChildListChange& change) {
  auto observers = interested(change.parent, Kind::ChildList, "");
  if (observers.empty()) return;
  Record r;
  r.kind = Kind::ChildList;
  r.observers = std::move(observers);
  // The record owns its target, unlike the registrations, so the node survives until the record
  // has been handed over even if it has left the tree by then.
  r.target = change.parent.shared_from_this();
  r.added = change.added;
  r.removed = change.removed;
  r.previousSibling = change.previousSibling;
  r.nextSibling = change.nextSibling;
  queue(std::move(r));
}

void MutationObservers::attributeChanged(dom::Node& element, const std::string& name,
                                         const std::optional<std::string>& oldValue) {
  recordChange(Kind::Attributes, element, name, oldValue);
}

void MutationObservers::characterDataChanged(dom::Node& node, const std::string& oldValue) {
  recordChange(Kind::CharacterData, node, "", oldValue);
}

// The old value is stored if the change came with one, even when no observer asked for it; the
// flags in r.observers decide later who is given it.
void MutationObservers::recordChange(Kind kind, dom::Node& target, const std::string& attribute,
                                     const std::optional<std::string>& oldValue) {
  auto observers = interested(target, kind, attribute);
  if (observers.empty()) return;
  Record r;
  r.kind = kind;
  r.observers = std::move(observers);
  r.target = target.shared_from_this();
  r.attributeName = attribute;
  r.oldValue = oldValue;
  queue(std::move(r));
}

// The record is appended before the choice between delivering now and later, so records kept from
// earlier changes go out first and the order of the changes is preserved.
void MutationObservers::queue(Record record) {
  kept_.push_back(std::move(record));
  if (ScriptScope::active()) {
    // kept_ is emptied before the call, so a change made during delivery starts a new list instead
    // of altering the one being read. A flush posted earlier may then find nothing to deliver,
    // which deliver() accepts.
    deliver(std::exchange(kept_, {}));
    return;
  }
  // One posted task serves all changes until it runs: ten changes made by the parser in a row post
  // one flush that delivers ten records.
  if (flushPosted_) return;
  flushPosted_ = true;
  // The task can run after the context is torn down or destroyed, so it holds the context weakly
  // and asks it for the observers again instead of capturing this.
  std::weak_ptr<ScriptContext> weak = context_.weak_from_this();
  RunLoop::main().post([weak] {
    if (auto cx = weak.lock(); cx && !cx->tornDown())
      if (auto* observers = cx->mutationObservers(false)) observers->flush();
  });
}

void MutationObservers::flush() {
  // Cleared before delivering, so that a change kept during the delivery can post the next flush.
  flushPosted_ = false;
  deliver(std::exchange(kept_, {}));
}

// Builds one script object for each record and passes them all in a single call to the prelude's
// mutations hook. That hook sorts them into the observers' own lists and queues a microtask, so
// the page's callbacks do not run inside the hook itself. Once the context is torn down, or has no
// hooks, the records are dropped.
void MutationObservers::deliver(std::vector<Record> records) {
  JSGlobalContextRef ctx = context_.context();
  JSObjectRef hooks = context_.hooks();
  if (records.empty() || !ctx || !hooks || context_.tornDown()) return;
  ScriptScope scope;
  auto nodes = [&](const std::vector<dom::NodePtr>& list) {
    std::vector<JSValueRef> items;
    for (const auto& n : list) items.push_back(context_.wrap(n));
    return JSObjectMakeArray(ctx, items.size(), items.data(), nullptr);
  };
  std::vector<JSValueRef> out;
  for (const auto& r : records) {
    // disconnect() may have removed the last observer of a record while it was kept.
    if (r.observers.empty()) continue;
    JSObjectRef o = JSObjectMake(ctx, nullptr, nullptr);
    auto set = [&](const char* key, JSValueRef v) {
      B::JSStr k(key);
      JSObjectSetProperty(ctx, o, k, v, kJSPropertyAttributeNone, nullptr);
    };
    // The two arrays run in parallel and the hook reads them by the same index. Observers (2,
    // true) and (5, false) become [2, 5] and [true, false]; the hook then gives observer 2 the old
    // value and observer 5 null.
    std::vector<JSValueRef> ids, olds;
    for (const auto& [id, old] : r.observers) {
      ids.push_back(JSValueMakeNumber(ctx, id));
      olds.push_back(JSValueMakeBoolean(ctx, old));
    }
    set("observers", JSObjectMakeArray(ctx, ids.size(), ids.data(), nullptr));
    set("old", JSObjectMakeArray(ctx, olds.size(), olds.data(), nullptr));
    set("type", B::str(ctx, kindName(static_cast<int>(r.kind))));
    set("target", context_.wrap(r.target));
    set("attributeName", r.kind == Kind::Attributes ? B::str(ctx, r.attributeName) : JSValueMakeNull(ctx));
    set("oldValue", r.oldValue ? B::str(ctx, *r.oldValue) : JSValueMakeNull(ctx));
    set("addedNodes", nodes(r.added));
    set("removedNodes", nodes(r.removed));
    set("previousSibling", r.previousSibling ? context_.wrap(r.previousSibling) : JSValueMakeNull(ctx));
    set("nextSibling", r.nextSibling ? context_.wrap(r.nextSibling) : JSValueMakeNull(ctx));
    out.push_back(o);
  }
  // Every record may have lost its observers, and then the page is not called at all.
  if (out.empty()) return;
  B::JSStr key("mutations");
  JSValueRef fn = JSObjectGetProperty(ctx, hooks, key, nullptr);
  if (!JSValueIsObject(ctx, fn)) return;
  JSValueRef arg = JSObjectMakeArray(ctx, out.size(), out.data(), nullptr);
  JSValueRef exc = nullptr;
  JSObjectCallAsFunction(ctx, JSValueToObject(ctx, fn, nullptr), nullptr, 1, &arg, &exc);
  // Only an exception thrown by the hook itself arrives here. The prelude catches what the
  // observers' callbacks throw and reports it on its own.
  if (exc) context_.reportException(exc, "mutation records");
}

// ---- natives ----

namespace {

// The native half of the prelude's MutationObserver. The prelude checks and completes the options
// before it calls, so these functions only convert the arguments.
struct MutationNatives : BindingSupport {
  JS_FUNCTION(nObserve) {
    (void)function;
    (void)obj;
    ScriptContext* cx = ScriptContext::from(ctx);
    // Nine arguments are required because argv[8] is read below; the prelude passes null there
    // when the page gave no filter.
    if (!cx || argc < 9) return undef(ctx);
    dom::NodePtr target = cx->unwrap(argv[1]);
    if (!target) {
      throwError(ctx, exc, "TypeError", "observe needs a node");
      return undef(ctx);
    }
    MutationObservers::Options o;
    o.childList = JSValueToBoolean(ctx, argv[2]);
    o.attributes = JSValueToBoolean(ctx, argv[3]);
    o.characterData = JSValueToBoolean(ctx, argv[4]);
    o.subtree = JSValueToBoolean(ctx, argv[5]);
    o.attributeOldValue = JSValueToBoolean(ctx, argv[6]);
    o.characterDataOldValue = JSValueToBoolean(ctx, argv[7]);
    // Null leaves attributeFilter unset, so every attribute is reported, while an empty array sets
    // an empty filter, which reports none.
    if (JSValueIsObject(ctx, argv[8])) {
      JSObjectRef list = JSValueToObject(ctx, argv[8], nullptr);
      JSStr lengthKey("length");
      double n = JSValueToNumber(ctx, JSObjectGetProperty(ctx, list, lengthKey, nullptr), nullptr);
      o.attributeFilter.emplace();
      // The test n > 0 also fails for NaN, so a list without a usable length gives an empty
      // filter. Names are put in lower case here because interested() compares them exactly.
      for (unsigned i = 0; n > 0 && i < static_cast<unsigned>(n); ++i)
        o.attributeFilter->push_back(lower(valueText(ctx, JSObjectGetPropertyAtIndex(ctx, list, i, nullptr), exc)));
    }
    // Passing true asks for the observers to be made if this is the page's first observe(). The
    // number in argv[0] comes from the prelude's rising counter, which is why sorting by it gives
    // the order of creation.
    cx->mutationObservers(true)->observe(static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)), target,
                                         std::move(o));
    return undef(ctx);
  }
  JS_FUNCTION(nDisconnect) {
    (void)function;
    (void)obj;
    (void)exc;
    ScriptContext* cx = ScriptContext::from(ctx);
    if (!cx || argc < 1) return undef(ctx);
    // A page may disconnect an observer that never observed anything, so the observers may not
    // exist yet and there is nothing to do.
    if (auto* observers = cx->mutationObservers(false))
      observers->disconnect(static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)));
    return undef(ctx);
  }
};

}  // namespace

// The two names are the ones the prelude calls on N; a change here must be made there too.
void MutationObservers::installNatives(JSContextRef ctx, JSObjectRef natives) {
  MutationNatives::addFunction(ctx, natives, "observeMutations", MutationNatives::nObserve);
  MutationNatives::addFunction(ctx, natives, "disconnectMutations", MutationNatives::nDisconnect);
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

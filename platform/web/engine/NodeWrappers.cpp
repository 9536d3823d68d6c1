// The script objects of nodes, and how long they live.
//
// A node's object is looked up in a weak map and made when missing, so an
// object that script no longer refers to is collected and a later access
// makes a fresh one: nothing the page could tell apart, as long as the old
// object carried nothing of the page's. Objects that do (listeners, or
// properties the page set on them) are protected ("held") once they get it.
// A sweep after the outermost script has run lets go of held objects whose
// node left the document: when nothing native holds the detached tree, its
// stateful objects are unprotected and instead referenced from the object of
// the tree's root, which every live object of the tree references in turn
// (private properties). So the tree's objects live exactly as long as script
// reaches any of them. Any change of a child list while such trees exist
// protects their objects again until the next sweep, since the change may
// have moved a node out of its tree.
//
// Not covered: a WeakMap of the page keyed by a node object that is otherwise
// unreferenced loses its entry when the object is collected.
#include <unordered_map>

#include "platform/web/engine/DomBindings.h"
#include "platform/web/engine/JSCPrivate.h"
#include "platform/web/engine/JSText.h"
#include "platform/web/engine/LiveLists.h"
#include "platform/web/engine/NodeRef.h"
#include "platform/web/engine/ScriptContext.h"

namespace platform::web {
namespace {

// Sweeps wait until the held set grew or the tree changed this often.
constexpr std::uint64_t kSweepTreeChanges = 64;

dom::NodePtr treeRoot(const dom::NodePtr& node) {
  dom::NodePtr n = node;
  while (auto p = n->parent()) n = std::move(p);
  return n;
}

JSStringRef keepKey() {
  static JSStringRef k = JSStringCreateWithUTF8CString("kv.keep");
  return k;
}
JSStringRef rootKey() {
  static JSStringRef k = JSStringCreateWithUTF8CString("kv.root");
  return k;
}

}  // namespace

void finalizeNodeObject(JSObjectRef obj) {
  auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
  if (!ref) return;
  JSObjectSetPrivate(obj, nullptr);
  if (ref->registry) ref->registry->refs.erase(ref);
  delete ref;
}

NodeRef* ScriptContext::refOf(JSValueRef value) const {
  if (!ctx_ || !value || !JSValueIsObject(ctx_, value)) return nullptr;
  auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(JSValueToObject(ctx_, value, nullptr)));
  return ref && ref->registry == wrappers_ ? ref : nullptr;
}

JSValueRef ScriptContext::wrap(const dom::NodePtr& node) {
  if (!ctx_ || tornDown_ || !node) return ctx_ ? JSValueMakeNull(ctx_) : nullptr;
  if (JSObjectRef existing = JSWeakObjectMapGet(ctx_, nodeObjects_, node.get())) return existing;
  const auto& cls = domClasses();
  JSClassRef jsClass = cls.node;
  const char* proto = "Node";
  switch (node->type()) {
    case dom::Node::Type::Element:
      jsClass = node->hasTag("form") ? cls.form : cls.element;
      proto = node->hasTag("form") ? "Form" : "Element";
      break;
    case dom::Node::Type::Fragment:
      jsClass = cls.element;
      proto = "Node";
      break;
    case dom::Node::Type::Document:
      jsClass = cls.document;
      proto = "Document";
      break;
    case dom::Node::Type::Text:
    case dom::Node::Type::Comment:
      jsClass = cls.text;
      proto = "Text";
      break;
    case dom::Node::Type::Doctype: break;
  }
  auto* ref = new NodeRef(node, wrappers_);
  if (auto doc = node->document(); doc && doc != document_) ref->otherDocument = std::move(doc);
  wrappers_->refs.insert(ref);
  JSObjectRef obj = JSObjectMake(ctx_, jsClass, ref);
  if (auto it = protos_.find(proto); it != protos_.end()) JSObjectSetPrototype(ctx_, obj, it->second);
  JSWeakObjectMapSet(ctx_, nodeObjects_, node.get(), obj);
  if (!kept_.empty()) markKeptRoot(obj, *node);
  return obj;
}

dom::NodePtr ScriptContext::unwrap(JSValueRef value) const {
  if (!ctx_ || !value || !JSValueIsObjectOfClass(ctx_, value, domClasses().node)) return nullptr;
  if (NodeRef* ref = refOf(value)) return ref->node;
  ScriptContext* owner = ownerOf(ctx_, value);
  return owner && !owner->tornDown_ ? owner->refOf(value)->node : nullptr;
}

ScriptContext* ScriptContext::ownerOf(JSContextRef ctx, JSValueRef value) {
  if (!ctx || !value || !JSValueIsObjectOfClass(ctx, value, domClasses().node)) return nullptr;
  auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(JSValueToObject(ctx, value, nullptr)));
  ScriptContext* owner = ref ? ref->owner() : nullptr;
  return owner && !owner->tornDown_ && !ref->style ? owner : nullptr;
}

JSValueRef ScriptContext::styleObject(const dom::NodePtr& element) {
  if (!ctx_ || tornDown_) return nullptr;
  if (JSObjectRef existing = JSWeakObjectMapGet(ctx_, styleObjects_, element.get())) return existing;
  auto* ref = new NodeRef(element, wrappers_, true);
  wrappers_->refs.insert(ref);
  JSObjectRef obj = JSObjectMake(ctx_, styleDeclarationClass(), ref);
  JSWeakObjectMapSet(ctx_, styleObjects_, element.get(), obj);
  return obj;
}

JSValueRef ScriptContext::computedStyleObject(const dom::NodePtr& element, JSClassRef jsClass) {
  if (!ctx_ || tornDown_) return nullptr;
  auto* ref = new NodeRef(element, wrappers_, true);
  wrappers_->refs.insert(ref);
  return JSObjectMake(ctx_, jsClass, ref);
}

JSValueRef ScriptContext::list(const std::vector<dom::NodePtr>& nodes) {
  std::vector<JSValueRef> items;
  items.reserve(nodes.size());
  for (const auto& n : nodes) items.push_back(wrap(n));
  return JSObjectMakeArray(ctx_, items.size(), items.data(), nullptr);
}

JSValueRef ScriptContext::liveList(const dom::NodePtr& root, LiveQuery query) {
  if (!ctx_ || tornDown_ || !root) return ctx_ ? JSValueMakeNull(ctx_) : nullptr;
  auto* ref = new NodeRef(root, wrappers_);
  ref->live = std::make_unique<LiveQuery>(std::move(query));
  wrappers_->refs.insert(ref);
  JSObjectRef obj = JSObjectMake(ctx_, liveListClass(), ref);
  if (auto it = protos_.find("NodeList"); it != protos_.end()) JSObjectSetPrototype(ctx_, obj, it->second);
  return obj;
}

std::size_t ScriptContext::nodeObjectCount() const { return wrappers_ ? wrappers_->refs.size() : 0; }

void ScriptContext::collectGarbage() {
  if (ctx_) JSSynchronousGarbageCollectForDebugging(ctx_);
}

void ScriptContext::hold(JSObjectRef object, NodeRef& ref) {
  if (ref.held) return;
  ref.held = true;
  JSValueProtect(ctx_, object);
  held_.insert(object);
  heldChanged_ = true;
}

void ScriptContext::retainNodeObject(JSObjectRef object) {
  NodeRef* ref = refOf(object);
  if (!ref || ref->style || tornDown_) return;
  ref->hasState = true;
  hold(object, *ref);
}

void ScriptContext::childListWillChange(dom::Node&) {
  if (!kept_.empty()) releaseKeptTrees();
}

// Protects the stateful objects of the kept trees again; the next sweep
// looks at them afresh.
void ScriptContext::releaseKeptTrees() {
  auto kept = std::move(kept_);
  kept_.clear();
  if (!ctx_) return;
  for (auto& tree : kept) {
    for (auto& member : tree.members) {
      auto node = member.lock();
      if (!node) continue;
      JSObjectRef obj = JSWeakObjectMapGet(ctx_, nodeObjects_, node.get());
      if (!obj) continue;
      if (auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj))) hold(obj, *ref);
    }
  }
}

// A new object of a node in a kept tree references the tree's root object.
void ScriptContext::markKeptRoot(JSObjectRef object, const dom::Node& node) {
  dom::NodePtr root = treeRoot(const_cast<dom::Node&>(node).shared_from_this());
  for (const auto& tree : kept_) {
    if (tree.root.lock() != root) continue;
    if (root.get() == &node) return;
    if (JSObjectRef rootObject = JSWeakObjectMapGet(ctx_, nodeObjects_, root.get()))
      JSObjectSetPrivateProperty(ctx_, object, rootKey(), rootObject);
    return;
  }
}

void ScriptContext::sweepHeldObjects() {
  if (!ctx_ || tornDown_ || !document_) return;
  std::uint64_t version = document_->treeVersion();
  bool treeMoved = version - sweptTreeVersion_ >= std::max<std::uint64_t>(kSweepTreeChanges, held_.size());
  if (!heldChanged_ && !(treeMoved && !held_.empty())) return;
  releaseKeptTrees();
  sweptTreeVersion_ = version;
  heldChanged_ = false;

  // Held objects grouped by the detached tree their node is in.
  std::unordered_map<dom::Node*, std::vector<JSObjectRef>> groups;
  std::unordered_map<dom::Node*, dom::NodePtr> roots;
  dom::Node* documentRoot = document_->root().get();
  for (JSObjectRef obj : held_) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref || !ref->node) continue;
    dom::NodePtr root = treeRoot(ref->node);
    if (root.get() == documentRoot) continue;
    groups[root.get()].push_back(obj);
    roots[root.get()] = std::move(root);
  }
  for (auto& [rawRoot, members] : groups) {
    dom::NodePtr root = std::move(roots[rawRoot]);
    // Owners of the root node besides this sweep and the root's own object
    // mean native work holds the tree (a load, a timer): it stays held.
    JSObjectRef rootObject = JSValueToObject(ctx_, wrap(root), nullptr);
    long expected = 2;
    if (root.use_count() > expected) continue;
    std::vector<JSValueRef> values(members.begin(), members.end());
    JSObjectRef array = JSObjectMakeArray(ctx_, values.size(), values.data(), nullptr);
    JSObjectSetPrivateProperty(ctx_, rootObject, keepKey(), array);
    root->forEach([&](dom::Node& n) {
      if (&n == root.get()) return true;
      if (JSObjectRef obj = JSWeakObjectMapGet(ctx_, nodeObjects_, &n))
        JSObjectSetPrivateProperty(ctx_, obj, rootKey(), rootObject);
      return true;
    });
    KeptTree tree;
    tree.root = root;
    for (JSObjectRef obj : members) {
      auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
      if (!ref) continue;
      tree.members.push_back(ref->node);
      ref->held = false;
      held_.erase(obj);
      JSValueUnprotect(ctx_, obj);
    }
    kept_.push_back(std::move(tree));
  }
}

}  // namespace platform::web

// Live collections for page scripts: childNodes, children, getElementsBy*,
// document.forms/images/scripts, a form's elements and a select's options.
// Each list answers from the tree as it is when read: its last answer is
// kept with the document's version and made again once the tree (or, for
// lists that depend on attributes, any content) changed.
#include "platform/web/engine/LiveLists.h"

#include <cctype>

#include "platform/web/engine/BindingSupport.h"

namespace platform::web {
namespace {

// These kinds are matched by class, name or type attributes, which can change while the tree stays
// the same. A new kind whose match reads an attribute belongs here too, or its list would keep
// stale items.
bool dependsOnAttributes(LiveQuery::Kind kind) {
  return kind == LiveQuery::Kind::ClassName || kind == LiveQuery::Kind::Name ||
         kind == LiveQuery::Kind::FormControls;
}

bool isFormControl(const dom::Node& n) {
  // An input counts as a control unless its type is image, in any letter case.
  if (n.hasTag("input")) return text::toLowerAscii(n.attribute("type")) != "image";
  return n.hasTag("select") || n.hasTag("textarea") || n.hasTag("button") || n.hasTag("fieldset") ||
         n.hasTag("output") || n.hasTag("object");
}

// Tests one node during the walk in refreshLiveQuery. The two child kinds are filled there without
// a walk, so their cases only complete the switch.
bool matchesQuery(const LiveQuery& q, const dom::Node& n) {
  switch (q.kind) {
    case LiveQuery::Kind::ChildNodes:
    case LiveQuery::Kind::Children: return true;
    case LiveQuery::Kind::TagName: return q.key == "*" || n.localName() == q.key;
    case LiveQuery::Kind::ClassName:
      // With no class names the loop below would accept every element, so an empty query is made
      // to match nothing.
      if (q.classes.empty()) return false;
      for (const auto& c : q.classes)
        if (!n.hasClass(c)) return false;
      return true;
    case LiveQuery::Kind::Name: return n.attribute("name") == q.key;
    case LiveQuery::Kind::Options: return n.hasTag("option");
    case LiveQuery::Kind::FormControls: return isFormControl(n);
  }
  return false;
}

// Accepts only the canonical decimal form of an index: "0" and "12" pass, while "", "01", "-1" and
// "1.5" do not and are treated as names. Nine digits at most keep the value within 32 bits. On
// false the index may hold a partial value ("12a" leaves 12), so use it only after true.
bool indexOf(const std::string& name, std::size_t& index) {
  if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return false;
  index = 0;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// Callbacks of the list object's class. The object's private NodeRef carries the live query and
// the node it starts from, and callbacks that need the items get them through itemsOf, which
// refreshes them first.
struct LiveLists : BindingSupport {
  // The list's items as the tree is now; null when the object stands for nothing any more.
  static const std::vector<dom::NodePtr>* itemsOf(JSObjectRef obj, ScriptContext** owner = nullptr) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref || !ref->live || !ref->node || !ref->owner() || ref->owner()->tornDown()) return nullptr;
    if (owner) *owner = ref->owner();
    refreshLiveQuery(*ref->live, *ref->node);
    // The pointer leads into the query's own vector, which the next refresh may refill, so callers
    // use it at once and do not keep it. The owner is set only when items are returned.
    return &ref->live->items;
  }

  static JSValueRef namedItem(ScriptContext* cx, const std::vector<dom::NodePtr>& items, const std::string& key) {
    if (key.empty()) return nullptr;
    // Ids win over names across the whole list: if the first item has the name "a" and the third
    // has the id "a", the third is returned.
    for (const auto& n : items)
      if (n->isElement() && n->id() == key) return cx->wrap(n);
    for (const auto& n : items)
      if (n->isElement() && n->attribute("name") == key) return cx->wrap(n);
    return nullptr;
  }

  // Named items of forms' controls, options and document.forms, unless the prototype has the name.
  static JSValueRef namedProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, const std::string& key) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref || !ref->live) return nullptr;
    auto kind = ref->live->kind;
    bool named = kind == LiveQuery::Kind::FormControls || kind == LiveQuery::Kind::Options ||
                 (kind == LiveQuery::Kind::TagName && ref->live->key == "form");
    if (!named) return nullptr;
    // The prototype is asked first so that a control named like one of its methods does not hide
    // that method from scripts.
    JSValueRef proto = JSObjectGetPrototype(ctx, obj);
    if (JSValueIsObject(ctx, proto) && JSObjectHasProperty(ctx, JSValueToObject(ctx, proto, nullptr), name))
      return nullptr;
    ScriptContext* cx = nullptr;
    const auto* items = itemsOf(obj, &cx);
    return items ? namedItem(cx, *items, key) : nullptr;
  }

  // Indexes and length are settled here, and other keys go to the named lookup. An index past the
  // end answers undefined, which ends the lookup, while nullptr from namedProperty lets it
  // continue along the prototype chain. A list that stands for nothing any more has length 0.
  static JSValueRef getProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef*) {
    std::string key = propName(name);
    std::size_t index = 0;
    bool isIndex = indexOf(key, index);
    if (!isIndex && key != "length") return namedProperty(ctx, obj, name, key);
    ScriptContext* cx = nullptr;
    const auto* items = itemsOf(obj, &cx);
    if (!items) return isIndex ? undef(ctx) : JSValueMakeNumber(ctx, 0);
    if (!isIndex) return JSValueMakeNumber(ctx, static_cast<double>(items->size()));
    return index < items->size() ? cx->wrap((*items)[index]) : undef(ctx);
  }

  // Has to agree with getProperty: in a list of three items "2" is present and "3" is not, and
  // length is present even when the list is dead.
  static bool hasProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name) {
    std::string key = propName(name);
    if (key == "length") return true;
    std::size_t index = 0;
    if (!indexOf(key, index)) return namedProperty(ctx, obj, name, key) != nullptr;
    const auto* items = itemsOf(obj);
    return items && index < items->size();
  }

  // True tells JavaScriptCore that the write is dealt with, so assigning to list[0] or length has
  // no effect. False lets it store the property on the object as usual.
  static bool setProperty(JSContextRef, JSObjectRef, JSStringRef name, JSValueRef, JSValueRef*) {
    std::size_t index = 0;
    std::string key = propName(name);
    return key == "length" || indexOf(key, index);  // read-only; other names are the page's own
  }

  // Enumeration offers the current indexes only; length and named items can be read but are not
  // listed.
  static void propertyNames(JSContextRef, JSObjectRef obj, JSPropertyNameAccumulatorRef names) {
    const auto* items = itemsOf(obj);
    if (!items) return;
    for (std::size_t i = 0; i < items->size(); ++i) {
      JSStr n(std::to_string(i));
      JSPropertyNameAccumulatorAddName(names, n);
    }
  }

  JS_FUNCTION(item) {
    (void)function;
    (void)exc;
    ScriptContext* cx = nullptr;
    const auto* items = itemsOf(obj, &cx);
    if (!items) return JSValueMakeNull(ctx);
    double i = argc > 0 ? JSValueToNumber(ctx, argv[0], nullptr) : 0;
    // The negated comparison also catches NaN. Both bounds are tested before the cast, since
    // converting NaN or a number out of range to an integer is undefined. A fraction is cut off,
    // so 1.7 gives item 1.
    if (!(i >= 0) || i >= static_cast<double>(items->size())) return JSValueMakeNull(ctx);
    return cx->wrap((*items)[static_cast<std::size_t>(i)]);
  }
  JS_FUNCTION(namedItemFn) {
    (void)function;
    ScriptContext* cx = nullptr;
    const auto* items = itemsOf(obj, &cx);
    if (!items) return JSValueMakeNull(ctx);
    JSValueRef found = namedItem(cx, *items, arg(ctx, argc, argv, 0, exc));
    // Here a miss becomes JavaScript null, whereas the property lookup needs the nullptr to carry
    // on.
    return found ? found : JSValueMakeNull(ctx);
  }

  static JSClassRef makeClass() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete | kJSPropertyAttributeDontEnum;
    static JSStaticFunction functions[] = {{"item", item, ro}, {"namedItem", namedItemFn, ro}, {nullptr, nullptr, 0}};
    JSClassDefinition def = kJSClassDefinitionEmpty;
    // No shared prototype is generated for the class, so the prototype has to be set on each
    // object by the code that makes it.
    def.attributes = kJSClassAttributeNoAutomaticPrototype;
    def.className = "NodeList";
    def.staticFunctions = functions;
    def.getProperty = getProperty;
    def.hasProperty = hasProperty;
    def.setProperty = setProperty;
    def.getPropertyNames = propertyNames;
    def.finalize = finalizeNodeObject;
    return JSClassCreate(&def);
  }
};

}  // namespace

// Refills the items only when the document's version differs from the one stored with them: items
// made at version 7 are reused until the document reports another. A root without a document has
// no version to compare, so its list is made again on each call.
void refreshLiveQuery(LiveQuery& query, dom::Node& root) {
  auto doc = root.document();
  std::uint64_t version = 0;
  if (doc) version = dependsOnAttributes(query.kind) ? doc->contentVersion() : doc->treeVersion();
  if (doc && version == query.version) return;
  query.version = version;
  query.items.clear();
  if (query.kind == LiveQuery::Kind::ChildNodes) {
    query.items = root.childNodes();
    return;
  }
  if (query.kind == LiveQuery::Kind::Children) {
    query.items = root.elementChildren();
    return;
  }
  root.forEach([&](dom::Node& n) {
    // The root is left out because a list holds only what lies below it. Returning true keeps the
    // walk going through the rest of the tree.
    if (&n != &root && n.isElement() && matchesQuery(query, n)) query.items.push_back(n.shared_from_this());
    return true;
  });
}

// One class serves all lists for the life of the process; what sets them apart is the query in
// each object's private data.
JSClassRef liveListClass() {
  static JSClassRef c = LiveLists::makeClass();
  return c;
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

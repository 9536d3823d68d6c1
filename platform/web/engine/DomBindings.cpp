// The node classes for page scripts: Node's own properties and functions
// (its type and name, tree navigation and changes, text content), Text's,
// and the classes made of them with the element's (ElementBindings.cpp) and
// the document's (DocumentBindings.cpp).
#include "platform/web/engine/DomBindings.h"

#include <unordered_set>

#include "platform/foundation/Text.h"
#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/DocumentBindings.h"
#include "platform/web/engine/ElementBindings.h"
#include "platform/web/engine/NodeRef.h"

namespace platform::web {

// Connects page scripts to the DOM tree through JavaScriptCore callbacks: each callback turns the
// script object back into its node, works on that node, and hands nodes back through the context's
// wrap. The struct holds no data for a node; state lives in the nodes and in the objects' NodeRef.
// Its two tables of properties and functions feed classes(), which builds the five node classes
// once, with Node as the parent that the others inherit from. Assignments pass through
// nodeSetProperty first, so that objects on which the page keeps its own data are retained.
struct DomBindings : BindingSupport {
  JS_GETTER(nodeType) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<int>(s.node->type()));
  }
  JS_GETTER(nodeName) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, s.node->nodeName());
  }
  JS_GETTER(parentNode) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->parent());
  }
  JS_GETTER(parentElement) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto p = s.node->parent();
    // A parent that is no element, such as the document above the html element, is reported as
    // null here although parentNode returns it.
    return s.cx->wrap(p && p->isElement() ? p : nullptr);
  }
  JS_GETTER(childNodes) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // The query goes into the list instead of a copy of the children, so a list the page holds
    // follows later changes to the tree.
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::ChildNodes));
  }
  JS_GETTER(firstChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->firstChild());
  }
  JS_GETTER(lastChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->lastChild());
  }
  JS_GETTER(nextSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->nextSibling());
  }
  JS_GETTER(previousSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->previousSibling());
  }
  JS_GETTER(ownerDocument) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // The document is its own root, so without this test it would name itself as its owner, where
    // the DOM wants null.
    if (s.node->type() == dom::Node::Type::Document) return JSValueMakeNull(ctx);
    auto doc = s.node->document();
    return s.cx->wrap(doc ? doc->root() : nullptr);
  }
  JS_GETTER(isConnected) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->isConnected());
  }
  JS_GETTER(textContentGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // Null, not an empty string, is what the DOM defines for these two types; scripts tell the two
    // apart.
    if (s.node->type() == dom::Node::Type::Document || s.node->type() == dom::Node::Type::Doctype)
      return JSValueMakeNull(ctx);
    return str(ctx, s.node->textContent());
  }
  JS_SETTER(textContentSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    // Setting text replaces the children, which on the document would wipe out the whole page.
    // Returning true still marks the assignment as handled, so JavaScriptCore stores nothing on
    // the object.
    if (s.node->type() == dom::Node::Type::Document) return true;
    s.node->setTextContent(valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(nodeValueGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    if (s.node->isText() || s.node->type() == dom::Node::Type::Comment) return str(ctx, s.node->data());
    // Elements and the document have no node value; the setter ignores assignments to them for the
    // same reason.
    return JSValueMakeNull(ctx);
  }
  JS_SETTER(nodeValueSet) {
    (void)name;
    Self s(ctx, obj);
    if (s && (s.node->isText() || s.node->type() == dom::Node::Type::Comment))
      s.node->setData(valueText(ctx, value, exc));
    return true;
  }

  JS_FUNCTION(appendChild) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    if (!child) {
      throwError(ctx, exc, "TypeError", "appendChild needs a node");
      return undef(ctx);
    }
    // The result is the very object the page passed in, so it stays identical to the caller's
    // reference and needs no new wrap.
    JSValueRef keep = argv[0];
    // A refused change, such as one that would put a node inside itself, must leave as a script
    // exception; the return value is then of no use to the page.
    if (throwDom(ctx, exc, s.node->appendChild(child))) return undef(ctx);
    return keep;
  }
  JS_FUNCTION(insertBefore) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    if (!child) {
      throwError(ctx, exc, "TypeError", "insertBefore needs a node");
      return undef(ctx);
    }
    JSValueRef keep = argv[0];
    // Unlike child, the reference is not checked: a null one goes on to the node's insertBefore,
    // just as the outerHTML setter passes null when the replaced element was the last child.
    auto ref = nodeArg(s.cx, argc, argv, 1);
    if (throwDom(ctx, exc, s.node->insertBefore(child, ref))) return undef(ctx);
    return keep;
  }
  JS_FUNCTION(removeChild) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    if (!child) {
      throwError(ctx, exc, "TypeError", "removeChild needs a node");
      return undef(ctx);
    }
    JSValueRef keep = argv[0];
    if (throwDom(ctx, exc, s.node->removeChild(child))) return undef(ctx);
    return keep;
  }
  JS_FUNCTION(replaceChild) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    auto old = nodeArg(s.cx, argc, argv, 1);
    if (!child || !old) {
      throwError(ctx, exc, "TypeError", "replaceChild needs two nodes");
      return undef(ctx);
    }
    // The replaced node is the result, hence the second argument and not the first as in the
    // functions above.
    JSValueRef keep = argv[1];
    if (throwDom(ctx, exc, s.node->replaceChild(child, old))) return undef(ctx);
    return keep;
  }
  JS_FUNCTION(removeSelf) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    s.node->remove();
    return undef(ctx);
  }
  JS_FUNCTION(cloneNode) {
    (void)function;
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    // Without an argument the copy is shallow, so the children are left behind.
    bool deep = argc > 0 && JSValueToBoolean(ctx, argv[0]);
    return s.cx->wrap(s.node->clone(deep));
  }
  JS_FUNCTION(containsNode) {
    (void)function;
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    auto other = nodeArg(s.cx, argc, argv, 0);
    // An argument that is no node gives false and raises no error, unlike the functions that
    // change the tree.
    return JSValueMakeBoolean(ctx, other && s.node->contains(other.get()));
  }
  // The relation of another node to this one, as compareDocumentPosition's bits.
  JS_FUNCTION(compareDocumentPosition) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto other = nodeArg(s.cx, argc, argv, 0);
    if (!other) {
      throwError(ctx, exc, "TypeError", "compareDocumentPosition needs a node");
      return undef(ctx);
    }
    return JSValueMakeNumber(ctx, documentPosition(*s.node, *other));
  }
  // Works on the two chains from each node up to its root. Different roots mean separate trees, a
  // node within the other is answered directly, and otherwise the order of two sibling branches
  // decides. The bits describe where other lies as seen from self.
  static int documentPosition(const dom::Node& self, const dom::Node& other) {
    constexpr int kDisconnected = 1, kPreceding = 2, kFollowing = 4, kContains = 8, kContainedBy = 16,
                  kImplementationSpecific = 32;
    if (&self == &other) return 0;
    auto chain = [](const dom::Node& n) {
      std::vector<const dom::Node*> out{&n};
      for (auto p = n.parent(); p; p = p->parent()) out.push_back(p.get());
      return out;
    };
    auto a = chain(self), b = chain(other);
    // Nodes of separate trees have no real order, so their addresses supply one that is opposite
    // when the arguments are swapped: one direction gives 1 + 32 + 4 = 37, the other 1 + 32 + 2 =
    // 35.
    if (a.back() != b.back())
      return kDisconnected | kImplementationSpecific | (&self < &other ? kFollowing : kPreceding);
    // A descendant starts after its ancestor, so containment carries an order bit too: 16 + 4 = 20
    // here, and 8 + 2 = 10 in the reverse case. With both cases gone, the chains must part before
    // either reaches index 0, which the loop below relies on.
    if (self.contains(&other)) return kContainedBy | kFollowing;
    if (other.contains(&self)) return kContains | kPreceding;
    // Below the common ancestor, which of the two branches comes first.
    std::size_t i = a.size() - 1, j = b.size() - 1;
    while (a[i - 1] == b[j - 1]) --i, --j;
    // Example: self has the chain li, ul, body, html, document and other has p, body, html,
    // document. The indexes start at 4 and 3 and stop at 2 and 1, both body; the branches are then
    // ul and p, and if ul comes first the answer is 4, following.
    const dom::Node* parent = a[i];
    for (const auto& c : parent->childNodes()) {
      if (c.get() == a[i - 1]) return kFollowing;
      if (c.get() == b[j - 1]) return kPreceding;
    }
    return kDisconnected;
  }
  JS_FUNCTION(hasChildNodes) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, !s.node->childNodes().empty());
  }

  // ---- Text ----
  JS_GETTER(dataGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, s.node->data());
  }
  JS_SETTER(dataSet) {
    (void)name;
    Self s(ctx, obj);
    if (s) s.node->setData(valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(lengthGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // Scripts count UTF-16 units, not bytes: a character outside the basic plane takes four bytes
    // in UTF-8 but counts as 2.
    return JSValueMakeNumber(ctx, static_cast<double>(text::utf16Length(s.node->data())));
  }

  // Kept apart from classes() because nodeSetProperty reads the same table. The entry with a null
  // name ends it for both that loop and JavaScriptCore, so it must stay last.
  static const JSStaticValue* nodeStaticValues() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    constexpr auto rw = kJSPropertyAttributeDontDelete;
    static const JSStaticValue nodeValues[] = {
        {"nodeType", nodeType, nullptr, ro},
        {"nodeName", nodeName, nullptr, ro},
        {"parentNode", parentNode, nullptr, ro},
        {"parentElement", parentElement, nullptr, ro},
        {"childNodes", childNodes, nullptr, ro},
        {"firstChild", firstChild, nullptr, ro},
        {"lastChild", lastChild, nullptr, ro},
        {"nextSibling", nextSibling, nullptr, ro},
        {"previousSibling", previousSibling, nullptr, ro},
        {"ownerDocument", ownerDocument, nullptr, ro},
        {"isConnected", isConnected, nullptr, ro},
        {"textContent", textContentGet, textContentSet, rw},
        {"nodeValue", nodeValueGet, nodeValueSet, rw},
        {nullptr, nullptr, nullptr, 0}};
    return nodeValues;
  }

  // Every assignment to a node object that no class property takes: the page
  // stores something of its own on the object, which must then outlive
  // the page's references to it.
  static bool nodeSetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc) {
    (void)ctx;
    (void)value;
    (void)exc;
    // Built once from the table, so a property added there is recognized here without a second
    // list to maintain.
    static const std::unordered_set<std::string> own = [] {
      std::unordered_set<std::string> names;
      for (const JSStaticValue* v = nodeStaticValues(); v->name; ++v) names.insert(v->name);
      return names;
    }();
    // This runs on assignments that reach Node, so the cheap tests come first: an object that
    // already has state, or has no owner to retain it, needs nothing more.
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref || ref->hasState || !ref->owner()) return false;
    // JavaScriptCore asks this callback before it looks at Node's static values, so an assignment
    // to textContent arrives here too. It stores nothing on the object and must not cause it to be
    // retained.
    if (own.count(propName(name))) return false;
    ref->owner()->retainNodeObject(obj);
    // False tells JavaScriptCore that the assignment is still open, so it goes on to the setter or
    // stores the value itself. Returning true would lose the value.
    return false;
  }

  // The classes are made on the first call and shared by every context after that. A parent has to
  // exist before its children, hence Node first and HTMLElement before HTMLFormElement.
  static const DomClasses& classes() {
    static DomClasses c = [] {
      constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
      constexpr auto rw = kJSPropertyAttributeDontDelete;
      static JSStaticFunction nodeFunctions[] = {
          {"appendChild", appendChild, ro},       {"insertBefore", insertBefore, ro},
          {"removeChild", removeChild, ro},       {"replaceChild", replaceChild, ro},
          {"remove", removeSelf, ro},             {"cloneNode", cloneNode, ro},
          {"contains", containsNode, ro},         {"hasChildNodes", hasChildNodes, ro},
          {"compareDocumentPosition", compareDocumentPosition, ro},
          {nullptr, nullptr, 0}};
      static JSStaticValue textValues[] = {{"data", dataGet, dataSet, rw},
                                           {"length", lengthGet, nullptr, ro},
                                           {"wholeText", dataGet, nullptr, ro},
                                           {nullptr, nullptr, nullptr, 0}};
      DomClasses out{};
      JSClassDefinition def = kJSClassDefinitionEmpty;
      // JavaScriptCore then makes no prototype of its own for the class, which leaves the place
      // free for the one written in script.
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "Node";
      def.staticValues = nodeStaticValues();
      def.setProperty = nodeSetProperty;
      def.staticFunctions = nodeFunctions;
      def.finalize = finalizeNodeObject;
      out.node = JSClassCreate(&def);

      // Starting again from the empty definition keeps Node's tables and its setProperty out of
      // this class; they are reached through parentClass instead.
      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLElement";
      def.parentClass = out.node;
      def.staticValues = elementStaticValues();
      def.staticFunctions = elementStaticFunctions();
      def.finalize = finalizeNodeObject;
      out.element = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLFormElement";
      def.parentClass = out.element;
      // A getProperty callback is asked before the static values, which lets a control's name win
      // over an inherited element property.
      def.getProperty = formGetProperty;
      def.finalize = finalizeNodeObject;
      out.form = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLDocument";
      def.parentClass = out.node;
      def.staticValues = documentStaticValues();
      def.staticFunctions = documentStaticFunctions();
      def.finalize = finalizeNodeObject;
      out.document = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "Text";
      def.parentClass = out.node;
      def.staticValues = textValues;
      def.finalize = finalizeNodeObject;
      out.text = JSClassCreate(&def);
      return out;
    }();
    return c;
  }
};

const DomClasses& domClasses() { return DomBindings::classes(); }

// The callback ignores the property name, so the element table can list it under innerText as
// well.
JSValueRef nodeTextContentGet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
  return DomBindings::textContentGet(ctx, obj, name, exc);
}

bool nodeTextContentSet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc) {
  return DomBindings::textContentSet(ctx, obj, name, value, exc);
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

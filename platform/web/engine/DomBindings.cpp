// The native side of document nodes for page scripts: tree navigation and
// changes, attributes and their reflected properties, markup, selectors, and
// the document's own properties and factories.
#include "platform/web/engine/DomBindings.h"

#include <cctype>
#include <unordered_set>

#include "platform/foundation/Text.h"
#include "platform/web/dom/HtmlParser.h"
#include "platform/web/dom/Selector.h"
#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/FormBindings.h"
#include "platform/web/engine/FrameBindings.h"
#include "platform/web/engine/GeometryBindings.h"
#include "platform/web/engine/NodeRef.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {

struct DomBindings : BindingSupport {
  // ---- Node ----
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
    return s.cx->wrap(p && p->isElement() ? p : nullptr);
  }
  JS_GETTER(childNodes) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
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
    if (s.node->type() == dom::Node::Type::Document || s.node->type() == dom::Node::Type::Doctype)
      return JSValueMakeNull(ctx);
    return str(ctx, s.node->textContent());
  }
  JS_SETTER(textContentSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    if (s.node->type() == dom::Node::Type::Document) return true;
    s.node->setTextContent(valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(nodeValueGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    if (s.node->isText() || s.node->type() == dom::Node::Type::Comment) return str(ctx, s.node->data());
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
    JSValueRef keep = argv[0];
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
    bool deep = argc > 0 && JSValueToBoolean(ctx, argv[0]);
    return s.cx->wrap(s.node->clone(deep));
  }
  JS_FUNCTION(containsNode) {
    (void)function;
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    auto other = nodeArg(s.cx, argc, argv, 0);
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
    if (a.back() != b.back())
      return kDisconnected | kImplementationSpecific | (&self < &other ? kFollowing : kPreceding);
    if (self.contains(&other)) return kContainedBy | kFollowing;
    if (other.contains(&self)) return kContains | kPreceding;
    // Below the common ancestor, which of the two branches comes first.
    std::size_t i = a.size() - 1, j = b.size() - 1;
    while (a[i - 1] == b[j - 1]) --i, --j;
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

  // ---- Element ----
  JS_GETTER(tagName) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    if (!s.node->isElement()) return undef(ctx);
    return str(ctx, upper(s.node->localName()));
  }
  JS_GETTER(localName) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    if (!s.node->isElement()) return JSValueMakeNull(ctx);
    return str(ctx, s.node->localName());
  }
  static std::string reflectedAttribute(const std::string& prop) {
    if (prop == "className") return "class";
    if (prop == "htmlFor") return "for";
    if (prop == "readOnly") return "readonly";
    if (prop == "defaultChecked") return "checked";
    if (prop == "defaultSelected") return "selected";
    return lower(prop);
  }
  JS_GETTER(reflectGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, s.node->attribute(reflectedAttribute(propName(name))));
  }
  JS_SETTER(reflectSet) {
    Self s(ctx, obj);
    if (!s) return true;
    s.node->setAttribute(reflectedAttribute(propName(name)), valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(flagGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(reflectedAttribute(propName(name))));
  }
  JS_SETTER(flagSet) {
    (void)exc;
    Self s(ctx, obj);
    if (!s) return true;
    std::string attr = reflectedAttribute(propName(name));
    if (JSValueToBoolean(ctx, value)) {
      if (!s.node->hasAttribute(attr)) s.node->setAttribute(attr, "");
    } else {
      s.node->removeAttribute(attr);
    }
    return true;
  }
  JS_GETTER(urlGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(lower(propName(name)));
    if (!v) return str(ctx, "");
    auto doc = s.node->document();
    std::string resolved = url::resolve(doc ? doc->baseUrl() : "", *v);
    return str(ctx, resolved.empty() ? *v : resolved);
  }
  JS_GETTER(innerHTMLGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeChildren(*s.node));
  }
  JS_SETTER(innerHTMLSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto doc = s.node->document();
    if (!doc) return true;
    std::string html = valueText(ctx, value, exc);
    auto nodes = dom::parseFragment(doc, html, s.node->isElement() ? s.node->localName() : "div");
    auto frag = doc->createFragment();
    for (auto& n : nodes) frag->appendChild(n);
    s.node->replaceAllChildren(frag);
    return true;
  }
  JS_GETTER(outerHTMLGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeNode(*s.node));
  }
  JS_SETTER(outerHTMLSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto parent = s.node->parent();
    auto doc = s.node->document();
    if (!parent || !doc) return true;
    auto nodes = dom::parseFragment(doc, valueText(ctx, value, exc), parent->isElement() ? parent->localName() : "div");
    auto frag = doc->createFragment();
    for (auto& n : nodes) frag->appendChild(n);
    auto next = s.node->nextSibling();
    s.node->remove();
    parent->insertBefore(frag, next);
    return true;
  }
  JS_GETTER(children) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Children));
  }
  JS_GETTER(childElementCount) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<double>(s.node->elementChildren().size()));
  }
  JS_GETTER(firstElementChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.front());
  }
  JS_GETTER(lastElementChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.back());
  }
  JS_GETTER(nextElementSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto n = s.node->nextSibling();
    while (n && !n->isElement()) n = n->nextSibling();
    return s.cx->wrap(n);
  }
  JS_GETTER(previousElementSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto n = s.node->previousSibling();
    while (n && !n->isElement()) n = n->previousSibling();
    return s.cx->wrap(n);
  }
  // A form's controls and a select's options, live; nothing on other elements.
  JS_GETTER(controlsGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    std::string prop = propName(name);
    if (prop == "elements" && s.node->hasTag("form"))
      return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::FormControls));
    if (prop == "options" && (s.node->hasTag("select") || s.node->hasTag("datalist")))
      return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Options));
    return undef(ctx);
  }
  JS_GETTER(styleGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->styleObject(s.node);
  }
  JS_SETTER(styleSet) {
    (void)name;
    Self s(ctx, obj);
    if (s) s.node->setAttribute("style", valueText(ctx, value, exc));
    return true;
  }

  JS_FUNCTION(getAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(arg(ctx, argc, argv, 0, exc));
    return v ? str(ctx, *v) : JSValueMakeNull(ctx);
  }
  JS_FUNCTION(setAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    if (argc < 2) {
      throwError(ctx, exc, "TypeError", "setAttribute needs a name and a value");
      return undef(ctx);
    }
    std::string n = arg(ctx, argc, argv, 0, exc);
    if (n.empty()) {
      throwError(ctx, exc, "InvalidCharacterError", "The attribute name is not valid.");
      return undef(ctx);
    }
    s.node->setAttribute(n, arg(ctx, argc, argv, 1, exc));
    return undef(ctx);
  }
  JS_FUNCTION(removeAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    s.node->removeAttribute(arg(ctx, argc, argv, 0, exc));
    return undef(ctx);
  }
  JS_FUNCTION(hasAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(arg(ctx, argc, argv, 0, exc)));
  }
  JS_FUNCTION(getAttributeNames) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    std::vector<JSValueRef> names;
    for (const auto& a : s.node->attributes()) names.push_back(str(ctx, a.first));
    return JSObjectMakeArray(ctx, names.size(), names.data(), nullptr);
  }
  JS_FUNCTION(getElementsByTagName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::TagName, lower(arg(ctx, argc, argv, 0, exc))));
  }
  JS_FUNCTION(getElementsByClassName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    LiveQuery query{LiveQuery::Kind::ClassName};
    for (auto& w : text::split(arg(ctx, argc, argv, 0, exc), " "))
      if (!w.empty()) query.classes.push_back(w);
    return s.cx->liveList(s.node, std::move(query));
  }
  JS_FUNCTION(getElementsByName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Name, arg(ctx, argc, argv, 0, exc)));
  }
  static std::optional<dom::Selector> selectorArg(JSContextRef ctx, std::size_t argc, const JSValueRef argv[],
                                                  JSValueRef* exc) {
    std::string text = arg(ctx, argc, argv, 0, exc);
    auto sel = dom::Selector::parse(text);
    if (!sel) throwError(ctx, exc, "SyntaxError", "'" + text + "' is not a valid selector.");
    return sel;
  }
  JS_FUNCTION(querySelector) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    auto found = sel->queryAll(*s.node, true);
    return s.cx->wrap(found.empty() ? nullptr : found.front());
  }
  JS_FUNCTION(querySelectorAll) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    return s.cx->list(sel->queryAll(*s.node));
  }
  JS_FUNCTION(matches) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    return JSValueMakeBoolean(ctx, sel->matches(*s.node));
  }
  JS_FUNCTION(click) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    JSObjectRef hooks = s.cx->hooks();
    if (!hooks) return undef(ctx);
    JSStr key("click");
    JSValueRef fn = JSObjectGetProperty(ctx, hooks, key, nullptr);
    if (fn && JSValueIsObject(ctx, fn)) {
      JSValueRef self = obj;
      JSObjectCallAsFunction(ctx, JSValueToObject(ctx, fn, nullptr), nullptr, 1, &self, exc);
    }
    return undef(ctx);
  }

  // ---- Document ----
  static std::shared_ptr<dom::Document> docOf(const Self& s) { return s.node->document(); }
  JS_GETTER(documentElement) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->documentElement() : nullptr);
  }
  JS_GETTER(head) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->head() : nullptr);
  }
  JS_GETTER(body) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->body() : nullptr);
  }
  JS_GETTER(titleGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->title() : "");
  }
  JS_SETTER(titleSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    if (auto d = docOf(s)) d->setTitle(valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(cookieGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    auto* host = s.cx->host();
    return str(ctx, d && host ? host->cookies(d->url()) : "");
  }
  JS_SETTER(cookieSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto d = docOf(s);
    std::string v = valueText(ctx, value, exc);
    if (auto* host = s.cx->host(); host && d) host->setCookie(d->url(), v);
    return true;
  }
  JS_GETTER(readyState) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->readyState() : "complete");
  }
  JS_GETTER(documentUrl) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->url() : "about:blank");
  }
  JS_GETTER(domain) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? url::parse(d->url()).host : "");
  }
  JS_GETTER(emptyText) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "");
  }
  JS_GETTER(characterSet) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "UTF-8");
  }
  JS_GETTER(compatMode) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto first = s.node->firstChild();
    return str(ctx, first && first->type() == dom::Node::Type::Doctype ? "CSS1Compat" : "BackCompat");
  }
  JS_GETTER(locationGet) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    JSStr key("location");
    return JSObjectGetProperty(ctx, JSContextGetGlobalObject(ctx), key, exc);
  }
  JS_SETTER(locationSet) {
    (void)name;
    (void)obj;
    JSStr key("location");
    JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), key, value, kJSPropertyAttributeNone, exc);
    return true;
  }
  JS_GETTER(formsGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    std::string tag = propName(name) == "forms" ? "form" : propName(name) == "images" ? "img" : "script";
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::TagName, tag));
  }
  JS_FUNCTION(createElement) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string tag = arg(ctx, argc, argv, 0, exc);
    if (tag.empty()) {
      throwError(ctx, exc, "InvalidCharacterError", "The tag name is not valid.");
      return undef(ctx);
    }
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createElement(tag) : nullptr);
  }
  JS_FUNCTION(createElementNS) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createElement(arg(ctx, argc, argv, 1, exc)) : nullptr);
  }
  JS_FUNCTION(createTextNode) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createTextNode(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(createComment) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createComment(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(createDocumentFragment) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createFragment() : nullptr);
  }
  JS_FUNCTION(getElementById) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->getElementById(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(write) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string html;
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    if (auto* host = s.cx->host()) host->documentWrite(html);
    return undef(ctx);
  }
  JS_FUNCTION(writeln) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string html;
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    if (auto* host = s.cx->host()) host->documentWrite(html + "\n");
    return undef(ctx);
  }
  // document.implementation: a new, empty HTML document with no page of its
  // own (nothing in it loads or runs), as libraries use to parse markup.
  JS_GETTER(implementation) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    JSObjectRef impl = JSObjectMake(ctx, nullptr, nullptr);
    addFunction(ctx, impl, "createHTMLDocument", createHTMLDocument);
    addFunction(ctx, impl, "hasFeature", hasFeature);
    return impl;
  }
  JS_FUNCTION(createHTMLDocument) {
    (void)function;
    (void)obj;
    ScriptContext* cx = ScriptContext::from(ctx);
    if (!cx) return undef(ctx);
    auto doc = dom::parseDocument("<!DOCTYPE html><html><head></head><body></body></html>");
    if (argc > 0 && !JSValueIsUndefined(ctx, argv[0])) doc->setTitle(arg(ctx, argc, argv, 0, exc));
    return cx->wrap(doc->root());
  }
  JS_FUNCTION(hasFeature) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    return JSValueMakeBoolean(ctx, true);
  }
  JS_FUNCTION(nothing) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    return undef(ctx);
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
    return JSValueMakeNumber(ctx, static_cast<double>(text::utf16Length(s.node->data())));
  }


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
    static const std::unordered_set<std::string> own = [] {
      std::unordered_set<std::string> names;
      for (const JSStaticValue* v = nodeStaticValues(); v->name; ++v) names.insert(v->name);
      return names;
    }();
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref || ref->hasState || !ref->owner()) return false;
    if (own.count(propName(name))) return false;
    ref->owner()->retainNodeObject(obj);
    return false;
  }

  // A form's controls by index, id or name (form.elements[...] in short), before any other property.
  static JSValueRef formGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    (void)exc;
    Self s(ctx, obj);
    if (!s || !s.node->hasTag("form")) return nullptr;
    std::string key = propName(name);
    if (key.empty()) return nullptr;
    JSValueRef elements = s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::FormControls));
    if (!JSValueIsObject(ctx, elements)) return nullptr;
    JSObjectRef list = JSValueToObject(ctx, elements, nullptr);
    if (std::isdigit(static_cast<unsigned char>(key[0]))) {
      JSValueRef v = JSObjectGetProperty(ctx, list, name, nullptr);
      return JSValueIsUndefined(ctx, v) ? nullptr : v;
    }
    for (const char* reserved : {"length", "item", "namedItem", "forEach", "entries", "keys", "values"})
      if (key == reserved) return nullptr;
    JSValueRef v = JSObjectGetProperty(ctx, list, name, nullptr);
    return JSValueIsObject(ctx, v) ? v : nullptr;
  }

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
      static JSStaticValue elementValues[] = {
          {"tagName", tagName, nullptr, ro},
          {"localName", localName, nullptr, ro},
          {"id", reflectGet, reflectSet, rw},
          {"className", reflectGet, reflectSet, rw},
          {"name", reflectGet, reflectSet, rw},
          {"type", forms::typeGet, reflectSet, rw},
          {"title", reflectGet, reflectSet, rw},
          {"alt", reflectGet, reflectSet, rw},
          {"rel", reflectGet, reflectSet, rw},
          {"target", reflectGet, reflectSet, rw},
          {"method", reflectGet, reflectSet, rw},
          {"placeholder", reflectGet, reflectSet, rw},
          {"lang", reflectGet, reflectSet, rw},
          {"htmlFor", reflectGet, reflectSet, rw},
          {"src", urlGet, reflectSet, rw},
          {"href", urlGet, reflectSet, rw},
          {"action", urlGet, reflectSet, rw},
          {"checked", forms::checkedGet, forms::checkedSet, rw},
          {"defaultChecked", flagGet, flagSet, rw},
          {"defaultSelected", flagGet, flagSet, rw},
          {"multiple", flagGet, flagSet, rw},
          {"autofocus", flagGet, flagSet, rw},
          {"defaultValue", forms::defaultValueGet, forms::defaultValueSet, rw},
          {"selectedIndex", forms::selectedIndexGet, forms::selectedIndexSet, rw},
          {"length", forms::lengthGet, nullptr, ro},
          {"index", forms::optionIndexGet, nullptr, ro},
          {"label", forms::labelGet, reflectSet, rw},
          {"form", forms::formGet, nullptr, ro},
          {"disabled", flagGet, flagSet, rw},
          {"selected", forms::selectedGet, forms::selectedSet, rw},
          {"hidden", flagGet, flagSet, rw},
          {"readOnly", flagGet, flagSet, rw},
          {"required", flagGet, flagSet, rw},
          {"value", forms::valueGet, forms::valueSet, rw},
          {"innerHTML", innerHTMLGet, innerHTMLSet, rw},
          {"outerHTML", outerHTMLGet, outerHTMLSet, rw},
          {"innerText", textContentGet, textContentSet, rw},
          {"text", forms::optionTextGet, textContentSet, rw},
          {"children", children, nullptr, ro},
          {"childElementCount", childElementCount, nullptr, ro},
          {"firstElementChild", firstElementChild, nullptr, ro},
          {"lastElementChild", lastElementChild, nullptr, ro},
          {"nextElementSibling", nextElementSibling, nullptr, ro},
          {"previousElementSibling", previousElementSibling, nullptr, ro},
          {"style", styleGet, styleSet, rw},
          {"elements", controlsGet, nullptr, ro},
          {"options", controlsGet, nullptr, ro},
          {"offsetWidth", geometry::property, nullptr, ro},
          {"offsetHeight", geometry::property, nullptr, ro},
          {"offsetTop", geometry::property, nullptr, ro},
          {"offsetLeft", geometry::property, nullptr, ro},
          {"offsetParent", geometry::property, nullptr, ro},
          {"clientWidth", geometry::property, nullptr, ro},
          {"clientHeight", geometry::property, nullptr, ro},
          {"clientTop", geometry::property, nullptr, ro},
          {"clientLeft", geometry::property, nullptr, ro},
          {"scrollWidth", geometry::property, nullptr, ro},
          {"scrollHeight", geometry::property, nullptr, ro},
          {"contentWindow", frames::contentWindowGet, nullptr, ro},
          {"contentDocument", frames::contentDocumentGet, nullptr, ro},
          {nullptr, nullptr, nullptr, 0}};
      static JSStaticFunction elementFunctions[] = {
          {"getAttribute", getAttribute, ro},
          {"setAttribute", setAttribute, ro},
          {"removeAttribute", removeAttribute, ro},
          {"hasAttribute", hasAttribute, ro},
          {"getAttributeNames", getAttributeNames, ro},
          {"getElementsByTagName", getElementsByTagName, ro},
          {"getElementsByClassName", getElementsByClassName, ro},
          {"querySelector", querySelector, ro},
          {"querySelectorAll", querySelectorAll, ro},
          {"matches", matches, ro},
          {"webkitMatchesSelector", matches, ro},
          {"click", click, ro},
          {"getBoundingClientRect", geometry::boundingClientRect, ro},
          {"getClientRects", geometry::clientRects, ro},
          {nullptr, nullptr, 0}};
      static JSStaticValue documentValues[] = {
          {"documentElement", documentElement, nullptr, ro},
          {"head", head, nullptr, ro},
          {"body", body, nullptr, ro},
          {"title", titleGet, titleSet, rw},
          {"cookie", cookieGet, cookieSet, rw},
          {"readyState", readyState, nullptr, ro},
          {"URL", documentUrl, nullptr, ro},
          {"documentURI", documentUrl, nullptr, ro},
          {"domain", domain, nullptr, ro},
          {"referrer", emptyText, nullptr, ro},
          {"characterSet", characterSet, nullptr, ro},
          {"charset", characterSet, nullptr, ro},
          {"inputEncoding", characterSet, nullptr, ro},
          {"compatMode", compatMode, nullptr, ro},
          {"implementation", implementation, nullptr, ro},
          {"location", locationGet, locationSet, rw},
          {"forms", formsGet, nullptr, ro},
          {"images", formsGet, nullptr, ro},
          {"scripts", formsGet, nullptr, ro},
          {nullptr, nullptr, nullptr, 0}};
      static JSStaticFunction documentFunctions[] = {
          {"createElement", createElement, ro},
          {"createElementNS", createElementNS, ro},
          {"createTextNode", createTextNode, ro},
          {"createComment", createComment, ro},
          {"createDocumentFragment", createDocumentFragment, ro},
          {"getElementById", getElementById, ro},
          {"getElementsByTagName", getElementsByTagName, ro},
          {"getElementsByClassName", getElementsByClassName, ro},
          {"getElementsByName", getElementsByName, ro},
          {"querySelector", querySelector, ro},
          {"querySelectorAll", querySelectorAll, ro},
          {"write", write, ro},
          {"writeln", writeln, ro},
          {"open", nothing, ro},
          {"close", nothing, ro},
          {nullptr, nullptr, 0}};
      static JSStaticValue textValues[] = {{"data", dataGet, dataSet, rw},
                                           {"length", lengthGet, nullptr, ro},
                                           {"wholeText", dataGet, nullptr, ro},
                                           {nullptr, nullptr, nullptr, 0}};
      DomClasses out{};
      JSClassDefinition def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "Node";
      def.staticValues = nodeStaticValues();
      def.setProperty = nodeSetProperty;
      def.staticFunctions = nodeFunctions;
      def.finalize = finalizeNodeObject;
      out.node = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLElement";
      def.parentClass = out.node;
      def.staticValues = elementValues;
      def.staticFunctions = elementFunctions;
      def.finalize = finalizeNodeObject;
      out.element = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLFormElement";
      def.parentClass = out.element;
      def.getProperty = formGetProperty;
      def.finalize = finalizeNodeObject;
      out.form = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLDocument";
      def.parentClass = out.node;
      def.staticValues = documentValues;
      def.staticFunctions = documentFunctions;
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

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

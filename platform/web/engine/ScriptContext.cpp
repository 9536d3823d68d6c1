#include "platform/web/engine/ScriptContext.h"

#include <cctype>
#include <cmath>
#include <unordered_map>

#include "platform/foundation/Log.h"
#include "platform/foundation/TestReset.h"
#include "platform/foundation/Text.h"
#include "platform/web/dom/HtmlParser.h"
#include "platform/web/dom/Selector.h"
#include "platform/web/engine/Prelude.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {
namespace {

constexpr const char* kLog = "web";
constexpr const char* kConsoleLog = "web.console";

// ---- strings ----

JSStringRef jsString(const std::string& utf8) {
  std::u16string u = text::utf8ToUtf16Lossy(utf8);
  return JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(u.data()), u.size());
}

std::string fromJSString(JSStringRef s) {
  const JSChar* p = JSStringGetCharactersPtr(s);
  std::size_t n = JSStringGetLength(s);
  return text::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(p), n));
}

class JSStr {
 public:
  explicit JSStr(const std::string& s) : ref_(jsString(s)) {}
  explicit JSStr(const char* s) : ref_(JSStringCreateWithUTF8CString(s)) {}
  ~JSStr() { JSStringRelease(ref_); }
  JSStr(const JSStr&) = delete;
  JSStr& operator=(const JSStr&) = delete;
  operator JSStringRef() const { return ref_; }

 private:
  JSStringRef ref_;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---- the registry of live contexts ----

std::unordered_map<JSObjectRef, ScriptContext*>& registry() {
  static std::unordered_map<JSObjectRef, ScriptContext*> map;
  return map;
}

JSContextGroupRef group() {
  static JSContextGroupRef g = JSContextGroupCreate();
  return g;
}

// Private data of node and style objects.
struct NodeRef {
  dom::NodePtr node;
  ScriptContext* owner;
};

// ---- process-wide page storage (localStorage / sessionStorage) ----
std::map<std::string, std::map<std::string, std::string>>& storageAreas() {
  static auto* areas = [] {
    auto* a = new std::map<std::string, std::map<std::string, std::string>>();
    registerTestReset([a] { a->clear(); });
    return a;
  }();
  return *areas;
}

// ---- retired contexts ----
int gScriptDepth = 0;
std::vector<std::shared_ptr<ScriptContext>>& graveyard() {
  static auto* list = [] {
    auto* l = new std::vector<std::shared_ptr<ScriptContext>>();
    registerTestReset([] { releaseRetiredContexts(); });
    return l;
  }();
  return *list;
}

}  // namespace

// ---- the bindings ----

struct Bindings {
  struct Self {
    ScriptContext* cx = nullptr;
    dom::NodePtr node;
    JSContextRef ctx;
    Self(JSContextRef c, JSObjectRef obj) : ctx(c) {
      auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
      if (ref && ref->owner && !ref->owner->tornDown_) {
        cx = ref->owner;
        node = ref->node;
      }
    }
    explicit operator bool() const { return cx && node; }
  };

  static JSValueRef undef(JSContextRef ctx) { return JSValueMakeUndefined(ctx); }
  static JSValueRef str(JSContextRef ctx, const std::string& s) {
    JSStr j(s);
    return JSValueMakeString(ctx, j);
  }
  static std::string arg(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], std::size_t i,
                         JSValueRef* exc) {
    if (i >= argc || JSValueIsUndefined(ctx, argv[i])) return "undefined";
    if (JSValueIsNull(ctx, argv[i])) return "null";
    JSStringRef s = JSValueToStringCopy(ctx, argv[i], exc);
    if (!s) return "";
    std::string out = fromJSString(s);
    JSStringRelease(s);
    return out;
  }
  static std::string argOr(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], std::size_t i,
                           JSValueRef* exc, const std::string& fallback = "") {
    if (i >= argc || JSValueIsUndefined(ctx, argv[i]) || JSValueIsNull(ctx, argv[i])) return fallback;
    return arg(ctx, argc, argv, i, exc);
  }
  static std::string valueText(JSContextRef ctx, JSValueRef v, JSValueRef* exc) {
    if (!v || JSValueIsUndefined(ctx, v) || JSValueIsNull(ctx, v)) return "";
    JSStringRef s = JSValueToStringCopy(ctx, v, exc);
    if (!s) return "";
    std::string out = fromJSString(s);
    JSStringRelease(s);
    return out;
  }
  static void throwError(JSContextRef ctx, JSValueRef* exc, const std::string& name, const std::string& message) {
    if (!exc) return;
    JSValueRef msg = str(ctx, message);
    JSObjectRef err = JSObjectMakeError(ctx, 1, &msg, nullptr);
    JSStr n("name");
    JSObjectSetProperty(ctx, err, n, str(ctx, name), kJSPropertyAttributeNone, nullptr);
    *exc = err;
  }
  static bool throwDom(JSContextRef ctx, JSValueRef* exc, dom::DomError e) {
    if (e == dom::DomError::None) return false;
    throwError(ctx, exc, dom::domErrorName(e),
               e == dom::DomError::NotFound ? "The node was not found." : "The operation would yield an incorrect node tree.");
    return true;
  }
  static dom::NodePtr nodeArg(ScriptContext* cx, std::size_t argc, const JSValueRef argv[], std::size_t i) {
    return i < argc ? cx->unwrap(argv[i]) : nullptr;
  }
  static std::string propName(JSStringRef name) { return fromJSString(name); }

  // ---- Node ----
#define GETTER(fn) static JSValueRef fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc)
#define SETTER(fn) static bool fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc)
#define FUNCTION(fn)                                                                                      \
  static JSValueRef fn(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, std::size_t argc,       \
                       const JSValueRef argv[], JSValueRef* exc)
#define SELF_OR_UNDEFINED \
  Self s(ctx, obj);       \
  if (!s) return undef(ctx)
#define UNUSED_GETTER_ARGS \
  (void)name;              \
  (void)exc
#define UNUSED_FUNCTION_ARGS \
  (void)function;            \
  (void)argc;                \
  (void)argv;                \
  (void)exc

  GETTER(nodeType) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<int>(s.node->type()));
  }
  GETTER(nodeName) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return str(ctx, s.node->nodeName());
  }
  GETTER(parentNode) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->parent());
  }
  GETTER(parentElement) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto p = s.node->parent();
    return s.cx->wrap(p && p->isElement() ? p : nullptr);
  }
  GETTER(childNodes) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->list(s.node->childNodes());
  }
  GETTER(firstChild) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->firstChild());
  }
  GETTER(lastChild) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->lastChild());
  }
  GETTER(nextSibling) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->nextSibling());
  }
  GETTER(previousSibling) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->wrap(s.node->previousSibling());
  }
  GETTER(ownerDocument) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    if (s.node->type() == dom::Node::Type::Document) return JSValueMakeNull(ctx);
    auto doc = s.node->document();
    return s.cx->wrap(doc ? doc->root() : nullptr);
  }
  GETTER(isConnected) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->isConnected());
  }
  GETTER(textContentGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    if (s.node->type() == dom::Node::Type::Document || s.node->type() == dom::Node::Type::Doctype)
      return JSValueMakeNull(ctx);
    return str(ctx, s.node->textContent());
  }
  SETTER(textContentSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    if (s.node->type() == dom::Node::Type::Document) return true;
    s.node->setTextContent(valueText(ctx, value, exc));
    return true;
  }
  GETTER(nodeValueGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    if (s.node->isText() || s.node->type() == dom::Node::Type::Comment) return str(ctx, s.node->data());
    return JSValueMakeNull(ctx);
  }
  SETTER(nodeValueSet) {
    (void)name;
    Self s(ctx, obj);
    if (s && (s.node->isText() || s.node->type() == dom::Node::Type::Comment))
      s.node->setData(valueText(ctx, value, exc));
    return true;
  }

  FUNCTION(appendChild) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    if (!child) {
      throwError(ctx, exc, "TypeError", "appendChild needs a node");
      return undef(ctx);
    }
    JSValueRef keep = argv[0];
    if (throwDom(ctx, exc, s.node->appendChild(child))) return undef(ctx);
    return keep;
  }
  FUNCTION(insertBefore) {
    (void)function;
    SELF_OR_UNDEFINED;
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
  FUNCTION(removeChild) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto child = nodeArg(s.cx, argc, argv, 0);
    if (!child) {
      throwError(ctx, exc, "TypeError", "removeChild needs a node");
      return undef(ctx);
    }
    JSValueRef keep = argv[0];
    if (throwDom(ctx, exc, s.node->removeChild(child))) return undef(ctx);
    return keep;
  }
  FUNCTION(replaceChild) {
    (void)function;
    SELF_OR_UNDEFINED;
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
  FUNCTION(removeSelf) {
    UNUSED_FUNCTION_ARGS;
    SELF_OR_UNDEFINED;
    s.node->remove();
    return undef(ctx);
  }
  FUNCTION(cloneNode) {
    (void)function;
    (void)exc;
    SELF_OR_UNDEFINED;
    bool deep = argc > 0 && JSValueToBoolean(ctx, argv[0]);
    return s.cx->wrap(s.node->clone(deep));
  }
  FUNCTION(containsNode) {
    (void)function;
    (void)exc;
    SELF_OR_UNDEFINED;
    auto other = nodeArg(s.cx, argc, argv, 0);
    return JSValueMakeBoolean(ctx, other && s.node->contains(other.get()));
  }
  FUNCTION(hasChildNodes) {
    UNUSED_FUNCTION_ARGS;
    SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, !s.node->childNodes().empty());
  }

  // ---- Element ----
  GETTER(tagName) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    if (!s.node->isElement()) return undef(ctx);
    return str(ctx, upper(s.node->localName()));
  }
  GETTER(localName) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    if (!s.node->isElement()) return JSValueMakeNull(ctx);
    return str(ctx, s.node->localName());
  }
  static std::string reflectedAttribute(const std::string& prop) {
    if (prop == "className") return "class";
    if (prop == "htmlFor") return "for";
    if (prop == "readOnly") return "readonly";
    return lower(prop);
  }
  GETTER(reflectGet) {
    (void)exc;
    SELF_OR_UNDEFINED;
    return str(ctx, s.node->attribute(reflectedAttribute(propName(name))));
  }
  SETTER(reflectSet) {
    Self s(ctx, obj);
    if (!s) return true;
    s.node->setAttribute(reflectedAttribute(propName(name)), valueText(ctx, value, exc));
    return true;
  }
  GETTER(flagGet) {
    (void)exc;
    SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(reflectedAttribute(propName(name))));
  }
  SETTER(flagSet) {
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
  GETTER(urlGet) {
    (void)exc;
    SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(lower(propName(name)));
    if (!v) return str(ctx, "");
    auto doc = s.node->document();
    std::string resolved = url::resolve(doc ? doc->baseUrl() : "", *v);
    return str(ctx, resolved.empty() ? *v : resolved);
  }
  static bool isTextArea(const dom::Node& n) { return n.hasTag("textarea"); }
  GETTER(valueGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    const auto& n = *s.node;
    if (isTextArea(n)) return str(ctx, n.textContent());
    if (n.hasTag("select")) {
      dom::NodePtr chosen, first;
      s.node->forEach([&](dom::Node& o) {
        if (!o.hasTag("option")) return true;
        if (!first) first = o.shared_from_this();
        if (o.hasAttribute("selected")) {
          chosen = o.shared_from_this();
          return false;
        }
        return true;
      });
      if (!chosen) chosen = first;
      if (!chosen) return str(ctx, "");
      return str(ctx, chosen->hasAttribute("value") ? chosen->attribute("value") : chosen->textContent());
    }
    if (n.hasTag("option") && !n.hasAttribute("value")) return str(ctx, n.textContent());
    if (n.hasTag("input") || n.hasTag("option") || n.hasTag("button") || n.hasTag("param") || n.hasTag("li") ||
        n.hasTag("data"))
      return str(ctx, n.attribute("value"));
    return undef(ctx);
  }
  SETTER(valueSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    std::string v = valueText(ctx, value, exc);
    if (isTextArea(*s.node)) {
      s.node->setTextContent(v);
    } else if (s.node->hasTag("select")) {
      s.node->forEach([&](dom::Node& o) {
        if (o.hasTag("option")) {
          std::string ov = o.hasAttribute("value") ? o.attribute("value") : o.textContent();
          if (ov == v)
            o.setAttribute("selected", "");
          else
            o.removeAttribute("selected");
        }
        return true;
      });
    } else {
      s.node->setAttribute("value", v);
    }
    return true;
  }
  GETTER(innerHTMLGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeChildren(*s.node));
  }
  SETTER(innerHTMLSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto doc = s.node->document();
    if (!doc) return true;
    std::string html = valueText(ctx, value, exc);
    auto nodes = dom::parseFragment(doc, html, s.node->isElement() ? s.node->localName() : "div");
    s.node->removeAllChildren();
    auto frag = doc->createFragment();
    for (auto& n : nodes) frag->appendChild(n);
    s.node->appendChild(frag);
    return true;
  }
  GETTER(outerHTMLGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeNode(*s.node));
  }
  SETTER(outerHTMLSet) {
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
  GETTER(children) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->list(s.node->elementChildren());
  }
  GETTER(childElementCount) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<double>(s.node->elementChildren().size()));
  }
  GETTER(firstElementChild) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.front());
  }
  GETTER(lastElementChild) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.back());
  }
  GETTER(nextElementSibling) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto n = s.node->nextSibling();
    while (n && !n->isElement()) n = n->nextSibling();
    return s.cx->wrap(n);
  }
  GETTER(previousElementSibling) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto n = s.node->previousSibling();
    while (n && !n->isElement()) n = n->previousSibling();
    return s.cx->wrap(n);
  }
  GETTER(attributesGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    std::vector<JSValueRef> items;
    JSStr nameKey("name"), valueKey("value");
    for (const auto& [k, v] : s.node->attributes()) {
      JSObjectRef a = JSObjectMake(ctx, nullptr, nullptr);
      JSObjectSetProperty(ctx, a, nameKey, str(ctx, k), kJSPropertyAttributeNone, nullptr);
      JSObjectSetProperty(ctx, a, valueKey, str(ctx, v), kJSPropertyAttributeNone, nullptr);
      items.push_back(a);
    }
    return JSObjectMakeArray(ctx, items.size(), items.data(), nullptr);
  }
  GETTER(styleGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return s.cx->styleObject(s.node);
  }
  SETTER(styleSet) {
    (void)name;
    Self s(ctx, obj);
    if (s) s.node->setAttribute("style", valueText(ctx, value, exc));
    return true;
  }
  GETTER(nullGet) {
    UNUSED_GETTER_ARGS;
    (void)obj;
    return JSValueMakeNull(ctx);
  }

  FUNCTION(getAttribute) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(arg(ctx, argc, argv, 0, exc));
    return v ? str(ctx, *v) : JSValueMakeNull(ctx);
  }
  FUNCTION(setAttribute) {
    (void)function;
    SELF_OR_UNDEFINED;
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
  FUNCTION(removeAttribute) {
    (void)function;
    SELF_OR_UNDEFINED;
    s.node->removeAttribute(arg(ctx, argc, argv, 0, exc));
    return undef(ctx);
  }
  FUNCTION(hasAttribute) {
    (void)function;
    SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(arg(ctx, argc, argv, 0, exc)));
  }
  FUNCTION(getAttributeNames) {
    UNUSED_FUNCTION_ARGS;
    SELF_OR_UNDEFINED;
    std::vector<JSValueRef> names;
    for (const auto& a : s.node->attributes()) names.push_back(str(ctx, a.first));
    return JSObjectMakeArray(ctx, names.size(), names.data(), nullptr);
  }
  static std::vector<dom::NodePtr> collect(dom::Node& scope, const std::function<bool(const dom::Node&)>& match) {
    std::vector<dom::NodePtr> out;
    scope.forEach([&](dom::Node& n) {
      if (&n != &scope && n.isElement() && match(n)) out.push_back(n.shared_from_this());
      return true;
    });
    return out;
  }
  FUNCTION(getElementsByTagName) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string tag = lower(arg(ctx, argc, argv, 0, exc));
    return s.cx->list(collect(*s.node, [&](const dom::Node& n) { return tag == "*" || n.localName() == tag; }));
  }
  FUNCTION(getElementsByClassName) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::vector<std::string> names;
    for (auto& w : text::split(arg(ctx, argc, argv, 0, exc), " "))
      if (!w.empty()) names.push_back(w);
    return s.cx->list(collect(*s.node, [&](const dom::Node& n) {
      if (names.empty()) return false;
      for (const auto& c : names)
        if (!n.hasClass(c)) return false;
      return true;
    }));
  }
  FUNCTION(getElementsByName) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string wanted = arg(ctx, argc, argv, 0, exc);
    return s.cx->list(collect(*s.node, [&](const dom::Node& n) { return n.attribute("name") == wanted; }));
  }
  static std::optional<dom::Selector> selectorArg(JSContextRef ctx, std::size_t argc, const JSValueRef argv[],
                                                  JSValueRef* exc) {
    std::string text = arg(ctx, argc, argv, 0, exc);
    auto sel = dom::Selector::parse(text);
    if (!sel) throwError(ctx, exc, "SyntaxError", "'" + text + "' is not a valid selector.");
    return sel;
  }
  FUNCTION(querySelector) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    auto found = sel->queryAll(*s.node, true);
    return s.cx->wrap(found.empty() ? nullptr : found.front());
  }
  FUNCTION(querySelectorAll) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    return s.cx->list(sel->queryAll(*s.node));
  }
  FUNCTION(matches) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    return JSValueMakeBoolean(ctx, sel->matches(*s.node));
  }
  FUNCTION(click) {
    UNUSED_FUNCTION_ARGS;
    SELF_OR_UNDEFINED;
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
  GETTER(documentElement) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->documentElement() : nullptr);
  }
  GETTER(head) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->head() : nullptr);
  }
  GETTER(body) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->body() : nullptr);
  }
  GETTER(titleGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->title() : "");
  }
  SETTER(titleSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    if (auto d = docOf(s)) d->setTitle(valueText(ctx, value, exc));
    return true;
  }
  GETTER(cookieGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    auto* host = s.cx->host();
    return str(ctx, d && host ? host->cookies(d->url()) : "");
  }
  SETTER(cookieSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto d = docOf(s);
    std::string v = valueText(ctx, value, exc);
    if (auto* host = s.cx->host(); host && d) host->setCookie(d->url(), v);
    return true;
  }
  GETTER(readyState) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->readyState() : "complete");
  }
  GETTER(documentUrl) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->url() : "about:blank");
  }
  GETTER(domain) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? url::parse(d->url()).host : "");
  }
  GETTER(emptyText) {
    UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "");
  }
  GETTER(characterSet) {
    UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "UTF-8");
  }
  GETTER(compatMode) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    auto first = s.node->firstChild();
    return str(ctx, first && first->type() == dom::Node::Type::Doctype ? "CSS1Compat" : "BackCompat");
  }
  GETTER(locationGet) {
    UNUSED_GETTER_ARGS;
    (void)obj;
    JSStr key("location");
    return JSObjectGetProperty(ctx, JSContextGetGlobalObject(ctx), key, exc);
  }
  SETTER(locationSet) {
    (void)name;
    (void)obj;
    JSStr key("location");
    JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), key, value, kJSPropertyAttributeNone, exc);
    return true;
  }
  GETTER(formsGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    std::string tag = propName(name) == "forms" ? "form" : propName(name) == "images" ? "img" : "script";
    return s.cx->list(collect(*s.node, [&](const dom::Node& n) { return n.localName() == tag; }));
  }
  FUNCTION(createElement) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string tag = arg(ctx, argc, argv, 0, exc);
    if (tag.empty()) {
      throwError(ctx, exc, "InvalidCharacterError", "The tag name is not valid.");
      return undef(ctx);
    }
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createElement(tag) : nullptr);
  }
  FUNCTION(createElementNS) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createElement(arg(ctx, argc, argv, 1, exc)) : nullptr);
  }
  FUNCTION(createTextNode) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createTextNode(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  FUNCTION(createComment) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createComment(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  FUNCTION(createDocumentFragment) {
    UNUSED_FUNCTION_ARGS;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createFragment() : nullptr);
  }
  FUNCTION(getElementById) {
    (void)function;
    SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->getElementById(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  FUNCTION(write) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string html;
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    if (auto* host = s.cx->host()) host->documentWrite(html);
    return undef(ctx);
  }
  FUNCTION(writeln) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string html;
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    if (auto* host = s.cx->host()) host->documentWrite(html + "\n");
    return undef(ctx);
  }
  FUNCTION(nothing) {
    UNUSED_FUNCTION_ARGS;
    (void)obj;
    return undef(ctx);
  }

  // ---- Text ----
  GETTER(dataGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return str(ctx, s.node->data());
  }
  SETTER(dataSet) {
    (void)name;
    Self s(ctx, obj);
    if (s) s.node->setData(valueText(ctx, value, exc));
    return true;
  }
  GETTER(lengthGet) {
    UNUSED_GETTER_ARGS;
    SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<double>(text::utf16Length(s.node->data())));
  }

  // ---- style objects ----
  static std::vector<std::pair<std::string, std::string>> parseStyle(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& decl : text::split(text, ";")) {
      auto colon = decl.find(':');
      if (colon == std::string::npos) continue;
      std::string k = lower(text::trim(decl.substr(0, colon)));
      std::string v = text::trim(decl.substr(colon + 1));
      if (k.empty()) continue;
      bool replaced = false;
      for (auto& [ek, ev] : out)
        if (ek == k) {
          ev = v;
          replaced = true;
        }
      if (!replaced) out.emplace_back(k, v);
    }
    return out;
  }
  static std::string writeStyle(const std::vector<std::pair<std::string, std::string>>& decls) {
    std::string out;
    for (const auto& [k, v] : decls) {
      if (!out.empty()) out += ' ';
      out += k + ": " + v + ";";
    }
    return out;
  }
  static std::string cssName(const std::string& prop) {
    if (prop == "cssFloat") return "float";
    std::string out;
    for (char c : prop) {
      if (std::isupper(static_cast<unsigned char>(c))) {
        out += '-';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else {
        out += c;
      }
    }
    if (out.rfind("webkit-", 0) == 0 || out.rfind("moz-", 0) == 0 || out.rfind("ms-", 0) == 0) out = "-" + out;
    return out;
  }
  static bool styleNameOk(const std::string& prop) {
    static const char* reserved[] = {"toString", "valueOf", "constructor", "hasOwnProperty", "isPrototypeOf",
                                     "propertyIsEnumerable", "toLocaleString", "__proto__", "getPropertyValue",
                                     "setProperty", "removeProperty", "length", "cssText", "item"};
    for (const char* r : reserved)
      if (prop == r) return false;
    if (prop.empty()) return false;
    for (char c : prop)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
  }
  static std::string styleValue(const dom::Node& n, const std::string& css) {
    for (const auto& [k, v] : parseStyle(n.attribute("style")))
      if (k == css) return v;
    return "";
  }
  static void setStyleValue(dom::Node& n, const std::string& css, const std::string& value) {
    auto decls = parseStyle(n.attribute("style"));
    std::erase_if(decls, [&](const auto& d) { return d.first == css; });
    if (!value.empty()) decls.emplace_back(css, value);
    n.setAttribute("style", writeStyle(decls));
  }
  static JSValueRef styleGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    (void)exc;
    Self s(ctx, obj);
    if (!s) return nullptr;
    std::string prop = propName(name);
    if (prop == "cssText") return str(ctx, writeStyle(parseStyle(s.node->attribute("style"))));
    if (prop == "length") return JSValueMakeNumber(ctx, static_cast<double>(parseStyle(s.node->attribute("style")).size()));
    if (!styleNameOk(prop)) return nullptr;
    return str(ctx, styleValue(*s.node, cssName(prop)));
  }
  static bool styleSetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value,
                               JSValueRef* exc) {
    Self s(ctx, obj);
    if (!s) return false;
    std::string prop = propName(name);
    if (prop == "cssText") {
      s.node->setAttribute("style", writeStyle(parseStyle(valueText(ctx, value, exc))));
      return true;
    }
    if (!styleNameOk(prop)) return false;
    setStyleValue(*s.node, cssName(prop), text::trim(valueText(ctx, value, exc)));
    return true;
  }
  FUNCTION(styleGetPropertyValue) {
    (void)function;
    SELF_OR_UNDEFINED;
    return str(ctx, styleValue(*s.node, lower(arg(ctx, argc, argv, 0, exc))));
  }
  FUNCTION(styleSetPropertyFn) {
    (void)function;
    SELF_OR_UNDEFINED;
    setStyleValue(*s.node, lower(arg(ctx, argc, argv, 0, exc)), text::trim(argOr(ctx, argc, argv, 1, exc)));
    return undef(ctx);
  }
  FUNCTION(styleRemoveProperty) {
    (void)function;
    SELF_OR_UNDEFINED;
    std::string css = lower(arg(ctx, argc, argv, 0, exc));
    std::string old = styleValue(*s.node, css);
    setStyleValue(*s.node, css, "");
    return str(ctx, old);
  }

  static void finalize(JSObjectRef obj) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    if (!ref) return;
    JSObjectSetPrivate(obj, nullptr);
    if (ref->node && ref->node->scriptWrapper() == obj) ref->node->setScriptWrapper(nullptr);
    delete ref;
  }

  // ---- classes ----
  struct Classes {
    JSClassRef node, element, document, text, style;
  };
  static const Classes& classes() {
    static Classes c = [] {
      constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
      constexpr auto rw = kJSPropertyAttributeDontDelete;
      static JSStaticValue nodeValues[] = {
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
      static JSStaticFunction nodeFunctions[] = {
          {"appendChild", appendChild, ro},       {"insertBefore", insertBefore, ro},
          {"removeChild", removeChild, ro},       {"replaceChild", replaceChild, ro},
          {"remove", removeSelf, ro},             {"cloneNode", cloneNode, ro},
          {"contains", containsNode, ro},         {"hasChildNodes", hasChildNodes, ro},
          {nullptr, nullptr, 0}};
      static JSStaticValue elementValues[] = {
          {"tagName", tagName, nullptr, ro},
          {"localName", localName, nullptr, ro},
          {"id", reflectGet, reflectSet, rw},
          {"className", reflectGet, reflectSet, rw},
          {"name", reflectGet, reflectSet, rw},
          {"type", reflectGet, reflectSet, rw},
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
          {"checked", flagGet, flagSet, rw},
          {"disabled", flagGet, flagSet, rw},
          {"selected", flagGet, flagSet, rw},
          {"hidden", flagGet, flagSet, rw},
          {"readOnly", flagGet, flagSet, rw},
          {"required", flagGet, flagSet, rw},
          {"value", valueGet, valueSet, rw},
          {"innerHTML", innerHTMLGet, innerHTMLSet, rw},
          {"outerHTML", outerHTMLGet, outerHTMLSet, rw},
          {"innerText", textContentGet, textContentSet, rw},
          {"text", textContentGet, textContentSet, rw},
          {"children", children, nullptr, ro},
          {"childElementCount", childElementCount, nullptr, ro},
          {"firstElementChild", firstElementChild, nullptr, ro},
          {"lastElementChild", lastElementChild, nullptr, ro},
          {"nextElementSibling", nextElementSibling, nullptr, ro},
          {"previousElementSibling", previousElementSibling, nullptr, ro},
          {"attributes", attributesGet, nullptr, ro},
          {"style", styleGet, styleSet, rw},
          {"contentWindow", nullGet, nullptr, ro},
          {"contentDocument", nullGet, nullptr, ro},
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
      static JSStaticFunction styleFunctions[] = {{"getPropertyValue", styleGetPropertyValue, ro},
                                                  {"setProperty", styleSetPropertyFn, ro},
                                                  {"removeProperty", styleRemoveProperty, ro},
                                                  {nullptr, nullptr, 0}};
      Classes out{};
      JSClassDefinition def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "Node";
      def.staticValues = nodeValues;
      def.staticFunctions = nodeFunctions;
      def.finalize = finalize;
      out.node = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLElement";
      def.parentClass = out.node;
      def.staticValues = elementValues;
      def.staticFunctions = elementFunctions;
      def.finalize = finalize;
      out.element = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "HTMLDocument";
      def.parentClass = out.node;
      def.staticValues = documentValues;
      def.staticFunctions = documentFunctions;
      def.finalize = finalize;
      out.document = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "Text";
      def.parentClass = out.node;
      def.staticValues = textValues;
      def.finalize = finalize;
      out.text = JSClassCreate(&def);

      def = kJSClassDefinitionEmpty;
      def.attributes = kJSClassAttributeNoAutomaticPrototype;
      def.className = "CSSStyleDeclaration";
      def.staticFunctions = styleFunctions;
      def.getProperty = styleGetProperty;
      def.setProperty = styleSetProperty;
      def.finalize = finalize;
      out.style = JSClassCreate(&def);
      return out;
    }();
    return c;
  }

  // ---- native helpers of the prelude (N) and the window's timers ----
  static ScriptContext* cxOf(JSContextRef ctx) { return ScriptContext::from(ctx); }

  static std::string urlPart(const std::string& href, const std::string& part) {
    url::Parts p = url::parse(href);
    if (part == "href") return href;
    if (!p.valid) return "";
    std::string hostPort = p.host + (p.port.empty() ? "" : ":" + p.port);
    if (part == "protocol") return p.scheme + ":";
    if (part == "host") return hostPort;
    if (part == "hostname") return p.host;
    if (part == "port") return p.port;
    if (part == "pathname") return p.path;
    if (part == "search") return p.hasQuery && !p.query.empty() ? "?" + p.query : "";
    if (part == "hash") return p.hasFragment && !p.fragment.empty() ? "#" + p.fragment : "";
    if (part == "origin") {
      if (p.scheme == "http" || p.scheme == "https") return p.scheme + "://" + hostPort;
      return p.scheme == "file" ? "file://" : "null";
    }
    return "";
  }
  static std::string documentUrlOf(ScriptContext* cx) { return cx->document() ? cx->document()->url() : "about:blank"; }
  static std::string baseUrlOf(ScriptContext* cx) { return cx->document() ? cx->document()->baseUrl() : "about:blank"; }

  FUNCTION(nNavigate) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return JSValueMakeBoolean(ctx, false);
    std::string target = arg(ctx, argc, argv, 0, exc);
    std::string kind = arg(ctx, argc, argv, 1, exc);
    PageNavigation nav = kind == "link"      ? PageNavigation::Link
                         : kind == "replace" ? PageNavigation::LocationReplace
                         : kind == "reload"  ? PageNavigation::Reload
                                             : PageNavigation::Location;
    std::string absolute = nav == PageNavigation::Reload ? documentUrlOf(cx) : url::resolve(baseUrlOf(cx), target);
    if (absolute.empty()) {
      APP_LOG(kLog, "navigation to an address that is not a URL ignored");
      return JSValueMakeBoolean(ctx, false);
    }
    return JSValueMakeBoolean(ctx, host->pageNavigate(nav, absolute, "GET", ""));
  }
  FUNCTION(nSubmit) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return JSValueMakeBoolean(ctx, false);
    std::string action = arg(ctx, argc, argv, 0, exc);
    std::string method = arg(ctx, argc, argv, 1, exc);
    std::string body = arg(ctx, argc, argv, 2, exc);
    std::string absolute = action.empty() ? documentUrlOf(cx) : url::resolve(baseUrlOf(cx), action);
    if (absolute.empty()) return JSValueMakeBoolean(ctx, false);
    if (method == "GET") {
      url::Parts p = url::parse(absolute);
      p.query = body;
      p.hasQuery = true;
      p.hasFragment = false;
      return JSValueMakeBoolean(ctx, host->pageNavigate(PageNavigation::Form, url::serialize(p), "GET", ""));
    }
    return JSValueMakeBoolean(ctx, host->pageNavigate(PageNavigation::Form, url::withoutFragment(absolute), "POST", body));
  }
  FUNCTION(nHistoryGo) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    if (auto* host = cx ? cx->host() : nullptr)
      host->historyGo(argc > 0 ? static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)) : 0);
    return undef(ctx);
  }
  FUNCTION(nHistoryLength) {
    UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    return JSValueMakeNumber(ctx, host ? host->historyLength() : 1);
  }
  FUNCTION(nUrlPart) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx) return str(ctx, "");
    return str(ctx, urlPart(documentUrlOf(cx), arg(ctx, argc, argv, 0, exc)));
  }
  FUNCTION(nSetUrlPart) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return undef(ctx);
    std::string part = arg(ctx, argc, argv, 0, exc);
    std::string value = arg(ctx, argc, argv, 1, exc);
    url::Parts p = url::parse(documentUrlOf(cx));
    if (!p.valid) return undef(ctx);
    auto strip = [&](char lead) {
      if (!value.empty() && value[0] == lead) value.erase(0, 1);
    };
    if (part == "hash") {
      strip('#');
      p.fragment = value;
      p.hasFragment = true;
    } else if (part == "search") {
      strip('?');
      p.query = value;
      p.hasQuery = !value.empty();
      p.hasFragment = false;
    } else if (part == "pathname") {
      p.path = value.empty() || value[0] != '/' ? "/" + value : value;
      p.hasFragment = false;
    } else if (part == "hostname") {
      p.host = lower(value);
    } else if (part == "port") {
      p.port = value;
    } else if (part == "host") {
      auto colon = value.find(':');
      p.host = lower(value.substr(0, colon));
      p.port = colon == std::string::npos ? "" : value.substr(colon + 1);
    } else if (part == "protocol") {
      strip(':');
      if (!value.empty() && value.back() == ':') value.pop_back();
      p.scheme = lower(value);
    }
    std::string target = url::serialize(p);
    if (!url::parse(target).valid) return undef(ctx);
    host->pageNavigate(PageNavigation::Location, target, "GET", "");
    return undef(ctx);
  }
  FUNCTION(nResolve) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx) return str(ctx, "");
    return str(ctx, url::resolve(baseUrlOf(cx), arg(ctx, argc, argv, 0, exc)));
  }
  FUNCTION(nReplaceUrl) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    ScriptHost* host = cx ? cx->host() : nullptr;
    if (!host) return undef(ctx);
    std::string target = url::resolve(baseUrlOf(cx), arg(ctx, argc, argv, 0, exc));
    // A page may change its address only within its own origin.
    if (target.empty() || urlPart(target, "origin") != urlPart(documentUrlOf(cx), "origin")) {
      throwError(ctx, exc, "SecurityError", "The address cannot be changed to another origin.");
      return undef(ctx);
    }
    host->replaceDocumentUrl(target);
    return undef(ctx);
  }
  FUNCTION(nUserAgent) {
    UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    return str(ctx, host ? host->userAgent() : "");
  }
  FUNCTION(nViewport) {
    UNUSED_FUNCTION_ARGS;
    (void)obj;
    auto* cx = cxOf(ctx);
    auto* host = cx ? cx->host() : nullptr;
    auto size = host ? host->viewportSize() : std::pair<double, double>{320, 480};
    JSValueRef items[] = {JSValueMakeNumber(ctx, size.first), JSValueMakeNumber(ctx, size.second)};
    return JSObjectMakeArray(ctx, 2, items, nullptr);
  }
  FUNCTION(nLog) {
    (void)function;
    (void)obj;
    std::string level = arg(ctx, argc, argv, 0, exc);
    std::string message = arg(ctx, argc, argv, 1, exc);
    APP_LOG(kConsoleLog, level + ": " + message);
    return undef(ctx);
  }
  FUNCTION(nReportError) {
    (void)function;
    (void)obj;
    std::string message = arg(ctx, argc, argv, 0, exc);
    std::string source = argOr(ctx, argc, argv, 1, exc);
    int line = argc > 2 ? static_cast<int>(JSValueToNumber(ctx, argv[2], nullptr)) : 0;
    APP_LOG(kLog, "uncaught exception in a page listener: " + message + " (" + source + ":" + std::to_string(line) + ")");
    return undef(ctx);
  }
  FUNCTION(nDialog) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (auto* host = cx ? cx->host() : nullptr) host->dialog(arg(ctx, argc, argv, 0, exc), arg(ctx, argc, argv, 1, exc));
    return undef(ctx);
  }
  FUNCTION(nStorage) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx) return JSValueMakeNull(ctx);
    std::string area = arg(ctx, argc, argv, 0, exc), op = arg(ctx, argc, argv, 1, exc);
    std::string key = arg(ctx, argc, argv, 2, exc), value = arg(ctx, argc, argv, 3, exc);
    std::string origin = urlPart(documentUrlOf(cx), "origin");
    auto& items = storageAreas()[area + "|" + origin];
    if (op == "get") {
      auto it = items.find(key);
      return it == items.end() ? JSValueMakeNull(ctx) : str(ctx, it->second);
    }
    if (op == "set") items[key] = value;
    if (op == "remove") items.erase(key);
    if (op == "clear") items.clear();
    if (op == "length") return JSValueMakeNumber(ctx, static_cast<double>(items.size()));
    if (op == "key") {
      long index = std::strtol(key.c_str(), nullptr, 10);
      if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return JSValueMakeNull(ctx);
      auto it = items.begin();
      std::advance(it, index);
      return str(ctx, it->first);
    }
    return undef(ctx);
  }
  FUNCTION(nXhrSend) {
    (void)function;
    (void)obj;
    auto* cx = cxOf(ctx);
    if (!cx || argc < 6 || !JSValueIsObject(ctx, argv[5])) return JSValueMakeNumber(ctx, 0);
    ScriptFetch req;
    req.method = arg(ctx, argc, argv, 0, exc);
    req.url = arg(ctx, argc, argv, 1, exc);
    if (JSValueIsObject(ctx, argv[2])) {
      JSObjectRef headers = JSValueToObject(ctx, argv[2], nullptr);
      JSStr lengthKey("length");
      int count = static_cast<int>(JSValueToNumber(ctx, JSObjectGetProperty(ctx, headers, lengthKey, nullptr), nullptr));
      for (int i = 0; i < count; ++i) {
        JSValueRef pair = JSObjectGetPropertyAtIndex(ctx, headers, static_cast<unsigned>(i), nullptr);
        if (!JSValueIsObject(ctx, pair)) continue;
        JSObjectRef po = JSValueToObject(ctx, pair, nullptr);
        req.headers.emplace_back(valueText(ctx, JSObjectGetPropertyAtIndex(ctx, po, 0, nullptr), exc),
                                 valueText(ctx, JSObjectGetPropertyAtIndex(ctx, po, 1, nullptr), exc));
      }
    }
    if (!JSValueIsNull(ctx, argv[3]) && !JSValueIsUndefined(ctx, argv[3])) req.body = valueText(ctx, argv[3], exc);
    double ms = JSValueToNumber(ctx, argv[4], nullptr);
    req.timeoutSeconds = std::isfinite(ms) && ms > 0 ? ms / 1000.0 : 0;
    int id = cx->startFetch(req, JSValueToObject(ctx, argv[5], nullptr));
    return JSValueMakeNumber(ctx, id);
  }
  FUNCTION(nXhrAbort) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    if (cx && argc > 0) cx->abortFetch(static_cast<int>(JSValueToNumber(ctx, argv[0], nullptr)));
    return undef(ctx);
  }
  static JSValueRef addTimer(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], bool repeats) {
    auto* cx = cxOf(ctx);
    if (!cx || argc < 1) return JSValueMakeNumber(ctx, 0);
    double ms = argc > 1 ? JSValueToNumber(ctx, argv[1], nullptr) : 0;
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    if (repeats && ms < 4) ms = 4;  // no interval spins the run loop
    std::vector<JSValueRef> extra;
    for (std::size_t i = 2; i < argc; ++i) extra.push_back(argv[i]);
    return JSValueMakeNumber(ctx, cx->addTimer(argv[0], ms / 1000.0, repeats, std::move(extra)));
  }
  FUNCTION(setTimeoutFn) {
    (void)function;
    (void)obj;
    (void)exc;
    return addTimer(ctx, argc, argv, false);
  }
  FUNCTION(setIntervalFn) {
    (void)function;
    (void)obj;
    (void)exc;
    return addTimer(ctx, argc, argv, true);
  }
  FUNCTION(clearTimerFn) {
    (void)function;
    (void)obj;
    (void)exc;
    auto* cx = cxOf(ctx);
    if (cx && argc > 0) {
      double id = JSValueToNumber(ctx, argv[0], nullptr);
      if (std::isfinite(id)) cx->clearTimer(static_cast<int>(id));
    }
    return undef(ctx);
  }
#undef GETTER
#undef SETTER
#undef FUNCTION
#undef SELF_OR_UNDEFINED
#undef UNUSED_GETTER_ARGS
#undef UNUSED_FUNCTION_ARGS

  static void addFunction(JSContextRef ctx, JSObjectRef on, const char* name, JSObjectCallAsFunctionCallback fn) {
    JSStr n(name);
    JSObjectRef f = JSObjectMakeFunctionWithCallback(ctx, n, fn);
    JSObjectSetProperty(ctx, on, n, f, kJSPropertyAttributeDontEnum, nullptr);
  }
};

// ---- ScriptScope and retired contexts ----

ScriptScope::ScriptScope() { ++gScriptDepth; }
ScriptScope::~ScriptScope() {
  if (--gScriptDepth == 0) releaseRetiredContexts();
}
bool ScriptScope::active() { return gScriptDepth > 0; }

void retireContext(std::shared_ptr<ScriptContext> context) {
  if (!context) return;
  context->retire();
  graveyard().push_back(std::move(context));
  if (gScriptDepth == 0) releaseRetiredContexts();
}

void releaseRetiredContexts() {
  if (gScriptDepth > 0) return;
  auto& list = graveyard();
  while (!list.empty()) {
    auto dead = std::move(list);
    list.clear();
    for (auto& c : dead) c->teardown();
  }
}

// ---- ScriptContext ----

ScriptContext::ScriptContext(std::shared_ptr<dom::Document> document, ScriptHost* host)
    : document_(std::move(document)), host_(host) {}

std::shared_ptr<ScriptContext> ScriptContext::create(std::shared_ptr<dom::Document> document, ScriptHost* host) {
  auto cx = std::shared_ptr<ScriptContext>(new ScriptContext(std::move(document), host));
  cx->setUp();
  return cx;
}

ScriptContext::~ScriptContext() { teardown(); }

ScriptContext* ScriptContext::from(JSContextRef ctx) {
  if (!ctx) return nullptr;
  auto it = registry().find(JSContextGetGlobalObject(ctx));
  if (it == registry().end() || it->second->tornDown_) return nullptr;
  return it->second;
}

void ScriptContext::protect(JSValueRef value) {
  JSValueProtect(ctx_, value);
  protected_.push_back(value);
}

void ScriptContext::setUp() {
  ctx_ = JSGlobalContextCreateInGroup(group(), nullptr);
  JSObjectRef global = JSContextGetGlobalObject(ctx_);
  registry()[global] = this;
  ScriptScope scope;

  using B = Bindings;
  B::addFunction(ctx_, global, "setTimeout", B::setTimeoutFn);
  B::addFunction(ctx_, global, "setInterval", B::setIntervalFn);
  B::addFunction(ctx_, global, "clearTimeout", B::clearTimerFn);
  B::addFunction(ctx_, global, "clearInterval", B::clearTimerFn);

  JSObjectRef natives = JSObjectMake(ctx_, nullptr, nullptr);
  B::addFunction(ctx_, natives, "navigate", B::nNavigate);
  B::addFunction(ctx_, natives, "submit", B::nSubmit);
  B::addFunction(ctx_, natives, "historyGo", B::nHistoryGo);
  B::addFunction(ctx_, natives, "historyLength", B::nHistoryLength);
  B::addFunction(ctx_, natives, "urlPart", B::nUrlPart);
  B::addFunction(ctx_, natives, "setUrlPart", B::nSetUrlPart);
  B::addFunction(ctx_, natives, "resolve", B::nResolve);
  B::addFunction(ctx_, natives, "replaceUrl", B::nReplaceUrl);
  B::addFunction(ctx_, natives, "userAgent", B::nUserAgent);
  B::addFunction(ctx_, natives, "viewport", B::nViewport);
  B::addFunction(ctx_, natives, "log", B::nLog);
  B::addFunction(ctx_, natives, "reportError", B::nReportError);
  B::addFunction(ctx_, natives, "dialog", B::nDialog);
  B::addFunction(ctx_, natives, "storage", B::nStorage);
  B::addFunction(ctx_, natives, "xhrSend", B::nXhrSend);
  B::addFunction(ctx_, natives, "xhrAbort", B::nXhrAbort);

  JSValueRef exc = nullptr;
  JSStr source(preludeSource());
  JSStr sourceUrl("prelude.js");
  JSValueRef fn = JSEvaluateScript(ctx_, source, nullptr, sourceUrl, 1, &exc);
  if (!exc && fn && JSValueIsObject(ctx_, fn)) {
    JSValueRef args[] = {natives, global};
    JSValueRef h = JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 2, args, &exc);
    if (!exc && h && JSValueIsObject(ctx_, h)) {
      hooks_ = JSValueToObject(ctx_, h, nullptr);
      protect(hooks_);
      JSStr protosKey("protos");
      JSValueRef protos = JSObjectGetProperty(ctx_, hooks_, protosKey, nullptr);
      if (JSValueIsObject(ctx_, protos)) {
        JSObjectRef p = JSValueToObject(ctx_, protos, nullptr);
        for (const char* name : {"Node", "Element", "Document", "Text", "Form"}) {
          JSStr k(name);
          JSValueRef v = JSObjectGetProperty(ctx_, p, k, nullptr);
          if (JSValueIsObject(ctx_, v)) protos_[name] = JSValueToObject(ctx_, v, nullptr);
        }
      }
    }
  }
  if (exc) reportException(exc, "prelude.js");

  JSStr docKey("document");
  JSObjectSetProperty(ctx_, global, docKey, wrap(document_->root()),
                      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete, nullptr);
}

void ScriptContext::retire() {
  if (retired_) return;
  retired_ = true;
  host_ = nullptr;
  auto timers = std::move(timers_);
  timers_.clear();
  for (auto& [id, t] : timers) {
    t.timer->invalidate();
    JSValueUnprotect(ctx_, t.callback);
    for (auto a : t.args) JSValueUnprotect(ctx_, a);
  }
  auto fetches = std::move(fetches_);
  fetches_.clear();
  for (auto& [id, f] : fetches) {
    if (f.handle) f.handle->cancel();
    JSValueUnprotect(ctx_, f.callback);
  }
}

void ScriptContext::teardown() {
  if (tornDown_) return;
  retire();
  tornDown_ = true;
  if (!ctx_) return;
  for (JSObjectRef obj : tracked_) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
    JSObjectSetPrivate(obj, nullptr);
    if (ref) {
      if (ref->node && ref->node->scriptWrapper() == obj) ref->node->setScriptWrapper(nullptr);
      delete ref;
    }
    JSValueUnprotect(ctx_, obj);
  }
  tracked_.clear();
  styles_.clear();
  for (auto v : protected_) JSValueUnprotect(ctx_, v);
  protected_.clear();
  protos_.clear();
  hooks_ = nullptr;
  registry().erase(JSContextGetGlobalObject(ctx_));
  JSGlobalContextRelease(ctx_);
  ctx_ = nullptr;
  if (document_) document_->setObserver(nullptr);
}

JSValueRef ScriptContext::makeString(const std::string& text) const {
  JSStr s(text);
  return JSValueMakeString(ctx_, s);
}

std::string ScriptContext::toString(JSValueRef value, JSValueRef* exception) {
  if (!ctx_ || !value || JSValueIsUndefined(ctx_, value) || JSValueIsNull(ctx_, value)) return "";
  JSStringRef s = JSValueToStringCopy(ctx_, value, exception);
  if (!s) return "";
  std::string out = fromJSString(s);
  JSStringRelease(s);
  return out;
}

void ScriptContext::reportException(JSValueRef exception, const std::string& where) {
  if (!ctx_ || !log::enabled(kLog)) return;
  std::string message = toString(exception);
  std::string line;
  if (JSValueIsObject(ctx_, exception)) {
    JSObjectRef o = JSValueToObject(ctx_, exception, nullptr);
    JSStr lineKey("line");
    JSValueRef l = JSObjectGetProperty(ctx_, o, lineKey, nullptr);
    if (JSValueIsNumber(ctx_, l)) line = std::to_string(static_cast<long>(JSValueToNumber(ctx_, l, nullptr)));
  }
  APP_LOG(kLog, "script exception: " + message + " (" + where + (line.empty() ? "" : ":" + line) + ")");
}

JSValueRef ScriptContext::evaluate(const std::string& script, const std::string& sourceUrl, int line,
                                   std::string* exception) {
  if (!ctx_ || tornDown_) return nullptr;
  ScriptScope scope;
  JSStr s(script);
  JSStringRef src = sourceUrl.empty() ? nullptr : jsString(sourceUrl);
  JSValueRef exc = nullptr;
  JSValueRef result = JSEvaluateScript(ctx_, s, nullptr, src, line, &exc);
  if (src) JSStringRelease(src);
  if (exc) {
    reportException(exc, sourceUrl.empty() ? "evaluated script" : sourceUrl);
    if (exception) *exception = toString(exc);
    return nullptr;
  }
  return result;
}

std::string ScriptContext::evaluateToString(const std::string& script) {
  if (!ctx_ || tornDown_) return "";
  ScriptScope scope;
  JSValueRef result = evaluate(script, "", 1);
  if (!result || JSValueIsUndefined(ctx_, result) || JSValueIsNull(ctx_, result)) return "";
  JSValueRef exc = nullptr;
  std::string text = toString(result, &exc);
  if (exc) {
    reportException(exc, "result of an evaluated script");
    return "";
  }
  return text;
}

void ScriptContext::runScript(const std::string& source, const std::string& sourceUrl) {
  evaluate(source, sourceUrl, 1);
}

bool ScriptContext::fireEvent(const dom::NodePtr& node, const std::string& type, bool bubbles, bool cancelable) {
  if (!ctx_ || tornDown_ || !hooks_) return true;
  ScriptScope scope;
  JSStr key("fire");
  JSValueRef fn = JSObjectGetProperty(ctx_, hooks_, key, nullptr);
  if (!JSValueIsObject(ctx_, fn)) return true;
  JSValueRef args[] = {node ? wrap(node) : JSValueRef(JSContextGetGlobalObject(ctx_)), makeString(type),
                       JSValueMakeBoolean(ctx_, bubbles), JSValueMakeBoolean(ctx_, cancelable)};
  JSValueRef exc = nullptr;
  JSValueRef r = JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 4, args, &exc);
  if (exc) {
    reportException(exc, "event " + type);
    return true;
  }
  return JSValueToBoolean(ctx_, r);
}

JSValueRef ScriptContext::wrap(const dom::NodePtr& node) {
  if (!ctx_ || tornDown_ || !node) return ctx_ ? JSValueMakeNull(ctx_) : nullptr;
  if (auto* w = static_cast<JSObjectRef>(node->scriptWrapper())) {
    auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(w));
    if (ref && ref->owner == this) return w;
  }
  const auto& cls = Bindings::classes();
  JSClassRef jsClass = cls.node;
  const char* proto = "Node";
  switch (node->type()) {
    case dom::Node::Type::Element:
      jsClass = cls.element;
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
  auto* ref = new NodeRef{node, this};
  JSObjectRef obj = JSObjectMake(ctx_, jsClass, ref);
  if (auto it = protos_.find(proto); it != protos_.end()) JSObjectSetPrototype(ctx_, obj, it->second);
  JSValueProtect(ctx_, obj);
  tracked_.push_back(obj);
  node->setScriptWrapper(obj);
  return obj;
}

dom::NodePtr ScriptContext::unwrap(JSValueRef value) const {
  if (!ctx_ || !value || !JSValueIsObjectOfClass(ctx_, value, Bindings::classes().node)) return nullptr;
  auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(JSValueToObject(ctx_, value, nullptr)));
  if (!ref || ref->owner != this) return nullptr;
  return ref->node;
}

JSValueRef ScriptContext::styleObject(const dom::NodePtr& element) {
  if (!ctx_ || tornDown_) return nullptr;
  if (auto it = styles_.find(element.get()); it != styles_.end()) return it->second;
  auto* ref = new NodeRef{element, this};
  JSObjectRef obj = JSObjectMake(ctx_, Bindings::classes().style, ref);
  JSValueProtect(ctx_, obj);
  tracked_.push_back(obj);
  styles_[element.get()] = obj;
  return obj;
}

JSValueRef ScriptContext::list(const std::vector<dom::NodePtr>& nodes) {
  std::vector<JSValueRef> items;
  items.reserve(nodes.size());
  for (const auto& n : nodes) items.push_back(wrap(n));
  JSObjectRef arr = JSObjectMakeArray(ctx_, items.size(), items.data(), nullptr);
  return arr;
}

int ScriptContext::addTimer(JSValueRef callback, double delaySeconds, bool repeats, std::vector<JSValueRef> args) {
  if (retired_ || !ctx_) return 0;
  int id = nextTimer_++;
  JSValueProtect(ctx_, callback);
  for (auto a : args) JSValueProtect(ctx_, a);
  std::weak_ptr<ScriptContext> weak = weak_from_this();
  auto timer = Timer::timer(delaySeconds, repeats, [weak, id](Timer&) {
    if (auto self = weak.lock()) self->fireTimer(id);
  });
  timers_[id] = TimerEntry{timer, callback, std::move(args), repeats};
  timer->addToRunLoop(RunLoop::Mode::Common);
  return id;
}

void ScriptContext::clearTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  TimerEntry entry = std::move(it->second);
  timers_.erase(it);
  entry.timer->invalidate();
  JSValueUnprotect(ctx_, entry.callback);
  for (auto a : entry.args) JSValueUnprotect(ctx_, a);
}

void ScriptContext::fireTimer(int id) {
  if (retired_ || !ctx_) return;
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  auto self = shared_from_this();
  ScriptScope scope;
  JSValueRef callback = it->second.callback;
  std::vector<JSValueRef> args = it->second.args;
  bool repeats = it->second.repeats;
  // Kept for the call even when the page clears the timer meanwhile.
  JSValueProtect(ctx_, callback);
  for (auto a : args) JSValueProtect(ctx_, a);
  if (!repeats) clearTimer(id);
  if (JSValueIsObject(ctx_, callback) && JSObjectIsFunction(ctx_, JSValueToObject(ctx_, callback, nullptr))) {
    JSValueRef exc = nullptr;
    JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, callback, nullptr), nullptr, args.size(), args.data(), &exc);
    if (exc) reportException(exc, "timer");
  } else {
    std::string code = toString(callback);
    evaluate(code, "timer", 1);
  }
  if (ctx_) {
    JSValueUnprotect(ctx_, callback);
    for (auto a : args) JSValueUnprotect(ctx_, a);
  }
}

int ScriptContext::startFetch(const ScriptFetch& request, JSObjectRef callback) {
  ScriptHost* h = host();
  if (!h || !ctx_) return 0;
  int id = nextFetch_++;
  JSValueProtect(ctx_, callback);
  fetches_[id] = FetchEntry{nullptr, callback};
  std::weak_ptr<ScriptContext> weak = weak_from_this();
  auto handle = h->fetch(request, [weak, id](const ScriptFetchResult& result) {
    auto self = weak.lock();
    if (!self || self->retired_ || !self->ctx_) return;
    auto it = self->fetches_.find(id);
    if (it == self->fetches_.end()) return;
    JSObjectRef cb = it->second.callback;
    self->fetches_.erase(it);
    ScriptScope scope;
    JSContextRef ctx = self->ctx_;
    JSObjectRef res = JSObjectMake(ctx, nullptr, nullptr);
    auto set = [&](const char* k, JSValueRef v) {
      JSStr key(k);
      JSObjectSetProperty(ctx, res, key, v, kJSPropertyAttributeNone, nullptr);
    };
    set("ok", JSValueMakeBoolean(ctx, result.ok));
    set("status", JSValueMakeNumber(ctx, result.status));
    set("statusText", self->makeString(result.statusText));
    set("url", self->makeString(result.url));
    set("body", self->makeString(result.body));
    set("errorCode", JSValueMakeNumber(ctx, result.errorCode));
    std::vector<JSValueRef> pairs;
    for (const auto& [k, v] : result.headers) {
      JSValueRef kv[] = {self->makeString(k), self->makeString(v)};
      pairs.push_back(JSObjectMakeArray(ctx, 2, kv, nullptr));
    }
    set("headers", JSObjectMakeArray(ctx, pairs.size(), pairs.data(), nullptr));
    JSValueRef arg = res;
    JSValueRef exc = nullptr;
    JSObjectCallAsFunction(ctx, cb, nullptr, 1, &arg, &exc);
    if (exc) self->reportException(exc, "XMLHttpRequest");
    if (self->ctx_) JSValueUnprotect(self->ctx_, cb);
  });
  if (auto it = fetches_.find(id); it != fetches_.end()) it->second.handle = handle;
  return id;
}

void ScriptContext::abortFetch(int id) {
  auto it = fetches_.find(id);
  if (it == fetches_.end()) return;
  FetchEntry entry = std::move(it->second);
  fetches_.erase(it);
  if (entry.handle) entry.handle->cancel();
  JSValueUnprotect(ctx_, entry.callback);
}

}  // namespace platform::web

// An element's inline style as a CSSStyleDeclaration: named properties
// (camel case or dashed), cssText, getPropertyValue, setProperty and
// removeProperty, all read from and written to the style attribute, values
// as browsers give them back (CssValues.h).
#include <cctype>

#include "platform/foundation/Text.h"
#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/CssValues.h"
#include "platform/web/engine/DomBindings.h"
#include "platform/web/engine/GeometryBindings.h"

namespace platform::web {

// Keeps no declarations between calls: a read parses the attribute afresh and a write replaces it
// whole. Text that parseStyle drops therefore disappears from the attribute at the next write,
// even when that write concerns another property.
struct StyleBindings : BindingSupport {
  static css::Declarations parseStyle(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& decl : text::split(text, ";")) {
      // Only the first colon separates name from value, so later colons, as in a URL, stay in the
      // value.
      auto colon = decl.find(':');
      if (colon == std::string::npos) continue;
      std::string k = lower(text::trim(decl.substr(0, colon)));
      std::string v = css::declaredValue(k, decl.substr(colon + 1));
      // Skipping an empty value before the search for duplicates means such a declaration cannot
      // displace an earlier one of the same name.
      if (k.empty() || v.empty()) continue;
      bool replaced = false;
      // A repeated name takes the last value but keeps its first position: color, top, color gives
      // color with its second value, then top.
      for (auto& [ek, ev] : out)
        if (ek == k) {
          ev = v;
          replaced = true;
        }
      if (!replaced) out.emplace_back(k, v);
    }
    return out;
  }
  static std::string writeStyle(const css::Declarations& decls) {
    std::string out;
    for (const auto& [k, v] : decls) {
      if (!out.empty()) out += ' ';
      out += k + ": " + v + ";";
    }
    return out;
  }
  static std::string cssName(const std::string& prop) { return geometry::cssPropertyName(prop); }
  static bool styleNameOk(const std::string& prop) {
    // styleGetProperty answers any name accepted here with text, if only "". Without this list
    // style.toString or style.setProperty would read as a string instead of reaching the function.
    static const char* reserved[] = {"toString", "valueOf", "constructor", "hasOwnProperty", "isPrototypeOf",
                                     "propertyIsEnumerable", "toLocaleString", "__proto__", "getPropertyValue",
                                     "setProperty", "removeProperty", "length", "cssText", "item"};
    for (const char* r : reserved)
      if (prop == r) return false;
    if (prop.empty()) return false;
    // The cast matters because isalnum is undefined for negative char values, which bytes of
    // non-ASCII names can be.
    for (char c : prop)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
  }
  // Expects the name in the lower-case form that parseStyle stores; callers convert it first. An
  // undeclared property gives "", not null.
  static std::string styleValue(const dom::Node& n, const std::string& css) {
    for (const auto& [k, v] : parseStyle(n.attribute("style")))
      if (k == css) return v;
    return "";
  }
  static void setStyleValue(ScriptContext& cx, dom::Node& n, const std::string& css, const std::string& value) {
    // The old list is kept apart from the edited copy because writeDeclarations compares the two
    // to find transitions.
    auto before = parseStyle(n.attribute("style"));
    auto decls = before;
    // Erasing and then appending moves a changed property to the end of the list. When the new
    // value comes back empty nothing is appended, which is how styleRemoveProperty removes one by
    // passing "".
    std::erase_if(decls, [&](const auto& d) { return d.first == css; });
    if (std::string v = css::declaredValue(css, value); !v.empty()) decls.emplace_back(css, std::move(v));
    writeDeclarations(cx, n, before, decls);
  }
  // Writes the declarations back to the style attribute; the transitions
  // the change starts end with transitionend after their time
  // (hooks.transitions of the prelude; values are not interpolated).
  static void writeDeclarations(ScriptContext& cx, dom::Node& n, const css::Declarations& before,
                                const css::Declarations& after) {
    // The attribute is written before anything else, so the early returns below skip only the
    // transitions, and the hook runs with the new style in place.
    n.setAttribute("style", writeStyle(after));
    auto started = css::startedTransitions(before, after);
    JSGlobalContextRef ctx = cx.context();
    if (started.empty() || !ctx || !cx.hooks()) return;
    JSStr key("transitions");
    JSValueRef fn = JSObjectGetProperty(ctx, cx.hooks(), key, nullptr);
    if (!JSValueIsObject(ctx, fn)) return;
    std::vector<JSValueRef> items;
    for (const auto& t : started) {
      // The hook receives the wrapped element and an array of such triples: property, delay and
      // duration, both times in milliseconds.
      JSValueRef item[] = {str(ctx, t.property), JSValueMakeNumber(ctx, t.delayMs), JSValueMakeNumber(ctx, t.durationMs)};
      items.push_back(JSObjectMakeArray(ctx, 3, item, nullptr));
    }
    JSValueRef args[] = {cx.wrap(n.shared_from_this()), JSObjectMakeArray(ctx, items.size(), items.data(), nullptr)};
    JSValueRef exc = nullptr;
    JSObjectCallAsFunction(ctx, JSValueToObject(ctx, fn, nullptr), nullptr, 2, args, &exc);
    // An exception from the hook is reported rather than passed to the page's assignment, whose
    // style change has already been made.
    if (exc) cx.reportException(exc, "transitions");
  }
  static JSValueRef styleGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    (void)exc;
    Self s(ctx, obj);
    if (!s) return nullptr;
    std::string prop = propName(name);
    // Gives the parsed declarations written out again, not the raw attribute, so spacing,
    // duplicates and dropped text may differ from the markup.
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
      // Assigning cssText replaces the whole list, so properties absent from the new text are
      // removed.
      writeDeclarations(*s.cx, *s.node, parseStyle(s.node->attribute("style")), parseStyle(valueText(ctx, value, exc)));
      return true;
    }
    if (!styleNameOk(prop)) return false;
    setStyleValue(*s.cx, *s.node, cssName(prop), text::trim(valueText(ctx, value, exc)));
    return true;
  }
  JS_FUNCTION(styleGetPropertyValue) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    // The methods only lower the case and do not convert camel case: "backgroundColor" is looked
    // up as "backgroundcolor", not "background-color".
    return str(ctx, styleValue(*s.node, lower(arg(ctx, argc, argv, 0, exc))));
  }
  JS_FUNCTION(styleSetPropertyFn) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    setStyleValue(*s.cx, *s.node, lower(arg(ctx, argc, argv, 0, exc)), text::trim(argOr(ctx, argc, argv, 1, exc)));
    return undef(ctx);
  }
  JS_FUNCTION(styleRemoveProperty) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string css = lower(arg(ctx, argc, argv, 0, exc));
    // The old value must be read before the next call rewrites the attribute; it is "" when the
    // property was not declared.
    std::string old = styleValue(*s.node, css);
    setStyleValue(*s.cx, *s.node, css, "");
    return str(ctx, old);
  }


  static JSClassRef makeClass() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    static JSStaticFunction styleFunctions[] = {{"getPropertyValue", styleGetPropertyValue, ro},
                                  {"setProperty", styleSetPropertyFn, ro},
                                  {"removeProperty", styleRemoveProperty, ro},
                                  {nullptr, nullptr, 0}};
    JSClassDefinition def = kJSClassDefinitionEmpty;
    def.attributes = kJSClassAttributeNoAutomaticPrototype;
    def.className = "CSSStyleDeclaration";
    def.staticFunctions = styleFunctions;
    // With no hasProperty callback, JavaScriptCore asks this getter whether a property exists, so
    // "color" in style is true even when no color is declared.
    def.getProperty = styleGetProperty;
    def.setProperty = styleSetProperty;
    def.finalize = finalizeNodeObject;
    return JSClassCreate(&def);
  }
};

JSClassRef styleDeclarationClass() {
  // makeClass builds a new class at each call; the static here makes all callers share one,
  // created on first use.
  static JSClassRef c = StyleBindings::makeClass();
  return c;
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

// An element's inline style as a CSSStyleDeclaration: named properties
// (camel case or dashed), cssText, getPropertyValue, setProperty and
// removeProperty, all read from and written to the style attribute.
#include <cctype>

#include "platform/foundation/Text.h"
#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/DomBindings.h"
#include "platform/web/engine/GeometryBindings.h"

namespace platform::web {

struct StyleBindings : BindingSupport {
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
  static std::string cssName(const std::string& prop) { return geometry::cssPropertyName(prop); }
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
  JS_FUNCTION(styleGetPropertyValue) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, styleValue(*s.node, lower(arg(ctx, argc, argv, 0, exc))));
  }
  JS_FUNCTION(styleSetPropertyFn) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    setStyleValue(*s.node, lower(arg(ctx, argc, argv, 0, exc)), text::trim(argOr(ctx, argc, argv, 1, exc)));
    return undef(ctx);
  }
  JS_FUNCTION(styleRemoveProperty) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string css = lower(arg(ctx, argc, argv, 0, exc));
    std::string old = styleValue(*s.node, css);
    setStyleValue(*s.node, css, "");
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
    def.getProperty = styleGetProperty;
    def.setProperty = styleSetProperty;
    def.finalize = finalizeNodeObject;
    return JSClassCreate(&def);
  }
};

JSClassRef styleDeclarationClass() {
  static JSClassRef c = StyleBindings::makeClass();
  return c;
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

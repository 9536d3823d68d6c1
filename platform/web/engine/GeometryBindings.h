#pragma once
// Geometry and computed style for page scripts, from the page's layout:
// offset*, client*, scroll* sizes, getBoundingClientRect, getClientRects and
// window.getComputedStyle.
#include <string>

#include <JavaScriptCore/JavaScript.h>

namespace platform::web::geometry {

// The getter of every geometry property of elements (by its name).
JSValueRef property(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc);
JSValueRef boundingClientRect(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, size_t argc,
                              const JSValueRef argv[], JSValueRef* exc);
JSValueRef clientRects(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, size_t argc, const JSValueRef argv[],
                       JSValueRef* exc);
// N.computedStyle(element): a read-only style declaration of computed values.
JSValueRef computedStyle(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, size_t argc,
                         const JSValueRef argv[], JSValueRef* exc);

// CSS name of a style property written in script ("backgroundColor" -> "background-color").
std::string cssPropertyName(const std::string& scriptName);

}  // namespace platform::web::geometry

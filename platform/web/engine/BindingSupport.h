/*
 * Takes the steps that binding callbacks have in common: finding the page node behind the script
 * object, converting arguments, reporting errors and building results. The macros at the end
 * declare the callbacks and fix the parameter names that the bodies rely on. A callback builds a
 * Self and tests it, reads its arguments, and returns a value made for the same JSContextRef.
 * Errors travel through the exception pointer, so a callback still has to return by itself after
 * one.
 */
#pragma once
// What the native bindings of page objects share: the node behind a script
// object, argument conversion, DOM exceptions, and the shapes of the
// JavaScriptCore callbacks (JS_GETTER, JS_SETTER, JS_FUNCTION). Included only
// by the binding sources of the engine.
#include <functional>
#include <string>
#include <vector>

#include <JavaScriptCore/JavaScript.h>

#include "platform/foundation/Text.h"
#include "platform/web/dom/Node.h"
#include "platform/web/engine/JSText.h"
#include "platform/web/engine/NodeRef.h"
#include "platform/web/engine/ScriptContext.h"

namespace platform::web {

struct BindingSupport {
  using JSStr = js::JSStr;
  // Both cx and node stay null when the object carries no NodeRef, or when the NodeRef's owner is
  // gone or torn down, so test a Self before using either. ctx is set in any case, which lets
  // undef(ctx) work for an empty Self.
  struct Self {
    ScriptContext* cx = nullptr;
    dom::NodePtr node;
    JSContextRef ctx;
    Self(JSContextRef c, JSObjectRef obj) : ctx(c) {
      auto* ref = static_cast<NodeRef*>(JSObjectGetPrivate(obj));
      if (ref && ref->owner() && !ref->owner()->tornDown()) {
        cx = ref->owner();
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
  // Converts as JavaScript's String() does: a missing argument reads as "undefined" and null as
  // "null". A toString() that throws gives an empty string, with the exception left in exc.
  static std::string arg(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], std::size_t i,
                         JSValueRef* exc) {
    if (i >= argc || JSValueIsUndefined(ctx, argv[i])) return "undefined";
    if (JSValueIsNull(ctx, argv[i])) return "null";
    JSStringRef s = JSValueToStringCopy(ctx, argv[i], exc);
    if (!s) return "";
    std::string out = js::fromJSString(s);
    // JSValueToStringCopy passes ownership to the caller, so the string is released once its text
    // is copied out.
    JSStringRelease(s);
    return out;
  }
  // Null counts as absent here: with the default fallback a null argument gives "", where arg()
  // gives "null".
  static std::string argOr(JSContextRef ctx, std::size_t argc, const JSValueRef argv[], std::size_t i,
                           JSValueRef* exc, const std::string& fallback = "") {
    if (i >= argc || JSValueIsUndefined(ctx, argv[i]) || JSValueIsNull(ctx, argv[i])) return fallback;
    return arg(ctx, argc, argv, i, exc);
  }
  static std::string valueText(JSContextRef ctx, JSValueRef v, JSValueRef* exc) { return js::valueText(ctx, v, exc); }
  static void throwError(JSContextRef ctx, JSValueRef* exc, const std::string& name, const std::string& message) {
    if (!exc) return;
    JSValueRef msg = str(ctx, message);
    JSObjectRef err = JSObjectMakeError(ctx, 1, &msg, nullptr);
    // JSObjectMakeError takes only the message, so the DOM name is set on the finished Error
    // object.
    JSStr n("name");
    JSObjectSetProperty(ctx, err, n, str(ctx, name), kJSPropertyAttributeNone, nullptr);
    *exc = err;
  }
  // Returns true when it threw, which tells the caller to stop; DomError::None leaves exc
  // untouched.
  static bool throwDom(JSContextRef ctx, JSValueRef* exc, dom::DomError e) {
    if (e == dom::DomError::None) return false;
    throwError(ctx, exc, dom::domErrorName(e),
               e == dom::DomError::NotFound ? "The node was not found." : "The operation would yield an incorrect node tree.");
    return true;
  }
  static dom::NodePtr nodeArg(ScriptContext* cx, std::size_t argc, const JSValueRef argv[], std::size_t i) {
    return i < argc ? cx->unwrap(argv[i]) : nullptr;
  }
  static std::string propName(JSStringRef name) { return js::fromJSString(name); }
  static std::string lower(std::string s) { return text::toLowerAscii(s); }
  static std::string upper(std::string s) { return text::toUpperAscii(s); }
  // The elements below `scope` (not itself) that match, in document order.
  static std::vector<dom::NodePtr> collect(dom::Node& scope, const std::function<bool(const dom::Node&)>& match) {
    // A snapshot: later changes of the tree neither add entries nor remove them.
    std::vector<dom::NodePtr> out;
    scope.forEach([&](dom::Node& n) {
      if (&n != &scope && n.isElement() && match(n)) out.push_back(n.shared_from_this());
      return true;
    });
    return out;
  }
  static void addFunction(JSContextRef ctx, JSObjectRef on, const char* name, JSObjectCallAsFunctionCallback fn) {
    JSStr n(name);
    JSObjectRef f = JSObjectMakeFunctionWithCallback(ctx, n, fn);
    JSObjectSetProperty(ctx, on, n, f, kJSPropertyAttributeDontEnum, nullptr);
  }
};

}  // namespace platform::web

#define JS_GETTER(fn) static JSValueRef fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc)
// Returning true tells JavaScriptCore that the assignment has been dealt with.
#define JS_SETTER(fn) static bool fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc)
#define JS_FUNCTION(fn)                                                                                      \
  static JSValueRef fn(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, std::size_t argc,       \
                       const JSValueRef argv[], JSValueRef* exc)
// Declares s in the calling body and may return from it, so it must stand as a statement of its
// own before s is used.
#define JS_SELF_OR_UNDEFINED \
  Self s(ctx, obj);       \
  if (!s) return undef(ctx)
#define JS_UNUSED_GETTER_ARGS \
  (void)name;              \
  (void)exc
#define JS_UNUSED_FUNCTION_ARGS \
  (void)function;            \
  (void)argc;                \
  (void)argv;                \
  (void)exc

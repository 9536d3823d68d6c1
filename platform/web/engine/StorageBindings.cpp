/*
 * Puts two JavaScriptCore objects over the page's storage, combining a fixed table of members with
 * callbacks that treat other property names as stored items. Methods and named access alike find
 * their area through areaOf, which works from the object's private StorageRef and the context's
 * present origin, so no area is held between calls. Reads by name first pass isItemName, and both
 * ways of writing end in store. installStorage creates the private data and finalize frees it.
 */
#include "platform/web/engine/StorageBindings.h"

#include <cmath>

#include "platform/web/engine/BindingSupport.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/storage/StorageArea.h"

namespace platform::web {
namespace {

// Private data of one Storage object. The context is held weakly, so a script object that outlives
// the page does not keep it alive.
struct StorageRef {
  std::weak_ptr<ScriptContext> context;
  bool session = false;
};

// Must list the same names as the tables in jsClass. The named-property callbacks use it to leave
// members alone; a method missing here could be taken for an item.
const char* const kMembers[] = {"getItem", "setItem", "removeItem", "clear", "key", "length"};

bool isMember(const std::string& name) {
  for (const char* m : kMembers)
    if (name == m) return true;
  return false;
}

struct StorageBindings : BindingSupport {
  // The area the object stands for now; null (with a SecurityError) when the page has none.
  static std::shared_ptr<StorageArea> areaOf(JSContextRef ctx, JSObjectRef obj, JSValueRef* exc) {
    auto* ref = static_cast<StorageRef*>(JSObjectGetPrivate(obj));
    auto cx = ref ? ref->context.lock() : nullptr;
    std::shared_ptr<StorageArea> area;
    // A context that is gone, torn down or without a document leaves the area null, as does a
    // session request without a host. These cases all end in the one SecurityError below.
    if (cx && !cx->tornDown() && cx->document()) {
      std::string origin = cx->origin();
      if (!ref->session) area = StorageArea::local(origin);
      else if (ScriptHost* host = cx->host()) area = host->sessionStorage(origin);
    }
    if (!area) throwError(ctx, exc, "SecurityError", "The page has no storage.");
    return area;
  }
  static bool store(JSContextRef ctx, StorageArea& area, const std::string& key, const std::string& value,
                    JSValueRef* exc) {
    if (area.setItem(key, value)) return true;
    throwError(ctx, exc, "QuotaExceededError", "The quota of the page's storage has been exceeded.");
    // Scripts may test the numeric code instead of the name, so the error also carries 22,
    // DOMException's code for an exceeded quota.
    if (exc && *exc && JSValueIsObject(ctx, *exc)) {
      JSStr code("code");
      JSObjectSetProperty(ctx, JSValueToObject(ctx, *exc, nullptr), code, JSValueMakeNumber(ctx, 22),
                          kJSPropertyAttributeNone, nullptr);
    }
    return false;
  }
  // A name the page reads as an item: not a member, not on the prototype chain.
  static bool isItemName(JSContextRef ctx, JSObjectRef obj, JSStringRef name, const std::string& key) {
    if (isMember(key)) return false;
    JSValueRef proto = JSObjectGetPrototype(ctx, obj);
    // An item called "toString" can be stored and read with getItem, but localStorage.toString
    // still finds the inherited function.
    return !(JSValueIsObject(ctx, proto) && JSObjectHasProperty(ctx, JSValueToObject(ctx, proto, nullptr), name));
  }

  JS_FUNCTION(getItem) {
    (void)function;
    auto area = areaOf(ctx, obj, exc);
    if (!area) return undef(ctx);
    auto v = area->getItem(arg(ctx, argc, argv, 0, exc));
    // A missing key gives null here, while a named read of it returns nullptr from getProperty and
    // so ends as undefined.
    return v ? str(ctx, *v) : JSValueMakeNull(ctx);
  }
  JS_FUNCTION(setItem) {
    (void)function;
    auto area = areaOf(ctx, obj, exc);
    if (!area) return undef(ctx);
    if (argc < 2) {
      throwError(ctx, exc, "TypeError", "setItem needs a key and a value");
      return undef(ctx);
    }
    store(ctx, *area, arg(ctx, argc, argv, 0, exc), arg(ctx, argc, argv, 1, exc), exc);
    return undef(ctx);
  }
  JS_FUNCTION(removeItem) {
    (void)function;
    if (auto area = areaOf(ctx, obj, exc)) area->removeItem(arg(ctx, argc, argv, 0, exc));
    return undef(ctx);
  }
  JS_FUNCTION(clearItems) {
    JS_UNUSED_FUNCTION_ARGS;
    if (auto area = areaOf(ctx, obj, exc)) area->clear();
    return undef(ctx);
  }
  JS_FUNCTION(keyAt) {
    (void)function;
    auto area = areaOf(ctx, obj, exc);
    if (!area) return undef(ctx);
    double i = argc > 0 ? JSValueToNumber(ctx, argv[0], nullptr) : 0;
    // key("x") becomes NaN and gives null, as does key(-1); key(1.9) is cut to index 1, and key()
    // counts as index 0.
    auto k = std::isfinite(i) && i >= 0 ? area->key(static_cast<std::size_t>(i)) : std::nullopt;
    return k ? str(ctx, *k) : JSValueMakeNull(ctx);
  }
  JS_GETTER(lengthGet) {
    (void)name;
    auto area = areaOf(ctx, obj, exc);
    return JSValueMakeNumber(ctx, area ? static_cast<double>(area->length()) : 0);
  }

  static JSValueRef getProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    std::string key = propName(name);
    // Returning nullptr sets no value and lets JavaScriptCore go on to the static members and the
    // prototype chain.
    if (!isItemName(ctx, obj, name, key)) return nullptr;
    auto area = areaOf(ctx, obj, exc);
    auto v = area ? area->getItem(key) : std::nullopt;
    return v ? str(ctx, *v) : nullptr;
  }
  static bool hasProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name) {
    std::string key = propName(name);
    if (!isItemName(ctx, obj, name, key)) return false;
    // This callback has no exception slot, so a page without storage just reports that the
    // property is absent. An item holding empty text still counts as present.
    auto area = areaOf(ctx, obj, nullptr);
    return area && area->getItem(key).has_value();
  }
  static bool setProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc) {
    std::string key = propName(name);
    // True means handled: localStorage.length = 5 is swallowed and stores nothing. For the
    // methods, false passes the write on to their read-only entries.
    if (isMember(key)) return key == "length";  // read-only; the methods stay
    auto area = areaOf(ctx, obj, exc);
    if (area) store(ctx, *area, key, valueText(ctx, value, exc), exc);
    // True even when storing failed, since the error is already in exc and JavaScriptCore must not
    // put an ordinary property on the object instead.
    return true;
  }
  static bool deleteProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    std::string key = propName(name);
    if (isMember(key)) return false;
    auto area = areaOf(ctx, obj, exc);
    // Only a stored item is deleted here; for other names false leaves the deletion to
    // JavaScriptCore's default handling.
    if (!area || !area->getItem(key)) return false;
    area->removeItem(key);
    return true;
  }
  static void propertyNames(JSContextRef ctx, JSObjectRef obj, JSPropertyNameAccumulatorRef names) {
    auto area = areaOf(ctx, obj, nullptr);
    if (!area) return;
    for (const auto& k : area->keys()) {
      JSStr n(k);
      JSPropertyNameAccumulatorAddName(names, n);
    }
  }
  static void finalize(JSObjectRef obj) { delete static_cast<StorageRef*>(JSObjectGetPrivate(obj)); }

  static JSClassRef jsClass() {
    static JSClassRef c = [] {
      // DontEnum keeps the members out of for-in and Object.keys, to which propertyNames adds the
      // stored keys.
      constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete | kJSPropertyAttributeDontEnum;
      static JSStaticFunction functions[] = {{"getItem", getItem, ro},       {"setItem", setItem, ro},
                                             {"removeItem", removeItem, ro}, {"clear", clearItems, ro},
                                             {"key", keyAt, ro},             {nullptr, nullptr, 0}};
      static JSStaticValue values[] = {{"length", lengthGet, nullptr, ro}, {nullptr, nullptr, nullptr, 0}};
      JSClassDefinition def = kJSClassDefinitionEmpty;
      def.className = "Storage";
      def.staticFunctions = functions;
      def.staticValues = values;
      def.getProperty = getProperty;
      def.hasProperty = hasProperty;
      def.setProperty = setProperty;
      def.deleteProperty = deleteProperty;
      def.getPropertyNames = propertyNames;
      def.finalize = finalize;
      return JSClassCreate(&def);
    }();
    return c;
  }
};

}  // namespace

void installStorage(JSContextRef ctx, JSObjectRef global, const std::weak_ptr<ScriptContext>& context) {
  for (bool session : {false, true}) {
    // The object owns its StorageRef from here on; finalize deletes it when the object is
    // collected.
    JSObjectRef storage = JSObjectMake(ctx, StorageBindings::jsClass(), new StorageRef{context, session});
    js::JSStr name(session ? "sessionStorage" : "localStorage");
    JSObjectSetProperty(ctx, global, name, storage, kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete,
                        nullptr);
  }
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

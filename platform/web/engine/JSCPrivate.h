#pragma once
// Functions that JavaScriptCore exports and documents for embedders but does
// not declare in the public headers of this package: weak maps of objects
// (the node object cache), private properties (references only native code
// sees) and a synchronous full collection (tests and benchmarks).
#include <JavaScriptCore/JavaScript.h>

extern "C" {

typedef struct OpaqueJSWeakObjectMap* JSWeakObjectMapRef;
typedef void (*JSWeakMapDestroyedCallback)(JSWeakObjectMapRef map, void* data);

// A map from native keys to objects that does not keep its objects alive; it
// lives as long as the global object of `ctx`.
JS_EXPORT JSWeakObjectMapRef JSWeakObjectMapCreate(JSContextRef ctx, void* data, JSWeakMapDestroyedCallback destructor);
JS_EXPORT void JSWeakObjectMapSet(JSContextRef ctx, JSWeakObjectMapRef map, void* key, JSObjectRef object);
// The object, or null once it was collected (or was never set).
JS_EXPORT JSObjectRef JSWeakObjectMapGet(JSContextRef ctx, JSWeakObjectMapRef map, void* key);
JS_EXPORT void JSWeakObjectMapRemove(JSContextRef ctx, JSWeakObjectMapRef map, void* key);

// A property script cannot see; it keeps its value alive like any property.
JS_EXPORT bool JSObjectSetPrivateProperty(JSContextRef ctx, JSObjectRef object, JSStringRef propertyName,
                                          JSValueRef value);

// Collects every unreachable object now and runs their finalizers.
JS_EXPORT void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);
}

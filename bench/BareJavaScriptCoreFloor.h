#pragma once
// The floor of the page-to-native benchmarks: a bare JavaScriptCore context
// with a global native function "nativeCall" that calls the page function
// handed as its second argument with its first, and a script that the
// benchmark evaluates once per iteration.
#include <benchmark/benchmark.h>

#include <JavaScriptCore/JavaScript.h>

#include "platform/web/webkit/WebKitRuntime.h"

namespace bench {

inline JSValueRef bareNativeCall(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argc, const JSValueRef argv[],
                                 JSValueRef*) {
  if (argc >= 2 && JSValueIsObject(ctx, argv[1])) {
    JSObjectRef fn = JSValueToObject(ctx, argv[1], nullptr);
    JSObjectCallAsFunction(ctx, fn, nullptr, 1, argv, nullptr);
  }
  return JSValueMakeUndefined(ctx);
}

// Evaluates `setup` once, then `call` in every iteration.
inline void runBareJavaScriptCoreFloor(benchmark::State& state, const char* setup, const char* call) {
  // The web engine starts first: JavaScriptCore started bare before it leaves
  // the engine unable to show the pages of the benchmarks that follow.
  platform::web::WebKitRuntime::shared();
  JSGlobalContextRef ctx = JSGlobalContextCreate(nullptr);
  JSObjectRef global = JSContextGetGlobalObject(ctx);
  JSStringRef name = JSStringCreateWithUTF8CString("nativeCall");
  JSObjectSetProperty(ctx, global, name, JSObjectMakeFunctionWithCallback(ctx, name, bareNativeCall),
                      kJSPropertyAttributeNone, nullptr);
  JSStringRelease(name);
  JSStringRef setupText = JSStringCreateWithUTF8CString(setup);
  JSEvaluateScript(ctx, setupText, nullptr, nullptr, 0, nullptr);
  JSStringRelease(setupText);
  JSStringRef callText = JSStringCreateWithUTF8CString(call);
  for (auto _ : state) {
    JSValueRef result = JSEvaluateScript(ctx, callText, nullptr, nullptr, 0, nullptr);
    benchmark::DoNotOptimize(result);
  }
  JSStringRelease(callText);
  JSGlobalContextRelease(ctx);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace bench

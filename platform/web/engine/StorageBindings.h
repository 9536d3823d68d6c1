#pragma once
// window.localStorage and window.sessionStorage: Storage objects whose
// methods and named properties read and change the area of the page's
// origin (the page's current address decides it at each access).
#include <memory>

#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

class ScriptContext;

void installStorage(JSContextRef ctx, JSObjectRef global, const std::weak_ptr<ScriptContext>& context);

}  // namespace platform::web

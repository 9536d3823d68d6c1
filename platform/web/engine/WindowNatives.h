#pragma once
// The native helpers that the prelude's window objects call (location,
// history, navigator, console, dialogs, storage, XMLHttpRequest) and the
// window's timer functions.
#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

// Puts the timer functions on `global` and the helpers on `natives` (the
// object the prelude receives as N).
void installWindowNatives(JSContextRef ctx, JSObjectRef global, JSObjectRef natives);

}  // namespace platform::web

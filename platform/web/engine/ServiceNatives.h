#pragma once
// The native helpers of the page's services that the prelude builds on: the
// run loop's clock and the wall clock (performance.now, Date, animation
// frames), random values from the platform's CSPRNG (crypto), URL parsing on
// platform::Url (URL), synchronous requests (XMLHttpRequest with async
// false) and page error reports (logged without the source's query).
#include <JavaScriptCore/JavaScript.h>

#include "platform/web/engine/ScriptContext.h"

namespace platform::web {

void installServiceNatives(JSContextRef ctx, JSObjectRef natives);
// The request a page's (method, url, headers, body, timeoutMs) arguments describe.
ScriptFetch fetchArguments(JSContextRef ctx, const JSValueRef argv[], JSValueRef* exc);

}  // namespace platform::web

#pragma once
// The JavaScript half of the page environment (see Prelude.cpp).
namespace platform::web {

// A function expression of (native helpers, global object) returning the hooks.
const char* preludeSource();
// A function expression of (native helpers, global object, hooks), run after the prelude (PreludeServices.cpp).
const char* servicesPreludeSource();

}  // namespace platform::web

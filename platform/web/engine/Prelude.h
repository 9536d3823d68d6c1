#pragma once
// The JavaScript half of the page environment (see Prelude.cpp).
namespace platform::web {

// A function expression of (native helpers, global object) returning the hooks.
const char* preludeSource();

}  // namespace platform::web

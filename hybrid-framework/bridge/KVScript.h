#pragma once
// The result scripts the bridge evaluates in a page.
#include <optional>
#include <string>

namespace kv_script {

// The page functions the answer scripts call.
inline constexpr const char* kActionCallback = "adapter.callback";
inline constexpr const char* kServiceCallback = "Tessarin._callback";

// The contents of a single-quoted JavaScript string literal holding `text`:
// backslash, single quote, line feed, carriage return, U+2028 and U+2029 escaped.
std::string escapeForSingleQuotes(const std::string& text);

// The answer script of a command: the action form
// "javascript:adapter.callback('<id>',<flag>, '<result>')" (flag 1 for status 0)
// or the service form "javascript:Tessarin._callback('<id>', <status>, '<result>')",
// with null in place of a missing result.
std::string resultScript(bool isAction, const std::string& callbackID, const std::optional<std::string>& result,
                         int status);

}  // namespace kv_script

#pragma once
// Declared CSS values as a style declaration gives them back to scripts:
// numbers in their shortest form (".5" -> "0.5", "10.0px" -> "10px"),
// hexadecimal colours as rgb()/rgba(), one space after each comma, white
// space collapsed, a lone keyword in lower case. Strings and url() stay as
// written.
#include <string>
#include <utility>
#include <vector>

namespace platform::web::css {

using Declarations = std::vector<std::pair<std::string, std::string>>;

std::string declaredValue(const std::string& property, const std::string& value);

// A transition that a change of declarations starts: a changed property
// that the new declarations' transition (its longhands or the shorthand)
// names with a duration; it ends after its delay and duration.
struct StartedTransition {
  std::string property;
  double delayMs = 0;
  double durationMs = 0;
};
std::vector<StartedTransition> startedTransitions(const Declarations& before, const Declarations& after);

}  // namespace platform::web::css

#pragma once
// How the page commands read the values of a parameter object: whether a key
// is there, whether its value is the empty text, and the text form in which
// a value is handed on ("%@": texts as they are, numbers in their shortest
// form, booleans "1" and "0"; "" when the key is missing).
#include <string>

#include "platform/foundation/Types.h"

namespace vmr::commands {

// The key is there with a value other than null.
bool exists(const platform::Json& object, const std::string& key);
// The key holds the empty text.
bool isEmptyText(const platform::Json& object, const std::string& key);
// The value's text form; "" for a missing key or null.
std::string textOf(const platform::Json& object, const std::string& key);
// The value when it is a non-empty text, else "".
std::string nonEmptyText(const platform::Json& object, const std::string& key);

}  // namespace vmr::commands

#pragma once
// The properties and functions of the document class (DocumentBindings.cpp),
// for the node classes of DomBindings.h.
#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

const JSStaticValue* documentStaticValues();
const JSStaticFunction* documentStaticFunctions();

}  // namespace platform::web

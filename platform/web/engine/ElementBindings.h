#pragma once
// The properties and functions of the element class (ElementBindings.cpp)
// and the named and indexed properties of the form class, for the node
// classes of DomBindings.h.
#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

const JSStaticValue* elementStaticValues();
const JSStaticFunction* elementStaticFunctions();
// A form's controls by index, id or name, before any other property.
JSValueRef formGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc);

}  // namespace platform::web

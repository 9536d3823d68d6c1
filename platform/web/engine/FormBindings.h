#pragma once
// The form control properties of elements (FormBindings.cpp), as callbacks
// of the element class's static values, and N.resetForm(form) of the prelude.
#include <string>

#include <JavaScriptCore/JavaScript.h>

#include "platform/web/dom/Node.h"

namespace platform::web::forms {

// A control's type as its `type` property gives it ("text" for an input without one).
std::string controlType(const dom::Node& element);
// A control's value as its `value` property gives it.
std::string controlValue(dom::Node& element);

#define FORMS_GETTER(fn) JSValueRef fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc)
#define FORMS_SETTER(fn) bool fn(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc)
FORMS_GETTER(valueGet);
FORMS_SETTER(valueSet);
FORMS_GETTER(defaultValueGet);
FORMS_SETTER(defaultValueSet);
FORMS_GETTER(checkedGet);
FORMS_SETTER(checkedSet);
FORMS_GETTER(selectedGet);
FORMS_SETTER(selectedSet);
FORMS_GETTER(typeGet);
FORMS_GETTER(selectedIndexGet);
FORMS_SETTER(selectedIndexSet);
FORMS_GETTER(lengthGet);
FORMS_GETTER(optionIndexGet);
FORMS_GETTER(optionTextGet);
FORMS_GETTER(labelGet);
FORMS_GETTER(formGet);
#undef FORMS_GETTER
#undef FORMS_SETTER
JSValueRef resetForm(JSContextRef ctx, JSObjectRef function, JSObjectRef obj, size_t argc, const JSValueRef argv[],
                     JSValueRef* exc);

}  // namespace platform::web::forms

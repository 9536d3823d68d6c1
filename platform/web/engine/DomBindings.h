#pragma once
// The JavaScript classes of document nodes: Node, and below it HTMLElement
// (with HTMLFormElement, whose named and indexed properties are its
// controls), HTMLDocument and Text (comments too). Their prototypes written in script
// (the prelude) are set on each object as it is made.
#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

struct DomClasses {
  JSClassRef node, element, form, document, text;
};
const DomClasses& domClasses();

// Node's textContent, which is also the element's innerText and the setter of an option's text.
JSValueRef nodeTextContentGet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc);
bool nodeTextContentSet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef value, JSValueRef* exc);

// The class of CSSStyleDeclaration objects (an element's inline style).
JSClassRef styleDeclarationClass();

}  // namespace platform::web

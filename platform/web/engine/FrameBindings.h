#pragma once
// Frames for page scripts: a frame element's contentWindow and
// contentDocument, and a frame page's parent, top and frameElement. A frame
// of another origin is reached only as an empty object (its contentDocument
// is null); so is a page around a frame of another origin.
#include <JavaScriptCore/JavaScript.h>

namespace platform::web {

class ScriptContext;

namespace frames {

JSValueRef contentWindowGet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc);
JSValueRef contentDocumentGet(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc);
// Sets window.parent, top and frameElement of a frame page's new context.
void installParentWindow(ScriptContext& frame, ScriptContext& parent);

}  // namespace frames
}  // namespace platform::web

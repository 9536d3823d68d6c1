/*
 * Hands page scripts the window and document behind a frame element, and gives a frame's script
 * its way back up to the page around it. Both getters go through frameOf, which yields a context
 * only for a frame that is still running, and compare origins on each read before giving out
 * anything real. installParentWindow works in the other direction: it writes properties onto the
 * global object of one frame context, so a new context needs its own call.
 */
#include "platform/web/engine/FrameBindings.h"

#include "platform/web/engine/BindingSupport.h"

namespace platform::web::frames {
namespace {

using B = BindingSupport;

// What a page reaches of a window of another origin: an object with nothing on it.
JSObjectRef opaqueWindow(JSContextRef ctx) {
  JSObjectRef o = JSObjectMake(ctx, nullptr, nullptr);
  // Without a prototype even toString and constructor are absent, so nothing of the other origin
  // can be reached through it.
  JSObjectSetPrototype(ctx, o, JSValueMakeNull(ctx));
  return o;
}

// The frame element's page context, made on first use; null for other elements.
ScriptContext* frameOf(const B::Self& s) {
  if (!s.node->hasTag("iframe") && !s.node->hasTag("frame")) return nullptr;
  ScriptHost* host = s.cx->host();
  ScriptContext* frame = host ? host->frameContext(s.node) : nullptr;
  // A frame whose context is missing or torn down counts as no frame, so the getters answer null
  // for it.
  return frame && frame->context() && !frame->tornDown() ? frame : nullptr;
}

}  // namespace

JSValueRef contentWindowGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return JSValueMakeNull(ctx);
  ScriptContext* frame = frameOf(s);
  if (!frame) return JSValueMakeNull(ctx);
  if (frame->origin() != s.cx->origin()) return opaqueWindow(ctx);
  return JSContextGetGlobalObject(frame->context());
}

JSValueRef contentDocumentGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return JSValueMakeNull(ctx);
  ScriptContext* frame = frameOf(s);
  if (!frame || frame->origin() != s.cx->origin() || !frame->document()) return JSValueMakeNull(ctx);
  return frame->wrap(frame->document()->root());
}

void installParentWindow(ScriptContext& frame, ScriptContext& parent) {
  JSGlobalContextRef ctx = frame.context();
  if (!ctx || !parent.context() || parent.tornDown()) return;
  JSObjectRef global = JSContextGetGlobalObject(ctx);
  JSObjectRef parentGlobal = JSContextGetGlobalObject(parent.context());
  const bool same = frame.origin() == parent.origin();
  // Taking the parent's own top carries the outermost window down through nested frames: with A
  // around B around C, all of one origin, C gets B's top, which is A. The parent's top must
  // therefore be set before its frames are installed.
  JSValueRef top = nullptr;
  if (same) {
    B::JSStr topKey("top");
    top = JSObjectGetProperty(parent.context(), parentGlobal, topKey, nullptr);
  }
  auto set = [&](const char* key, JSValueRef value) {
    B::JSStr k(key);
    JSObjectSetProperty(ctx, global, k, value, kJSPropertyAttributeNone, nullptr);
  };
  set("parent", same ? JSValueRef(parentGlobal) : JSValueRef(opaqueWindow(ctx)));
  set("top", same && top && JSValueIsObject(ctx, top) ? top : JSValueRef(opaqueWindow(ctx)));
  ScriptHost* host = frame.host();
  dom::NodePtr element = host ? host->frameElement() : nullptr;
  set("frameElement", same && element ? parent.wrap(element) : JSValueMakeNull(ctx));
}

}  // namespace platform::web::frames

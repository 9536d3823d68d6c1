/*
 * Answers geometry and computed style reads by asking the owning page's layout at the moment of
 * the read. Each callback resolves the script object to its node and context, then turns the
 * layout's boxes or values into JavaScript values. Rectangles are plain snapshots, while a
 * computed style object keeps no values and asks the layout again for each property. An element
 * without a box reads as zero sizes and an empty rectangle.
 */
#include "platform/web/engine/GeometryBindings.h"

#include <cctype>

#include "platform/web/engine/BindingSupport.h"
#include "platform/web/layout/PageLayout.h"

namespace platform::web::geometry {
namespace {

using B = BindingSupport;

// Right and bottom are derived from the origin and size: x 10 and width 100 give right 110. The
// object has no link to the layout, so later changes do not show in it.
JSObjectRef rectObject(JSContextRef ctx, const ui::Rect& r) {
  JSObjectRef o = JSObjectMake(ctx, nullptr, nullptr);
  auto set = [&](const char* k, double v) {
    js::JSStr key(k);
    JSObjectSetProperty(ctx, o, key, JSValueMakeNumber(ctx, v), kJSPropertyAttributeNone, nullptr);
  };
  set("top", r.y());
  set("left", r.x());
  set("right", r.x() + r.width());
  set("bottom", r.y() + r.height());
  set("width", r.width());
  set("height", r.height());
  set("x", r.x());
  set("y", r.y());
  return o;
}

// Without a host the viewport is taken as 375 by 667, so sizes stay usable in a context that has
// no view.
ui::Size viewportOf(ScriptContext& cx) {
  auto* host = cx.host();
  auto size = host ? host->viewportSize() : std::pair<double, double>{375, 667};
  return {size.first, size.second};
}

// The computed values of one element.
struct Computed {
  static JSValueRef getProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef*) {
    B::Self s(ctx, obj);
    if (!s) return nullptr;
    std::string prop = B::propName(name);
    // Returning nullptr lets JavaScriptCore go on to the class's static functions and the
    // prototype chain. Were these names answered here, getPropertyValue would be read as a CSS
    // property and no longer be callable.
    if (prop == "getPropertyValue" || prop == "length" || prop == "toString" || prop == "valueOf" ||
        prop == "constructor" || prop == "__proto__" || prop == "item" || prop == "cssText")
      return nullptr;
    // CSS names start with a letter or a hyphen, so a name such as "0" is left to the ordinary
    // lookup.
    if (prop.empty() || !(std::isalpha(static_cast<unsigned char>(prop[0])) || prop[0] == '-')) return nullptr;
    return B::str(ctx, s.cx->layout().computedValue(*s.node, cssPropertyName(prop)));
  }
  // Returning true reports the write as handled, so an assignment is dropped without an exception
  // and the style stays read-only.
  static bool setProperty(JSContextRef, JSObjectRef, JSStringRef, JSValueRef, JSValueRef*) { return true; }
  static JSValueRef getPropertyValue(JSContextRef ctx, JSObjectRef, JSObjectRef obj, size_t argc,
                                     const JSValueRef argv[], JSValueRef* exc) {
    B::Self s(ctx, obj);
    if (!s) return B::undef(ctx);
    // The argument is already a CSS name, so it is only lowercased. cssPropertyName would turn
    // "Color" into "-color".
    return B::str(ctx, s.cx->layout().computedValue(*s.node, B::lower(B::arg(ctx, argc, argv, 0, exc))));
  }
  static JSClassRef jsClass() {
    static JSClassRef c = [] {
      static JSStaticFunction functions[] = {
          {"getPropertyValue", getPropertyValue, kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete},
          {nullptr, nullptr, 0}};
      JSClassDefinition def = kJSClassDefinitionEmpty;
      def.className = "CSSStyleDeclaration";
      def.staticFunctions = functions;
      def.getProperty = getProperty;
      def.setProperty = setProperty;
      def.finalize = finalizeNodeObject;
      return JSClassCreate(&def);
    }();
    return c;
  }
};

}  // namespace

std::string cssPropertyName(const std::string& prop) {
  // Script uses these two names because float is a reserved word.
  if (prop == "cssFloat" || prop == "styleFloat") return "float";
  std::string out;
  for (char c : prop) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      out += '-';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  // Vendor prefixes arrive in two spellings. "WebkitTransform" gets its leading hyphen from the
  // capital, while "webkitTransform" becomes "webkit-transform" above and gets the hyphen here;
  // both end as "-webkit-transform".
  if (out.rfind("webkit-", 0) == 0 || out.rfind("moz-", 0) == 0 || out.rfind("ms-", 0) == 0) out = "-" + out;
  return out;
}

JSValueRef property(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  std::string p = B::propName(name);
  PageLayout& layout = s.cx->layout();
  const dom::Node& n = *s.node;
  // The root and the body have no offset parent, nor has a fixed element.
  if (p == "offsetParent") {
    if (n.hasTag("html") || n.hasTag("body") || layout.computedValue(n, "position") == "fixed")
      return JSValueMakeNull(ctx);
    return s.cx->wrap(layout.offsetParent(n));
  }
  bool isRoot = n.hasTag("html");
  if (p == "clientWidth" || p == "clientHeight") {
    // The root element reports the viewport instead of its own box, which can be taller or shorter
    // than what is visible.
    if (isRoot) {
      ui::Size v = viewportOf(*s.cx);
      return JSValueMakeNumber(ctx, p == "clientWidth" ? v.width : v.height);
    }
    auto box = layout.borderBox(n);
    // Inline elements and elements without a box have no client area, so they give 0 before the
    // padding box is asked for.
    if (!box || layout.computedValue(n, "display") == "inline") return JSValueMakeNumber(ctx, 0);
    ui::Rect pad = layout.paddingBox(n);
    return JSValueMakeNumber(ctx, p == "clientWidth" ? pad.width() : pad.height());
  }
  if (p == "scrollWidth" || p == "scrollHeight") {
    if (isRoot || n.hasTag("body")) {
      ui::Size v = viewportOf(*s.cx), c = layout.contentSize();
      // The page is at least as large as its viewport: with a viewport 375 wide, content 500 wide
      // gives 500 and content 300 wide gives 375.
      return JSValueMakeNumber(ctx, p == "scrollWidth" ? std::max(v.width, c.width) : std::max(v.height, c.height));
    }
    ui::Rect pad = layout.paddingBox(n);
    return JSValueMakeNumber(ctx, p == "scrollWidth" ? pad.width() : pad.height());
  }
  if (p == "clientTop" || p == "clientLeft") {
    ui::EdgeInsets b = layout.borders(n);
    return JSValueMakeNumber(ctx, p == "clientTop" ? b.top : b.left);
  }
  auto box = layout.borderBox(n);
  if (!box) return JSValueMakeNumber(ctx, 0);
  if (p == "offsetWidth") return JSValueMakeNumber(ctx, box->width());
  if (p == "offsetHeight") return JSValueMakeNumber(ctx, box->height());
  if (p == "offsetTop" || p == "offsetLeft") {
    // Offsets count from the inside of the offset parent's border. A box at y 120 in a parent
    // whose padding box starts at y 100 has offsetTop 20. With the body or no element as offset
    // parent the origin stays 0,0, so the box's own position is returned.
    ui::Point origin;
    if (auto parent = layout.offsetParent(n); parent && !parent->hasTag("body")) {
      ui::Rect pad = layout.paddingBox(*parent);
      origin = pad.origin;
    }
    return JSValueMakeNumber(ctx, p == "offsetTop" ? box->y() - origin.y : box->x() - origin.x);
  }
  return B::undef(ctx);
}

JSValueRef boundingClientRect(JSContextRef ctx, JSObjectRef, JSObjectRef obj, size_t, const JSValueRef[], JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  auto box = s.cx->layout().borderBox(*s.node);
  // An element without a box gives a rectangle of zeros, so scripts can read its fields without
  // testing for null.
  return rectObject(ctx, box ? *box : ui::Rect());
}

// Builds an ordinary array, one rectangle for each that the layout reports. It is empty when there
// are none and does not follow later layouts.
JSValueRef clientRects(JSContextRef ctx, JSObjectRef, JSObjectRef obj, size_t, const JSValueRef[], JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  std::vector<JSValueRef> items;
  for (const auto& r : s.cx->layout().clientRects(*s.node)) items.push_back(rectObject(ctx, r));
  return JSObjectMakeArray(ctx, items.size(), items.data(), nullptr);
}

JSValueRef computedStyle(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argc, const JSValueRef argv[], JSValueRef* exc) {
  // The element's own page lays it out (a frame's element read through the page's window too).
  auto* cx = argc > 0 ? ScriptContext::ownerOf(ctx, argv[0]) : nullptr;
  dom::NodePtr node = cx ? cx->unwrap(argv[0]) : nullptr;
  // A missing argument, a value that is no node and a node that is not an element all end in the
  // same TypeError, thrown in the caller's context.
  if (!node || !node->isElement()) {
    B::throwError(ctx, exc, "TypeError", "getComputedStyle needs an element");
    return B::undef(ctx);
  }
  return cx->computedStyleObject(node, Computed::jsClass());
}

}  // namespace platform::web::geometry

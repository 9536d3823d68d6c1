// Elements for page scripts: tag and local names, attributes and the
// properties that reflect them, markup (innerHTML, outerHTML), element
// children and siblings, style, click, a form's controls and a select's
// options, and the queries shared with documents (QueryBindings.h).
#include "platform/web/engine/ElementBindings.h"

#include <cctype>

#include "platform/foundation/Text.h"
#include "platform/web/dom/HtmlParser.h"
#include "platform/web/engine/DomBindings.h"
#include "platform/web/engine/FormBindings.h"
#include "platform/web/engine/FrameBindings.h"
#include "platform/web/engine/GeometryBindings.h"
#include "platform/web/engine/QueryBindings.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {

// Supplies the property and function tables of the one class that all elements share, whatever
// their tag. JavaScriptCore passes the property name to each callback, so a few generic getters
// and setters serve many entries by turning that name into an attribute name. Control values,
// geometry and frames are passed to their own namespaces, and the selector queries come from the
// QueryBindings base. Because every element sees every property, callbacks meant for certain tags
// test the tag themselves. The struct keeps no state: results are read from the node at each call.
struct ElementBindings : QueryBindings {
  JS_GETTER(tagName) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // Objects of other node kinds can reach this getter, for example through a prototype chain,
    // and they have no tag.
    if (!s.node->isElement()) return undef(ctx);
    return str(ctx, upper(s.node->localName()));
  }
  JS_GETTER(localName) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    if (!s.node->isElement()) return JSValueMakeNull(ctx);
    return str(ctx, s.node->localName());
  }
  // Maps a script property to its attribute. The listed names differ from their attributes by more
  // than case, or name a default: htmlFor gives for, defaultChecked gives checked. Anything else
  // is just put in lower case. A new reflected property with an irregular name needs a line here
  // besides its table entry.
  static std::string reflectedAttribute(const std::string& prop) {
    if (prop == "className") return "class";
    if (prop == "htmlFor") return "for";
    if (prop == "readOnly") return "readonly";
    if (prop == "defaultChecked") return "checked";
    if (prop == "defaultSelected") return "selected";
    return lower(prop);
  }
  JS_GETTER(reflectGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, s.node->attribute(reflectedAttribute(propName(name))));
  }
  // Also the setter of properties whose getters do more than read the attribute, such as href,
  // type and label: what is written is the plain text, and the interpretation happens on reading.
  JS_SETTER(reflectSet) {
    Self s(ctx, obj);
    if (!s) return true;
    s.node->setAttribute(reflectedAttribute(propName(name)), valueText(ctx, value, exc));
    return true;
  }
  JS_GETTER(flagGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    // Only the presence of the attribute counts, so disabled="false" in the markup still reads as
    // true.
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(reflectedAttribute(propName(name))));
  }
  JS_SETTER(flagSet) {
    (void)exc;
    Self s(ctx, obj);
    if (!s) return true;
    std::string attr = reflectedAttribute(propName(name));
    if (JSValueToBoolean(ctx, value)) {
      // An attribute that is already there keeps its value, so setting true on checked="checked"
      // changes nothing in the markup.
      if (!s.node->hasAttribute(attr)) s.node->setAttribute(attr, "");
    } else {
      s.node->removeAttribute(attr);
    }
    return true;
  }
  JS_GETTER(urlGet) {
    (void)exc;
    JS_SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(lower(propName(name)));
    // A missing attribute gives an empty string at once. Resolving an empty reference would give
    // the address of the base document instead.
    if (!v) return str(ctx, "");
    auto doc = s.node->document();
    std::string resolved = url::resolve(doc ? doc->baseUrl() : "", *v);
    // Text that cannot be resolved is returned as written, so the page still sees what it has set.
    return str(ctx, resolved.empty() ? *v : resolved);
  }
  JS_GETTER(innerHTMLGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeChildren(*s.node));
  }
  JS_SETTER(innerHTMLSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto doc = s.node->document();
    if (!doc) return true;
    std::string html = valueText(ctx, value, exc);
    // The element's own name is the parsing context, since the same markup parses differently by
    // place: table rows are kept inside a tbody but dropped inside a div. Nodes that are no
    // elements use div as a neutral context.
    auto nodes = dom::parseFragment(doc, html, s.node->isElement() ? s.node->localName() : "div");
    // The parsed nodes are gathered in a fragment so that one call replaces all the old children
    // with the new ones.
    auto frag = doc->createFragment();
    for (auto& n : nodes) frag->appendChild(n);
    s.node->replaceAllChildren(frag);
    return true;
  }
  JS_GETTER(outerHTMLGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return str(ctx, dom::serializeNode(*s.node));
  }
  JS_SETTER(outerHTMLSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto parent = s.node->parent();
    auto doc = s.node->document();
    // Without a parent there is no place to put the replacement, so the assignment has no effect.
    if (!parent || !doc) return true;
    // The new nodes become children of the parent, so its name, not this element's, sets the
    // parsing context.
    auto nodes = dom::parseFragment(doc, valueText(ctx, value, exc), parent->isElement() ? parent->localName() : "div");
    auto frag = doc->createFragment();
    for (auto& n : nodes) frag->appendChild(n);
    // Read before the removal, because a removed node no longer has siblings. For a last child it
    // is null, and the fragment goes to the end of the parent.
    auto next = s.node->nextSibling();
    s.node->remove();
    parent->insertBefore(frag, next);
    return true;
  }
  JS_GETTER(children) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Children));
  }
  JS_GETTER(childElementCount) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeNumber(ctx, static_cast<double>(s.node->elementChildren().size()));
  }
  JS_GETTER(firstElementChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // The list of element children is built anew at each call, so a page that walks many children
    // is better served by the sibling properties.
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.front());
  }
  JS_GETTER(lastElementChild) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto kids = s.node->elementChildren();
    return s.cx->wrap(kids.empty() ? nullptr : kids.back());
  }
  JS_GETTER(nextElementSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // Text and comments between elements, such as the white space of indented markup, are stepped
    // over; the loop ends with null when no element is left.
    auto n = s.node->nextSibling();
    while (n && !n->isElement()) n = n->nextSibling();
    return s.cx->wrap(n);
  }
  JS_GETTER(previousElementSibling) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto n = s.node->previousSibling();
    while (n && !n->isElement()) n = n->previousSibling();
    return s.cx->wrap(n);
  }
  // A form's controls and a select's options, live; nothing on other elements.
  JS_GETTER(controlsGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // One callback stands behind both elements and options, and the name tells which was asked
    // for. The tag must match as well, so elements on a select is undefined.
    std::string prop = propName(name);
    if (prop == "elements" && s.node->hasTag("form"))
      return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::FormControls));
    if (prop == "options" && (s.node->hasTag("select") || s.node->hasTag("datalist")))
      return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Options));
    return undef(ctx);
  }
  JS_GETTER(styleGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    return s.cx->styleObject(s.node);
  }
  JS_SETTER(styleSet) {
    (void)name;
    Self s(ctx, obj);
    // Assigning text to style replaces the whole inline style, where setting a property on the
    // style object changes a part of it.
    if (s) s.node->setAttribute("style", valueText(ctx, value, exc));
    return true;
  }

  JS_FUNCTION(getAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto v = s.node->getAttribute(arg(ctx, argc, argv, 0, exc));
    // Null means the attribute is absent, while an attribute without a value gives an empty
    // string.
    return v ? str(ctx, *v) : JSValueMakeNull(ctx);
  }
  JS_FUNCTION(setAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    // Counted before anything is converted, so a call with a name alone is an error and does not
    // store the text "undefined".
    if (argc < 2) {
      throwError(ctx, exc, "TypeError", "setAttribute needs a name and a value");
      return undef(ctx);
    }
    std::string n = arg(ctx, argc, argv, 0, exc);
    // An empty name could never be written in markup or read back, so it is refused before the
    // node is touched.
    if (n.empty()) {
      throwError(ctx, exc, "InvalidCharacterError", "The attribute name is not valid.");
      return undef(ctx);
    }
    s.node->setAttribute(n, arg(ctx, argc, argv, 1, exc));
    return undef(ctx);
  }
  JS_FUNCTION(removeAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    s.node->removeAttribute(arg(ctx, argc, argv, 0, exc));
    return undef(ctx);
  }
  JS_FUNCTION(hasAttribute) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return JSValueMakeBoolean(ctx, s.node->hasAttribute(arg(ctx, argc, argv, 0, exc)));
  }
  JS_FUNCTION(getAttributeNames) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    std::vector<JSValueRef> names;
    for (const auto& a : s.node->attributes()) names.push_back(str(ctx, a.first));
    return JSObjectMakeArray(ctx, names.size(), names.data(), nullptr);
  }
  // Does not dispatch the event here: it looks up the function named click on the context's hooks
  // object and calls it with this element as its only argument. Without hooks, or without such a
  // function, the call does nothing.
  JS_FUNCTION(click) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    JSObjectRef hooks = s.cx->hooks();
    if (!hooks) return undef(ctx);
    JSStr key("click");
    JSValueRef fn = JSObjectGetProperty(ctx, hooks, key, nullptr);
    if (fn && JSValueIsObject(ctx, fn)) {
      JSValueRef self = obj;
      // The caller's exception slot is passed on, so an error thrown by the hook reaches the
      // script that called click().
      JSObjectCallAsFunction(ctx, JSValueToObject(ctx, fn, nullptr), nullptr, 1, &self, exc);
    }
    return undef(ctx);
  }

  // A form's controls by index, id or name (form.elements[...] in short), before any other property.
  static JSValueRef formGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
    (void)exc;
    Self s(ctx, obj);
    // A null result tells JavaScriptCore to carry on with the static values and the prototypes. It
    // must not be undefined, which would count as a found value and hide every ordinary property
    // of the form.
    if (!s || !s.node->hasTag("form")) return nullptr;
    std::string key = propName(name);
    if (key.empty()) return nullptr;
    // Lookups go through the same live list as form.elements, so both find the same control for a
    // given index or name.
    JSValueRef elements = s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::FormControls));
    if (!JSValueIsObject(ctx, elements)) return nullptr;
    JSObjectRef list = JSValueToObject(ctx, elements, nullptr);
    // form[0] asks the list for its first control. An index past the end is undefined there and
    // becomes null here, so the search continues.
    if (std::isdigit(static_cast<unsigned char>(key[0]))) {
      JSValueRef v = JSObjectGetProperty(ctx, list, name, nullptr);
      return JSValueIsUndefined(ctx, v) ? nullptr : v;
    }
    // The list has these members itself. Without the exception form.length would be answered by
    // the list and never reach the form's own length getter.
    for (const char* reserved : {"length", "item", "namedItem", "forEach", "entries", "keys", "values"})
      if (key == reserved) return nullptr;
    JSValueRef v = JSObjectGetProperty(ctx, list, name, nullptr);
    // Controls are objects, so any other kind of value is not a match. An input named action is
    // found here, and form.action then yields that input and not the address.
    return JSValueIsObject(ctx, v) ? v : nullptr;
  }

  // The table for all tags at once: entries such as selectedIndex exist on a div too, and their
  // getters answer undefined there. Pairs may mix sources, as with type, whose getter normalizes
  // while its setter writes the plain attribute. The entry with a null name must remain the last.
  static const JSStaticValue* staticValues() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    constexpr auto rw = kJSPropertyAttributeDontDelete;
    static JSStaticValue elementValues[] = {
        {"tagName", tagName, nullptr, ro},
        {"localName", localName, nullptr, ro},
        {"id", reflectGet, reflectSet, rw},
        {"className", reflectGet, reflectSet, rw},
        {"name", reflectGet, reflectSet, rw},
        {"type", forms::typeGet, reflectSet, rw},
        {"title", reflectGet, reflectSet, rw},
        {"alt", reflectGet, reflectSet, rw},
        {"rel", reflectGet, reflectSet, rw},
        {"target", reflectGet, reflectSet, rw},
        {"method", reflectGet, reflectSet, rw},
        {"placeholder", reflectGet, reflectSet, rw},
        {"lang", reflectGet, reflectSet, rw},
        {"htmlFor", reflectGet, reflectSet, rw},
        {"src", urlGet, reflectSet, rw},
        {"href", urlGet, reflectSet, rw},
        {"action", urlGet, reflectSet, rw},
        {"checked", forms::checkedGet, forms::checkedSet, rw},
        {"defaultChecked", flagGet, flagSet, rw},
        {"defaultSelected", flagGet, flagSet, rw},
        {"multiple", flagGet, flagSet, rw},
        {"autofocus", flagGet, flagSet, rw},
        {"defaultValue", forms::defaultValueGet, forms::defaultValueSet, rw},
        {"selectedIndex", forms::selectedIndexGet, forms::selectedIndexSet, rw},
        {"length", forms::lengthGet, nullptr, ro},
        {"index", forms::optionIndexGet, nullptr, ro},
        {"label", forms::labelGet, reflectSet, rw},
        {"form", forms::formGet, nullptr, ro},
        {"disabled", flagGet, flagSet, rw},
        {"selected", forms::selectedGet, forms::selectedSet, rw},
        {"hidden", flagGet, flagSet, rw},
        {"readOnly", flagGet, flagSet, rw},
        {"required", flagGet, flagSet, rw},
        {"value", forms::valueGet, forms::valueSet, rw},
        {"innerHTML", innerHTMLGet, innerHTMLSet, rw},
        {"outerHTML", outerHTMLGet, outerHTMLSet, rw},
        {"innerText", nodeTextContentGet, nodeTextContentSet, rw},
        {"text", forms::optionTextGet, nodeTextContentSet, rw},
        {"children", children, nullptr, ro},
        {"childElementCount", childElementCount, nullptr, ro},
        {"firstElementChild", firstElementChild, nullptr, ro},
        {"lastElementChild", lastElementChild, nullptr, ro},
        {"nextElementSibling", nextElementSibling, nullptr, ro},
        {"previousElementSibling", previousElementSibling, nullptr, ro},
        {"style", styleGet, styleSet, rw},
        {"elements", controlsGet, nullptr, ro},
        {"options", controlsGet, nullptr, ro},
        {"offsetWidth", geometry::property, nullptr, ro},
        {"offsetHeight", geometry::property, nullptr, ro},
        {"offsetTop", geometry::property, nullptr, ro},
        {"offsetLeft", geometry::property, nullptr, ro},
        {"offsetParent", geometry::property, nullptr, ro},
        {"clientWidth", geometry::property, nullptr, ro},
        {"clientHeight", geometry::property, nullptr, ro},
        {"clientTop", geometry::property, nullptr, ro},
        {"clientLeft", geometry::property, nullptr, ro},
        {"scrollWidth", geometry::property, nullptr, ro},
        {"scrollHeight", geometry::property, nullptr, ro},
        {"contentWindow", frames::contentWindowGet, nullptr, ro},
        {"contentDocument", frames::contentDocumentGet, nullptr, ro},
        {nullptr, nullptr, nullptr, 0}};
    return elementValues;
  }

  // The functions from the QueryBindings base stand beside the element's own, and
  // webkitMatchesSelector is a second name for matches. ReadOnly and DontDelete keep scripts from
  // replacing or removing them on the object.
  static const JSStaticFunction* staticFunctions() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    static JSStaticFunction elementFunctions[] = {
        {"getAttribute", getAttribute, ro},
        {"setAttribute", setAttribute, ro},
        {"removeAttribute", removeAttribute, ro},
        {"hasAttribute", hasAttribute, ro},
        {"getAttributeNames", getAttributeNames, ro},
        {"getElementsByTagName", getElementsByTagName, ro},
        {"getElementsByClassName", getElementsByClassName, ro},
        {"querySelector", querySelector, ro},
        {"querySelectorAll", querySelectorAll, ro},
        {"matches", matches, ro},
        {"webkitMatchesSelector", matches, ro},
        {"click", click, ro},
        {"getBoundingClientRect", geometry::boundingClientRect, ro},
        {"getClientRects", geometry::clientRects, ro},
        {nullptr, nullptr, 0}};
    return elementFunctions;
  }
};

// These functions are the only way to the tables from outside, used when the element class is
// built; the tables are static, so the pointers stay valid.
const JSStaticValue* elementStaticValues() { return ElementBindings::staticValues(); }
const JSStaticFunction* elementStaticFunctions() { return ElementBindings::staticFunctions(); }

// Set as the getProperty callback of HTMLFormElement alone, so other elements do not pay for a
// control lookup at each property read.
JSValueRef formGetProperty(JSContextRef ctx, JSObjectRef obj, JSStringRef name, JSValueRef* exc) {
  return ElementBindings::formGetProperty(ctx, obj, name, exc);
}

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

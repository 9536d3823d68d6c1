// Form controls for page scripts: value, defaultValue, checked,
// defaultChecked, type, the select's selectedIndex and length, the option's
// selected, defaultSelected, index, text and label, the control's form, and
// form.reset(). A control's value, checkedness and selectedness live in its
// node's control state once changed, apart from the attributes that give
// their defaults, as in browsers.
#include "platform/web/engine/FormBindings.h"

#include "platform/web/engine/BindingSupport.h"

namespace platform::web::forms {
namespace {

using B = BindingSupport;

// Implements the script properties of form controls on top of two sources: the node's control
// state, which holds what was changed, and the attributes or text, which hold the defaults.
// Getters prefer the state and fall back to the default, setters of live properties mostly write
// the state, and resetForm clears the state so that the defaults show again. Small helpers decide
// a control's type, its options and its form, and the callbacks build on them so that all of them
// agree. Nothing is cached: options, groups and owners are found by walking the tree at each call.
std::string typeOf(const dom::Node& n) {
  // Trimmed and put in lower case for comparison, so a type written " CheckBox " is recognized as
  // checkbox.
  std::string t = text::toLowerAscii(text::trim(n.attribute("type")));
  if (n.hasTag("input")) {
    static const char* known[] = {"hidden", "text", "search", "tel", "url", "email", "password", "date", "month",
                                  "week", "time", "datetime-local", "number", "range", "color", "checkbox",
                                  "radio", "file", "submit", "image", "reset", "button"};
    for (const char* k : known)
      if (t == k) return t;
    // A missing or unknown type behaves as a text field, so a misspelled type still gives a usable
    // input.
    return "text";
  }
  if (n.hasTag("button")) return t == "reset" || t == "button" ? t : "submit";
  if (n.hasTag("select")) return n.hasAttribute("multiple") ? "select-multiple" : "select-one";
  if (n.hasTag("textarea")) return "textarea";
  // For other elements, such as a link or a script, type has no fixed set of values and is
  // returned exactly as written.
  return n.attribute("type");
}

bool isCheckable(const dom::Node& n) {
  if (!n.hasTag("input")) return false;
  std::string t = typeOf(n);
  return t == "checkbox" || t == "radio";
}

// Runs of white space become one space and both ends are trimmed: "  a \n b " gives "a b". A space
// is only noted when met and written before the next visible character, so one at the end is never
// written, and one at the start is not even noted.
std::string collapsed(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

std::string optionValue(const dom::Node& o) {
  auto v = o.getAttribute("value");
  // A value attribute that is present but empty counts, so an option can submit nothing while it
  // shows a text such as "Choose".
  return v ? *v : collapsed(o.textContent());
}

// Walks the whole subtree, so options inside an optgroup are included. The callers use positions
// in this list as option indexes, so the order must not be changed.
std::vector<dom::NodePtr> optionsOf(dom::Node& select) {
  std::vector<dom::NodePtr> out;
  select.forEach([&](dom::Node& n) {
    if (n.hasTag("option")) out.push_back(n.shared_from_this());
    return true;
  });
  return out;
}

// Selects one option of a select (null: none), as a select that shows one does.
void selectOnly(dom::Node& select, const dom::Node* chosen) {
  // Each option is written, the others with an explicit false. A null choice equals no option,
  // which clears the whole select.
  for (auto& o : optionsOf(select)) o->controlState().selected = o.get() == chosen;
}

dom::NodePtr formOf(const dom::Node& n) {
  // The form attribute goes before the ancestors, since it can tie a control to a form it does not
  // stand in. If its id names no form, the search falls back to the nearest enclosing one.
  if (auto id = n.getAttribute("form")) {
    if (auto doc = n.document())
      if (auto f = doc->getElementById(*id); f && f->hasTag("form")) return f;
  }
  for (dom::NodePtr p = n.parent(); p; p = p->parent())
    if (p->hasTag("form")) return p;
  return nullptr;
}

// Checking a radio button unchecks the others of its group (same name, same form).
void uncheckGroup(dom::Node& radio) {
  std::string name = radio.attribute("name");
  // Radio buttons without a name form no group, so checking one leaves the rest alone.
  if (name.empty()) return;
  dom::NodePtr form = formOf(radio);
  dom::NodePtr scope = form;
  if (!scope) {
    auto doc = radio.document();
    scope = doc ? doc->root() : nullptr;
  }
  if (!scope) return;
  scope->forEach([&](dom::Node& n) {
    // The owner is compared as well as the name: when the radio has no form the walk covers the
    // whole document, and it would otherwise uncheck buttons of the same name that belong to
    // forms.
    if (&n != &radio && n.hasTag("input") && typeOf(n) == "radio" && n.attribute("name") == name &&
        formOf(n) == form)
      n.controlState().checked = false;
    return true;
  });
}

JSValueRef number(JSContextRef ctx, double v) { return JSValueMakeNumber(ctx, v); }

}  // namespace

std::string controlType(const dom::Node& element) { return typeOf(element); }

// The value scripts see, chosen by tag: changed state first, then the default. For a select it is
// the value of the first selected option, also when several may be selected, and an empty string
// when none is.
std::string controlValue(dom::Node& n) {
  if (n.hasTag("textarea")) return n.controlState().value ? *n.controlState().value : n.textContent();
  if (n.hasTag("select")) {
    for (auto& o : optionsOf(n))
      if (o->optionSelected()) return optionValue(*o);
    return "";
  }
  if (n.hasTag("option")) return optionValue(n);
  if (n.hasTag("input")) {
    // A checkbox or radio button keeps its value when toggled; without a value attribute it is
    // "on", as HTML defines.
    if (isCheckable(n)) return n.hasAttribute("value") ? n.attribute("value") : "on";
    // A file input gives an empty string and does not show its value attribute, which markup could
    // fill with any text.
    if (typeOf(n) == "file") return "";
    return n.controlState().value ? *n.controlState().value : n.attribute("value");
  }
  return n.attribute("value");
}

JSValueRef valueGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  dom::Node& n = *s.node;
  // Only these tags have a value property; on a div the result is undefined, which scripts use to
  // detect a control.
  if (n.hasTag("textarea") || n.hasTag("select") || n.hasTag("option") || n.hasTag("input") || n.hasTag("button") ||
      n.hasTag("param") || n.hasTag("li") || n.hasTag("data") || n.hasTag("output"))
    return B::str(ctx, controlValue(n));
  return B::undef(ctx);
}

bool valueSet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef value, JSValueRef* exc) {
  B::Self s(ctx, obj);
  if (!s) return true;
  dom::Node& n = *s.node;
  std::string v = B::valueText(ctx, value, exc);
  if (n.hasTag("textarea")) {
    n.controlState().value = v;
  } else if (n.hasTag("select")) {
    const dom::Node* chosen = nullptr;
    // The first option with a matching value wins. With the values a, b, b, assigning "b" selects
    // index 1, and assigning "z" leaves chosen null, so nothing stays selected.
    for (auto& o : optionsOf(n))
      if (!chosen && optionValue(*o) == v) chosen = o.get();
    selectOnly(n, chosen);
  } else if (n.hasTag("input") && !isCheckable(n) && typeOf(n) != "file") {
    // Only the state changes; the value attribute keeps the default for a later reset.
    n.controlState().value = v;
  } else {
    // For checkboxes, radio buttons, buttons and plain elements the value is the attribute itself,
    // so there is no separate state to write.
    n.setAttribute("value", v);
  }
  return true;
}

JSValueRef defaultValueGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  return B::str(ctx, s.node->hasTag("textarea") ? s.node->textContent() : s.node->attribute("value"));
}

bool defaultValueSet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef value, JSValueRef* exc) {
  B::Self s(ctx, obj);
  if (!s) return true;
  std::string v = B::valueText(ctx, value, exc);
  // A textarea's default is its text content. The control state is not touched, so a value already
  // changed stays in view.
  if (s.node->hasTag("textarea")) s.node->setTextContent(v);
  else s.node->setAttribute("value", v);
  return true;
}

JSValueRef checkedGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  return JSValueMakeBoolean(ctx, s.node->hasTag("input") && s.node->checkedness());
}

bool checkedSet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef value, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return true;
  bool on = JSValueToBoolean(ctx, value);
  s.node->controlState().checked = on;
  // Only checking affects the group; unchecking a radio button may leave the group with none
  // checked. The button's own state is set already and uncheckGroup skips it.
  if (on && s.node->hasTag("input") && typeOf(*s.node) == "radio") uncheckGroup(*s.node);
  return true;
}

JSValueRef selectedGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  return JSValueMakeBoolean(ctx, s.node->optionSelected());
}

bool selectedSet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef value, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return true;
  bool on = JSValueToBoolean(ctx, value);
  dom::NodePtr select = s.node->optionOwner();
  // Turning on an option of a select with a single choice must clear the others. Turning one off,
  // or changing an option of a multiple select, concerns that option alone.
  if (on && select && select->hasTag("select") && !select->hasAttribute("multiple")) selectOnly(*select, s.node.get());
  else s.node->controlState().selected = on;
  return true;
}

JSValueRef typeGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  return B::str(ctx, typeOf(*s.node));
}

JSValueRef selectedIndexGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s || !s.node->hasTag("select")) return B::undef(ctx);
  auto options = optionsOf(*s.node);
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i]->optionSelected()) return number(ctx, static_cast<double>(i));
  // -1 is the DOM's answer for a select with nothing selected.
  return number(ctx, -1);
}

bool selectedIndexSet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef value, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s || !s.node->hasTag("select")) return false;
  double i = JSValueToNumber(ctx, value, nullptr);
  auto options = optionsOf(*s.node);
  // Anything out of range selects nothing: -1 clears the select, and NaN from a value that is no
  // number fails both comparisons. A fraction is cut off, so with three options 2.7 selects index
  // 2. The range is tested before the cast, which would be undefined for a negative or huge
  // number.
  const dom::Node* chosen = i >= 0 && i < static_cast<double>(options.size()) ? options[static_cast<std::size_t>(i)].get() : nullptr;
  if (s.node->hasAttribute("multiple")) {
    for (auto& o : options) o->controlState().selected = o.get() == chosen;
  } else {
    selectOnly(*s.node, chosen);
  }
  return true;
}

JSValueRef lengthGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  if (s.node->hasTag("select")) return number(ctx, static_cast<double>(optionsOf(*s.node).size()));
  if (s.node->hasTag("form")) {
    double count = 0;
    s.node->forEach([&](dom::Node& n) {
      // Image inputs are left out, as HTML excludes them from a form's elements: a form with a
      // text field, an image input and a button has length 2.
      if (&n != s.node.get() && (n.hasTag("input") ? typeOf(n) != "image" : n.hasTag("select") || n.hasTag("textarea") ||
                                                           n.hasTag("button") || n.hasTag("fieldset") || n.hasTag("output")))
        ++count;
      return true;
    });
    return number(ctx, count);
  }
  return B::undef(ctx);
}

JSValueRef optionIndexGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s || !s.node->hasTag("option")) return B::undef(ctx);
  dom::NodePtr select = s.node->optionOwner();
  // An option outside a select has index 0 by definition, not -1.
  if (!select) return number(ctx, 0);
  auto options = optionsOf(*select);
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i] == s.node) return number(ctx, static_cast<double>(i));
  return number(ctx, 0);
}

JSValueRef optionTextGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  // An option shows its text with white space collapsed, so line breaks and indentation in the
  // markup do not reach the script.
  if (s.node->hasTag("option")) return B::str(ctx, collapsed(s.node->textContent()));
  return B::str(ctx, s.node->textContent());
}

JSValueRef labelGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  // A label attribute wins even when empty; without one, an option is labelled by its text and
  // other elements give an empty string.
  if (auto l = s.node->getAttribute("label")) return B::str(ctx, *l);
  return B::str(ctx, s.node->hasTag("option") ? collapsed(s.node->textContent()) : "");
}

JSValueRef formGet(JSContextRef ctx, JSObjectRef obj, JSStringRef, JSValueRef*) {
  B::Self s(ctx, obj);
  if (!s) return B::undef(ctx);
  static const char* owners[] = {"input", "select", "textarea", "button", "fieldset", "output", "option", "label",
                                 "object", "legend"};
  for (const char* t : owners)
    if (s.node->hasTag(t)) {
      if (s.node->hasTag("option")) {
        // An option has no form of its own: it takes the one of its select, including a form named
        // by the select's form attribute.
        dom::NodePtr select = s.node->optionOwner();
        return s.cx->wrap(select ? formOf(*select) : nullptr);
      }
      return s.cx->wrap(formOf(*s.node));
    }
  // Undefined says that the element has no form property at all, unlike a control that merely
  // stands outside any form.
  return B::undef(ctx);
}

JSValueRef resetForm(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argc, const JSValueRef argv[], JSValueRef*) {
  auto* cx = ScriptContext::from(ctx);
  // The form comes as the first argument and not as this; a value that is no node makes the call
  // do nothing.
  dom::NodePtr form = cx && argc > 0 ? cx->unwrap(argv[0]) : nullptr;
  if (!form) return B::undef(ctx);
  form->forEach([](dom::Node& n) {
    // A fresh state drops the changed value, checkedness and selectedness together, so the getters
    // return to the attributes and text. The walk includes nodes that are no controls, for which
    // the reset has no visible effect.
    n.controlState() = dom::Node::ControlState{};
    return true;
  });
  return B::undef(ctx);
}

}  // namespace platform::web::forms

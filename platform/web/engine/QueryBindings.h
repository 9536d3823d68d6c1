/*
 * Answers DOM lookups from script by turning the first argument into either a LiveQuery or a
 * parsed selector and running it from the node the call was made on. The getElementsBy calls hand
 * the query itself to the script context, which keeps the list live, while the selector calls run
 * at once and wrap a finished result. The selector calls share one parsing step, which raises the
 * script exception for a bad selector, so each of them only has to stop when it gets nothing back.
 */
#pragma once
// The queries elements and documents both answer: getElementsByTagName,
// getElementsByClassName and getElementsByName (live lists), querySelector,
// querySelectorAll and matches. Included only by ElementBindings.cpp and
// DocumentBindings.cpp, whose bindings derive from it.
#include <optional>
#include <string>

#include "platform/web/dom/Selector.h"
#include "platform/web/engine/BindingSupport.h"

namespace platform::web {

struct QueryBindings : BindingSupport {
  JS_FUNCTION(getElementsByTagName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    // The tag name is lowercased before it is stored in the query, so DIV and div ask for the same
    // elements.
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::TagName, lower(arg(ctx, argc, argv, 0, exc))));
  }
  JS_FUNCTION(getElementsByClassName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    LiveQuery query{LiveQuery::Kind::ClassName};
    // Splitting on single spaces gives empty pieces for doubled, leading or trailing spaces: "a
    // b" becomes "a", "" and "b", and only a and b may enter the query as class names.
    for (auto& w : text::split(arg(ctx, argc, argv, 0, exc), " "))
      if (!w.empty()) query.classes.push_back(w);
    return s.cx->liveList(s.node, std::move(query));
  }
  JS_FUNCTION(getElementsByName) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::Name, arg(ctx, argc, argv, 0, exc)));
  }
  // Sets the SyntaxError in exc and returns an empty optional when the text does not parse.
  // Callers must then return at once: JavaScriptCore throws whatever is in exc, so the undefined
  // they return is not seen by the page.
  static std::optional<dom::Selector> selectorArg(JSContextRef ctx, std::size_t argc, const JSValueRef argv[],
                                                  JSValueRef* exc) {
    std::string text = arg(ctx, argc, argv, 0, exc);
    auto sel = dom::Selector::parse(text);
    if (!sel) throwError(ctx, exc, "SyntaxError", "'" + text + "' is not a valid selector.");
    return sel;
  }
  JS_FUNCTION(querySelector) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    // Matches are looked for from this node, and only the front one is used; no match is passed on
    // to wrap as a null node.
    auto found = sel->queryAll(*s.node, true);
    return s.cx->wrap(found.empty() ? nullptr : found.front());
  }
  JS_FUNCTION(querySelectorAll) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    // The matches are collected now and passed on as a finished list, unlike the LiveQuery lists
    // above, so later changes to the document do not alter it.
    return s.cx->list(sel->queryAll(*s.node));
  }
  JS_FUNCTION(matches) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto sel = selectorArg(ctx, argc, argv, exc);
    if (!sel) return undef(ctx);
    return JSValueMakeBoolean(ctx, sel->matches(*s.node));
  }
};

}  // namespace platform::web

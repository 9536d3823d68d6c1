// Documents for page scripts: their element, head and body, title, cookie,
// ready state, address and character set, location, forms, images and
// scripts, the factories of nodes, getElementById, write and writeln,
// implementation.createHTMLDocument, and the queries shared with elements
// (QueryBindings.h).
#include "platform/web/engine/DocumentBindings.h"

#include "platform/web/dom/HtmlParser.h"
#include "platform/web/engine/QueryBindings.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {

// Holds the callbacks as static functions, since JavaScriptCore takes plain function pointers; the
// tables at the end tie them to their script names. The usual path is to build a Self from the
// script object, get the document with docOf(), ask it or the host, and wrap the result. The
// helpers and the shared queries come in through QueryBindings.
struct DocumentBindings : QueryBindings {
  // Needs a Self that has passed its test, as it follows s.node at once. The result can be null,
  // so the callers check it and use a fallback.
  static std::shared_ptr<dom::Document> docOf(const Self& s) { return s.node->document(); }
  JS_GETTER(documentElement) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->documentElement() : nullptr);
  }
  JS_GETTER(head) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->head() : nullptr);
  }
  JS_GETTER(body) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->body() : nullptr);
  }
  JS_GETTER(titleGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->title() : "");
  }
  JS_SETTER(titleSet) {
    (void)name;
    Self s(ctx, obj);
    // Setters return true even without a usable node: the assignment then does nothing, and
    // JavaScriptCore does not look further for a place to put the value.
    if (!s) return true;
    if (auto d = docOf(s)) d->setTitle(valueText(ctx, value, exc));
    return true;
  }
  // Cookies belong to the host and are looked up by the document's address. Without a host or a
  // document the script reads an empty string.
  JS_GETTER(cookieGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    auto* host = s.cx->host();
    return str(ctx, d && host ? host->cookies(d->url()) : "");
  }
  JS_SETTER(cookieSet) {
    (void)name;
    Self s(ctx, obj);
    if (!s) return true;
    auto d = docOf(s);
    // The value is converted before the host is checked, so a script object's toString() runs
    // whether or not there is a host to take the cookie.
    std::string v = valueText(ctx, value, exc);
    if (auto* host = s.cx->host(); host && d) host->setCookie(d->url(), v);
    return true;
  }
  JS_GETTER(readyState) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    // Without a document the answer is "complete", so a script that waits for loading to end does
    // not wait for good.
    return str(ctx, d ? d->readyState() : "complete");
  }
  JS_GETTER(documentUrl) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? d->url() : "about:blank");
  }
  JS_GETTER(domain) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return str(ctx, d ? url::parse(d->url()).host : "");
  }
  // Needs no node, so it answers even when the script object has lost its page.
  JS_GETTER(emptyText) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "");
  }
  // A constant, whatever character set the page arrived in; three property names share it.
  JS_GETTER(characterSet) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    return str(ctx, "UTF-8");
  }
  JS_GETTER(compatMode) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // Looks at the first child only and does not read what the doctype says. A document with no
    // children reports "BackCompat".
    auto first = s.node->firstChild();
    return str(ctx, first && first->type() == dom::Node::Type::Doctype ? "CSS1Compat" : "BackCompat");
  }
  // Reads the property from the global object, so document.location and window.location give the
  // same value. The document in obj plays no part.
  JS_GETTER(locationGet) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    JSStr key("location");
    return JSObjectGetProperty(ctx, JSContextGetGlobalObject(ctx), key, exc);
  }
  JS_SETTER(locationSet) {
    (void)name;
    (void)obj;
    JSStr key("location");
    // Assigning through the global object gives `document.location = x` the same effect as
    // `window.location = x`. An exception raised there reaches the script through exc.
    JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), key, value, kJSPropertyAttributeNone, exc);
    return true;
  }
  JS_GETTER(formsGet) {
    JS_UNUSED_GETTER_ARGS;
    JS_SELF_OR_UNDEFINED;
    // One getter serves three properties and tells them apart by name. Any name but "forms" and
    // "images" gives the scripts, so another property needs a case of its own here.
    std::string tag = propName(name) == "forms" ? "form" : propName(name) == "images" ? "img" : "script";
    return s.cx->liveList(s.node, LiveQuery(LiveQuery::Kind::TagName, tag));
  }
  JS_FUNCTION(createElement) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string tag = arg(ctx, argc, argv, 0, exc);
    // A missing argument does not end up here: arg() turns it into "undefined", which is a usable
    // tag name. createElement("") does, and throws.
    if (tag.empty()) {
      throwError(ctx, exc, "InvalidCharacterError", "The tag name is not valid.");
      // throwError() only stores the exception, so the callback has to leave here before an
      // element is made.
      return undef(ctx);
    }
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createElement(tag) : nullptr);
  }
  JS_FUNCTION(createElementNS) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    // The name is the second argument. The namespace in the first one is not read, and the element
    // comes from the same factory as in createElement().
    return s.cx->wrap(d ? d->createElement(arg(ctx, argc, argv, 1, exc)) : nullptr);
  }
  JS_FUNCTION(createTextNode) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    // The text follows arg(), so null becomes a node that reads "null" and a missing argument one
    // that reads "undefined".
    return s.cx->wrap(d ? d->createTextNode(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(createComment) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createComment(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(createDocumentFragment) {
    JS_UNUSED_FUNCTION_ARGS;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->createFragment() : nullptr);
  }
  JS_FUNCTION(getElementById) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    auto d = docOf(s);
    return s.cx->wrap(d ? d->getElementById(arg(ctx, argc, argv, 0, exc)) : nullptr);
  }
  JS_FUNCTION(write) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string html;
    // All arguments are joined before the host sees them, so a tag split over two arguments, as in
    // write("<p", ">"), arrives in one piece.
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    if (auto* host = s.cx->host()) host->documentWrite(html);
    return undef(ctx);
  }
  JS_FUNCTION(writeln) {
    (void)function;
    JS_SELF_OR_UNDEFINED;
    std::string html;
    for (std::size_t i = 0; i < argc; ++i) html += valueText(ctx, argv[i], exc);
    // The line break follows the joined text once, not each argument.
    if (auto* host = s.cx->host()) host->documentWrite(html + "\n");
    return undef(ctx);
  }
  // document.implementation: a new, empty HTML document with no page of its
  // own (nothing in it loads or runs), as libraries use to parse markup.
  JS_GETTER(implementation) {
    JS_UNUSED_GETTER_ARGS;
    (void)obj;
    // Made anew on each read, so two reads of document.implementation give different objects. Its
    // functions therefore keep no state on it.
    JSObjectRef impl = JSObjectMake(ctx, nullptr, nullptr);
    addFunction(ctx, impl, "createHTMLDocument", createHTMLDocument);
    addFunction(ctx, impl, "hasFeature", hasFeature);
    return impl;
  }
  JS_FUNCTION(createHTMLDocument) {
    (void)function;
    (void)obj;
    // The script object here is the plain one made by the implementation getter, with no node
    // behind it, so a Self would be empty. The page's context is found from ctx instead.
    ScriptContext* cx = ScriptContext::from(ctx);
    if (!cx) return undef(ctx);
    auto doc = dom::parseDocument("<!DOCTYPE html><html><head></head><body></body></html>");
    // Without a title argument the title is left alone, because arg() would turn the missing value
    // into the text "undefined".
    if (argc > 0 && !JSValueIsUndefined(ctx, argv[0])) doc->setTitle(arg(ctx, argc, argv, 0, exc));
    return cx->wrap(doc->root());
  }
  // True for any feature, as the DOM standard has it; the arguments are not read.
  JS_FUNCTION(hasFeature) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    return JSValueMakeBoolean(ctx, true);
  }
  // Stands behind open() and close(): write() hands its text straight to the host and needs
  // neither call.
  JS_FUNCTION(nothing) {
    JS_UNUSED_FUNCTION_ARGS;
    (void)obj;
    return undef(ctx);
  }

  static const JSStaticValue* staticValues() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    constexpr auto rw = kJSPropertyAttributeDontDelete;
    // Static, because the caller gets a bare pointer that must outlive this call. The entry of
    // null pointers ends the table and has to stay last. Entries marked ro have no setter, and
    // those marked rw have one.
    static JSStaticValue documentValues[] = {
        {"documentElement", documentElement, nullptr, ro},
        {"head", head, nullptr, ro},
        {"body", body, nullptr, ro},
        {"title", titleGet, titleSet, rw},
        {"cookie", cookieGet, cookieSet, rw},
        {"readyState", readyState, nullptr, ro},
        {"URL", documentUrl, nullptr, ro},
        {"documentURI", documentUrl, nullptr, ro},
        {"domain", domain, nullptr, ro},
        {"referrer", emptyText, nullptr, ro},
        {"characterSet", characterSet, nullptr, ro},
        {"charset", characterSet, nullptr, ro},
        {"inputEncoding", characterSet, nullptr, ro},
        {"compatMode", compatMode, nullptr, ro},
        {"implementation", implementation, nullptr, ro},
        {"location", locationGet, locationSet, rw},
        {"forms", formsGet, nullptr, ro},
        {"images", formsGet, nullptr, ro},
        {"scripts", formsGet, nullptr, ro},
        {nullptr, nullptr, nullptr, 0}};
    return documentValues;
  }

  static const JSStaticFunction* staticFunctions() {
    constexpr auto ro = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
    // The getElementsBy and querySelector entries name functions inherited from QueryBindings.
    // This table too is static and ends at its null entry. With ro, a script can neither replace
    // nor delete these functions.
    static JSStaticFunction documentFunctions[] = {
        {"createElement", createElement, ro},
        {"createElementNS", createElementNS, ro},
        {"createTextNode", createTextNode, ro},
        {"createComment", createComment, ro},
        {"createDocumentFragment", createDocumentFragment, ro},
        {"getElementById", getElementById, ro},
        {"getElementsByTagName", getElementsByTagName, ro},
        {"getElementsByClassName", getElementsByClassName, ro},
        {"getElementsByName", getElementsByName, ro},
        {"querySelector", querySelector, ro},
        {"querySelectorAll", querySelectorAll, ro},
        {"write", write, ro},
        {"writeln", writeln, ro},
        {"open", nothing, ro},
        {"close", nothing, ro},
        {nullptr, nullptr, 0}};
    return documentFunctions;
  }
};

// These two functions are the way in from outside, so the struct itself can stay private to this
// source.
const JSStaticValue* documentStaticValues() { return DocumentBindings::staticValues(); }
const JSStaticFunction* documentStaticFunctions() { return DocumentBindings::staticFunctions(); }

}  // namespace platform::web

#include "platform/web/engine/BindingMacrosEnd.h"

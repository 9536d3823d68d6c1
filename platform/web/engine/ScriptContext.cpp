/*
 * Runs the JavaScript side of one document: it builds a JavaScriptCore context, installs the
 * natives and the two preludes, and carries scripts, events, timers and fetches between the host
 * and the page. A registry keyed by global object leads from a bare JSContextRef back to its
 * ScriptContext. Entries into script are wrapped in a ScriptScope, whose depth count tells whether
 * script is still on the stack. A context ends in two steps: retire stops its timers and fetches
 * at once, and teardown releases the JavaScript objects and the context once the depth is zero.
 * Callback values held in C++ are protected from the collector and must be unprotected exactly
 * once, while ctx_ still exists.
 */
#include "platform/web/engine/ScriptContext.h"

#include <unordered_map>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Url.h"
#include "platform/web/engine/FrameBindings.h"
#include "platform/web/engine/JSCPrivate.h"
#include "platform/web/engine/JSText.h"
#include "platform/web/engine/MutationObservers.h"
#include "platform/web/engine/NodeRef.h"
#include "platform/web/engine/Prelude.h"
#include "platform/web/engine/ServiceNatives.h"
#include "platform/web/engine/StorageBindings.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/engine/WindowNatives.h"
#include "platform/web/layout/PageLayout.h"

namespace platform::web {
namespace {

using js::JSStr;
using js::fromJSString;
using js::jsString;

constexpr const char* kLog = "web";

// ---- the registry of live contexts ----

std::unordered_map<JSObjectRef, ScriptContext*>& registry() {
  // The pointers are raw and own nothing. An entry is added in setUp and erased in teardown, which
  // the destructor also calls, so no entry outlives its context.
  static std::unordered_map<JSObjectRef, ScriptContext*> map;
  return map;
}

JSContextGroupRef group() {
  // All contexts are created in this one group, because JavaScriptCore allows values to pass
  // between contexts only within a group, and frames and their parents do exchange objects. The
  // group is never released.
  static JSContextGroupRef g = JSContextGroupCreate();
  return g;
}


// ---- retired contexts ----
int gScriptDepth = 0;
// Holds retired contexts until no script is running. The list is allocated once and never deleted,
// so no static destructor tears contexts down at exit; the first use also registers
// releaseRetiredContexts with ProcessServices.
std::vector<std::shared_ptr<ScriptContext>>& graveyard() {
  static auto* list = [] {
    auto* l = new std::vector<std::shared_ptr<ScriptContext>>();
    ProcessServices::add([] { releaseRetiredContexts(); });
    return l;
  }();
  return *list;
}

}  // namespace

// ---- ScriptScope and retired contexts ----

ScriptScope::ScriptScope() { ++gScriptDepth; }
// Scopes nest, for example when a timer callback causes another script to run: the depth goes 1,
// 2, 1, 0, and only the last step cleans up. Retired contexts are released before the sweep, so
// the sweep does not visit contexts that are about to go.
ScriptScope::~ScriptScope() {
  if (--gScriptDepth == 0) {
    releaseRetiredContexts();
    sweepContexts();
  }
}

// Does nothing while script runs, as the running code may still use held objects. The loop walks
// the registry itself, so sweepHeldObjects must not create or tear down a context, which would
// change the map under the loop.
void sweepContexts() {
  if (gScriptDepth > 0) return;
  for (auto& [global, cx] : registry()) cx->sweepHeldObjects();
}
bool ScriptScope::active() { return gScriptDepth > 0; }

// A page can cause its own context to be retired from inside one of its scripts. The quiet half,
// retire, is done immediately, but the context has to survive until the stack has unwound; with no
// script running it is torn down before this returns. A null context is ignored.
void retireContext(std::shared_ptr<ScriptContext> context) {
  if (!context) return;
  context->retire();
  graveyard().push_back(std::move(context));
  if (gScriptDepth == 0) releaseRetiredContexts();
}

void releaseRetiredContexts() {
  if (gScriptDepth > 0) return;
  auto& list = graveyard();
  // Tearing one context down can retire others, for instance those of nested frames, and these
  // land in the same list. Moving the batch out first keeps the inner loop's iterators valid, and
  // the outer loop repeats until a pass adds nothing.
  while (!list.empty()) {
    auto dead = std::move(list);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
    // before new entries may arrive.
    list.clear();
    for (auto& c : dead) c->teardown();
  }
}

// ---- ScriptContext ----

ScriptContext::ScriptContext(std::shared_ptr<dom::Document> document, ScriptHost* host)
    : document_(std::move(document)), host_(host) {}

std::shared_ptr<ScriptContext> ScriptContext::create(std::shared_ptr<dom::Document> document, ScriptHost* host) {
  // The object must already belong to a shared_ptr when setUp runs, since setUp calls
  // weak_from_this; in the constructor that would give an empty pointer. For this reason set-up is
  // a separate step.
  auto cx = std::shared_ptr<ScriptContext>(new ScriptContext(std::move(document), host));
  cx->setUp();
  return cx;
}

ScriptContext::~ScriptContext() { teardown(); }

// Finds the context by its global object. The tornDown_ test matters during teardown, which sets
// the flag well before it erases the registry entry: a native called in between gets null and not
// a half-dismantled context. Callers have to handle null.
ScriptContext* ScriptContext::from(JSContextRef ctx) {
  if (!ctx) return nullptr;
  auto it = registry().find(JSContextGetGlobalObject(ctx));
  if (it == registry().end() || it->second->tornDown_) return nullptr;
  return it->second;
}

// For values that live as long as the context. Nothing here takes a single value back out;
// teardown unprotects the whole list, once per entry, so a value added twice stays balanced.
void ScriptContext::protect(JSValueRef value) {
  JSValueProtect(ctx_, value);
  protected_.push_back(value);
}

void ScriptContext::setUp() {
  ctx_ = JSGlobalContextCreateInGroup(group(), nullptr);
  JSObjectRef global = JSContextGetGlobalObject(ctx_);
  // Registered before any native is installed or any script runs, because from() can find this
  // context only through this entry.
  registry()[global] = this;
  wrappers_ = std::make_shared<WrapperRegistry>();
  wrappers_->context = this;
  // These maps hold their objects weakly: an entry does not keep a wrapper alive, and the
  // collector may drop a wrapper that nothing else refers to.
  nodeObjects_ = JSWeakObjectMapCreate(ctx_, nullptr, nullptr);
  styleObjects_ = JSWeakObjectMapCreate(ctx_, nullptr, nullptr);
  document_->addMutationListener(this);
  // The preludes run script too, so the depth is raised for the rest of set-up. If this is the
  // outermost scope, cleanup happens when setUp returns.
  ScriptScope scope;

  JSObjectRef natives = JSObjectMake(ctx_, nullptr, nullptr);
  installWindowNatives(ctx_, global, natives);
  installServiceNatives(ctx_, natives);
  MutationObservers::installNatives(ctx_, natives);
  installStorage(ctx_, global, weak_from_this());

  JSValueRef exc = nullptr;
  JSStr source(preludeSource());
  JSStr sourceUrl("prelude.js");
  // The prelude source is a function expression, so evaluating it has no effect beyond producing
  // the function. The natives object is passed in as an argument and is not set as a property of
  // the global object here.
  JSValueRef fn = JSEvaluateScript(ctx_, source, nullptr, sourceUrl, 1, &exc);
  if (!exc && fn && JSValueIsObject(ctx_, fn)) {
    JSValueRef args[] = {natives, global};
    JSValueRef h = JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 2, args, &exc);
    if (!exc && h && JSValueIsObject(ctx_, h)) {
      hooks_ = JSValueToObject(ctx_, h, nullptr);
      // Protected because hooks_ is a C++ member, which the collector does not see as a reference.
      // The prototypes stored below are not protected one by one; they stay reachable through the
      // protos object of the hooks.
      protect(hooks_);
      JSStr protosKey("protos");
      JSValueRef protos = JSObjectGetProperty(ctx_, hooks_, protosKey, nullptr);
      if (JSValueIsObject(ctx_, protos)) {
        JSObjectRef p = JSValueToObject(ctx_, protos, nullptr);
        // A name that is absent from protos, or is not an object there, simply gets no entry in
        // protos_.
        for (const char* name : {"Node", "Element", "Document", "Text", "Form", "NodeList"}) {
          JSStr k(name);
          JSValueRef v = JSObjectGetProperty(ctx_, p, k, nullptr);
          if (JSValueIsObject(ctx_, v)) protos_[name] = JSValueToObject(ctx_, v, nullptr);
        }
      }
    }
  }
  // The services script reads its internals from the hooks, so it is run only when the prelude
  // finished and returned them. Both stages share exc, so the single check below covers whichever
  // of them threw.
  if (!exc && hooks_) {
    JSStr services(servicesPreludeSource());
    JSStr servicesUrl("prelude-services.js");
    JSValueRef sfn = JSEvaluateScript(ctx_, services, nullptr, servicesUrl, 1, &exc);
    if (!exc && sfn && JSValueIsObject(ctx_, sfn)) {
      JSValueRef args[] = {natives, global, hooks_};
      JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, sfn, nullptr), nullptr, 3, args, &exc);
    }
  }
  if (exc) reportException(exc, "prelude.js");

  // Set after the preludes, when protos_ is filled, since the root node is wrapped here. The
  // attributes stop a page from replacing or deleting document.
  JSStr docKey("document");
  JSObjectSetProperty(ctx_, global, docKey, wrap(document_->root()),
                      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete, nullptr);
  if (ScriptContext* parent = host_ ? host_->parentContext() : nullptr) frames::installParentWindow(*this, *parent);
}

// An about: document has no origin of its own and takes its parent's, recursively: an about:blank
// frame inside another about:blank frame inside a web page gets the web page's origin. The test
// against this prevents endless recursion when a host names the context as its own parent. Without
// a parent, the origin is computed from the address itself.
std::string ScriptContext::origin() const {
  std::string address = document_ ? document_->url() : "about:blank";
  if (url::schemeOf(address) == "about")
    if (ScriptContext* parent = host() ? host()->parentContext() : nullptr; parent && parent != this)
      return parent->origin();
  return url::origin(address);
}

// Stops everything that could call back into the page but leaves ctx_ usable, because script of
// this context may still be on the stack. It can be called again without effect, which teardown
// relies on. From here on addTimer refuses new entries.
void ScriptContext::retire() {
  if (retired_) return;
  retired_ = true;
  host_ = nullptr;
  // The map is emptied before the entries are walked, so nothing that happens while a timer is
  // being stopped can find an entry that is already being released.
  auto timers = std::move(timers_);
  timers_.clear();
  for (auto& [id, t] : timers) {
    t.timer->invalidate();
    JSValueUnprotect(ctx_, t.callback);
    for (auto a : t.args) JSValueUnprotect(ctx_, a);
  }
  auto fetches = std::move(fetches_);
  fetches_.clear();
  for (auto& [id, f] : fetches) {
    // Should a completion arrive from inside cancel, it returns early because retired_ is set, so
    // the callback is unprotected only here. The handle is null when the fetch call has not
    // returned yet.
    if (f.handle) f.handle->cancel();
    JSValueUnprotect(ctx_, f.callback);
  }
}

// The steps depend on each other: unprotecting values and finding the global object both need
// ctx_, so the registry entry goes before the context is released, and ctx_ becomes null last,
// which is what the other methods test. The destructor calls this as well, and tornDown_ makes the
// second call do nothing.
void ScriptContext::teardown() {
  if (tornDown_) return;
  retire();
  tornDown_ = true;
  if (!ctx_) return;
  mutations_.reset();
  // The objects themselves go whenever the collector gets to them; their
  // nodes go now.
  for (JSObjectRef obj : held_) JSValueUnprotect(ctx_, obj);
  held_.clear();
  kept_.clear();
  if (wrappers_) {
    // The registry of wrappers is shared and can outlive this object, because wrappers are
    // finalized whenever the collector runs. Clearing the pointer keeps them from reaching a dead
    // context, and resetting the nodes below frees the DOM without waiting for the collector.
    wrappers_->context = nullptr;
    for (NodeRef* ref : wrappers_->refs) {
      ref->node.reset();
      if (ref->live) ref->live->items.clear();
    }
  }
  if (document_) document_->removeMutationListener(this);
  for (auto v : protected_) JSValueUnprotect(ctx_, v);
  protected_.clear();
  protos_.clear();
  hooks_ = nullptr;
  registry().erase(JSContextGetGlobalObject(ctx_));
  JSGlobalContextRelease(ctx_);
  ctx_ = nullptr;
  if (document_) document_->setObserver(nullptr);
}

JSValueRef ScriptContext::makeString(const std::string& text) const {
  JSStr s(text);
  return JSValueMakeString(ctx_, s);
}

// Null and undefined give an empty string, not the words "null" and "undefined". Conversion can
// run the page's own toString, which may throw: the result is then empty, and the exception is
// passed on only if the caller supplied a place for it.
std::string ScriptContext::toString(JSValueRef value, JSValueRef* exception) {
  if (!ctx_ || !value || JSValueIsUndefined(ctx_, value) || JSValueIsNull(ctx_, value)) return "";
  JSStringRef s = JSValueToStringCopy(ctx_, value, exception);
  if (!s) return "";
  std::string out = fromJSString(s);
  // JSValueToStringCopy follows the Create and Copy ownership rule, so the string has to be
  // released here.
  JSStringRelease(s);
  return out;
}

// Writes to the log only and does not tell the page. With the log category off it returns before
// converting anything, so no toString of the page is run just for a message nobody reads.
void ScriptContext::reportException(JSValueRef exception, const std::string& where) {
  if (!ctx_ || !log::enabled(kLog)) return;
  std::string message = toString(exception);
  std::string line;
  // JavaScriptCore puts a line property on error objects. A thrown plain value such as the number
  // 42 has none, and the message is then written without a line number.
  if (JSValueIsObject(ctx_, exception)) {
    JSObjectRef o = JSValueToObject(ctx_, exception, nullptr);
    JSStr lineKey("line");
    JSValueRef l = JSObjectGetProperty(ctx_, o, lineKey, nullptr);
    if (JSValueIsNumber(ctx_, l)) line = std::to_string(static_cast<long>(JSValueToNumber(ctx_, l, nullptr)));
  }
  APP_LOG(kLog, "script exception: " + message + " (" + loggableUrl(where) + (line.empty() ? "" : ":" + line) + ")");
}

// Gives an uncaught exception to the page's own error handling through the pageError hook, and
// falls back to the log when the hook is not there.
void ScriptContext::reportPageError(JSValueRef exception, const std::string& sourceUrl) {
  if (!ctx_ || tornDown_) return;
  JSStr key("pageError");
  JSValueRef fn = hooks_ ? JSObjectGetProperty(ctx_, hooks_, key, nullptr) : nullptr;
  if (!fn || !JSValueIsObject(ctx_, fn)) {
    reportException(exception, sourceUrl);
    return;
  }
  ScriptScope scope;
  JSValueRef args[] = {exception, makeString(sourceUrl)};
  JSValueRef exc = nullptr;
  JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 2, args, &exc);
  // An exception thrown by the handler goes to the log and not back into this method, since a
  // handler that always throws would otherwise recurse without end.
  if (exc) reportException(exc, "error handler");
}

// For scripts run on behalf of the host: errors are logged and copied to the optional exception
// text, and the page's error handler is not called, unlike runScript. On success that text is left
// untouched, so a null result is the sign of failure. The returned value is not protected; a
// caller that keeps it beyond the current call must protect it.
JSValueRef ScriptContext::evaluate(const std::string& script, const std::string& sourceUrl, int line,
                                   std::string* exception) {
  if (!ctx_ || tornDown_) return nullptr;
  ScriptScope scope;
  JSStr s(script);
  JSStringRef src = sourceUrl.empty() ? nullptr : jsString(sourceUrl);
  JSValueRef exc = nullptr;
  JSValueRef result = JSEvaluateScript(ctx_, s, nullptr, src, line, &exc);
  if (src) JSStringRelease(src);
  if (exc) {
    reportException(exc, sourceUrl.empty() ? "evaluated script" : sourceUrl);
    if (exception) *exception = toString(exc);
    return nullptr;
  }
  return result;
}

std::string ScriptContext::evaluateToString(const std::string& script) {
  if (!ctx_ || tornDown_) return "";
  // This outer scope keeps the depth above zero when the one inside evaluate ends. Otherwise
  // cleanup could run between evaluating the script and converting its result to text.
  ScriptScope scope;
  JSValueRef result = evaluate(script, "", 1);
  if (!result || JSValueIsUndefined(ctx_, result) || JSValueIsNull(ctx_, result)) return "";
  JSValueRef exc = nullptr;
  std::string text = toString(result, &exc);
  if (exc) {
    reportException(exc, "result of an evaluated script");
    return "";
  }
  return text;
}

// Created on first demand. The result is null when nothing was created yet and create is false,
// and also after teardown even if create is true, so that a dead context does not grow new
// observers.
MutationObservers* ScriptContext::mutationObservers(bool create) {
  if (!mutations_ && create && !tornDown_) mutations_ = std::make_unique<MutationObservers>(*this);
  return mutations_.get();
}

// Built on first use and kept. The viewport is a function asked anew on each use, so a changed
// host size is picked up, while the host's page resources are taken once, at creation.
PageLayout& ScriptContext::layout() {
  if (!layout_) {
    PageLayout::Environment env;
    // The layout is owned by this object, so the function holds a weak pointer; a shared one would
    // form a cycle and neither would be freed. With the context gone or its host cleared by
    // retire, the size falls back to 375 by 667.
    std::weak_ptr<ScriptContext> weak = weak_from_this();
    env.viewport = [weak]() -> ui::Size {
      auto self = weak.lock();
      ScriptHost* h = self ? self->host() : nullptr;
      auto size = h ? h->viewportSize() : std::pair<double, double>{375, 667};
      return {size.first, size.second};
    };
    if (host_) env.resources = host_->pageResources();
    layout_ = std::make_unique<PageLayout>(document_, std::move(env));
  }
  return *layout_;
}

// Calls a page function by a dotted path from the global object and returns its result as text.
// Every failure, as well as a null or undefined result, gives an empty string, so callers cannot
// tell these cases apart by the return value.
std::string ScriptContext::callFunction(const std::string& path, const std::vector<ScriptArgument>& arguments) {
  if (!ctx_ || tornDown_) return "";
  ScriptScope scope;
  JSObjectRef holder = JSContextGetGlobalObject(ctx_);
  JSValueRef target = holder;
  std::size_t start = 0;
  while (true) {
    // For the path "app.show" the first pass finds the dot at 3, looks up "app" and moves start to
    // 4; the second finds no dot, looks up "show" and leaves the loop. By then holder is app and
    // target is the function, and holder is later passed as this, as in a normal app.show() call.
    std::size_t dot = path.find('.', start);
    // Tested on each pass because a middle part of the path may be missing or a plain value, which
    // has no properties to look up.
    if (!JSValueIsObject(ctx_, target)) return "";
    holder = JSValueToObject(ctx_, target, nullptr);
    JSStr name(std::string_view(path).substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    JSValueRef exc = nullptr;
    target = JSObjectGetProperty(ctx_, holder, name, &exc);
    if (exc) {
      reportException(exc, "function lookup");
      return "";
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // JSObjectIsFunction needs an object, so the value's type is checked first; a path that ends in
  // a number or undefined stops here.
  if (!JSValueIsObject(ctx_, target) || !JSObjectIsFunction(ctx_, JSValueToObject(ctx_, target, nullptr))) {
    APP_LOG(kLog, "no page function to call");
    return "";
  }
  std::vector<JSValueRef> args;
  args.reserve(arguments.size());
  for (const auto& a : arguments) {
    if (auto text = std::get_if<std::string>(&a)) args.push_back(makeString(*text));
    else if (auto number = std::get_if<double>(&a)) args.push_back(JSValueMakeNumber(ctx_, *number));
    else if (auto flag = std::get_if<bool>(&a)) args.push_back(JSValueMakeBoolean(ctx_, *flag));
    else args.push_back(JSValueMakeNull(ctx_));
  }
  JSValueRef exc = nullptr;
  JSValueRef result =
      JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, target, nullptr), holder, args.size(), args.data(), &exc);
  if (exc) {
    reportException(exc, "called page function");
    return "";
  }
  if (!result || JSValueIsUndefined(ctx_, result) || JSValueIsNull(ctx_, result)) return "";
  std::string text = toString(result, &exc);
  if (exc) {
    reportException(exc, "result of a called page function");
    return "";
  }
  return text;
}

// For the page's own scripts: an uncaught exception goes to the page's error handler, as in a
// browser, and no result is returned.
void ScriptContext::runScript(const std::string& source, const std::string& sourceUrl) {
  if (!ctx_ || tornDown_) return;
  ScriptScope scope;
  JSStr s(source);
  JSStringRef src = sourceUrl.empty() ? nullptr : jsString(sourceUrl);
  // An exception stops only this script. The context stays usable, and scripts run later see
  // whatever globals were set before the throw.
  JSValueRef exc = nullptr;
  JSEvaluateScript(ctx_, s, nullptr, src, 1, &exc);
  if (src) JSStringRelease(src);
  if (exc) reportPageError(exc, sourceUrl);
}

// Hands a history change with its old and new address to the historyEvent hook. Nothing is sent
// before the hooks exist or after teardown, and an exception that leaves the hook is treated as a
// page error.
void ScriptContext::fireHistoryEvent(const std::string& type, const std::string& oldUrl, const std::string& newUrl) {
  if (!ctx_ || tornDown_ || !hooks_) return;
  ScriptScope scope;
  JSStr key("historyEvent");
  JSValueRef fn = JSObjectGetProperty(ctx_, hooks_, key, nullptr);
  if (!JSValueIsObject(ctx_, fn)) return;
  JSValueRef args[] = {makeString(type), makeString(oldUrl), makeString(newUrl)};
  JSValueRef exc = nullptr;
  JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 3, args, &exc);
  if (exc) reportPageError(exc, "");
}

// Dispatches through the fire hook and returns its answer as a boolean. True is also the answer
// when there is no live context or hook, or when the hook throws, so a failed dispatch does not
// look like a refusal by the page.
bool ScriptContext::fireEvent(const dom::NodePtr& node, const std::string& type, bool bubbles, bool cancelable) {
  if (!ctx_ || tornDown_ || !hooks_) return true;
  ScriptScope scope;
  JSStr key("fire");
  JSValueRef fn = JSObjectGetProperty(ctx_, hooks_, key, nullptr);
  if (!JSValueIsObject(ctx_, fn)) return true;
  // A null node stands for the window: the global object is then the target.
  JSValueRef args[] = {node ? wrap(node) : JSValueRef(JSContextGetGlobalObject(ctx_)), makeString(type),
                       JSValueMakeBoolean(ctx_, bubbles), JSValueMakeBoolean(ctx_, cancelable)};
  JSValueRef exc = nullptr;
  JSValueRef r = JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, fn, nullptr), nullptr, 4, args, &exc);
  if (exc) {
    reportException(exc, "event " + type);
    return true;
  }
  return JSValueToBoolean(ctx_, r);
}

// Returns 0 when no timer was made. The callback and each argument are protected once on behalf of
// the map entry, and clearTimer or retire gives that protection back.
int ScriptContext::addTimer(JSValueRef callback, double delaySeconds, bool repeats, std::vector<JSValueRef> args) {
  if (retired_ || !ctx_) return 0;
  int id = nextTimer_++;
  JSValueProtect(ctx_, callback);
  for (auto a : args) JSValueProtect(ctx_, a);
  // The run loop keeps the timer, so its function must not own the context; a weak pointer lets
  // the context die with timers still pending, and a late firing then does nothing.
  std::weak_ptr<ScriptContext> weak = weak_from_this();
  auto timer = Timer::timer(delaySeconds, repeats, [weak, id](Timer&) {
    if (auto self = weak.lock()) self->fireTimer(id);
  });
  // The entry has to be in the map before the timer joins the run loop, since fireTimer looks it
  // up by id and ignores ids it does not find.
  timers_[id] = TimerEntry{timer, callback, std::move(args), repeats};
  timer->addToRunLoop(RunLoop::Mode::Common);
  return id;
}

// Unknown ids are ignored, so clearing a timer twice or after it fired is harmless. The entry is
// taken out of the map first, which makes this call the only one that releases its values.
void ScriptContext::clearTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  TimerEntry entry = std::move(it->second);
  timers_.erase(it);
  entry.timer->invalidate();
  JSValueUnprotect(ctx_, entry.callback);
  for (auto a : entry.args) JSValueUnprotect(ctx_, a);
}

void ScriptContext::fireTimer(int id) {
  if (retired_ || !ctx_) return;
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Declared before the scope, so it is destroyed after it. The scope's end may tear down this
  // very context if the callback retired it, and the object must outlive that.
  auto self = shared_from_this();
  ScriptScope scope;
  // Copied out of the entry, because clearing the timer, here or from the page, destroys the entry
  // while the values are still needed.
  JSValueRef callback = it->second.callback;
  std::vector<JSValueRef> args = it->second.args;
  bool repeats = it->second.repeats;
  // Kept for the call even when the page clears the timer meanwhile.
  JSValueProtect(ctx_, callback);
  for (auto a : args) JSValueProtect(ctx_, a);
  // A one-shot timer is gone before its callback runs, so clearing its own id inside the callback
  // has no effect. A repeating one stays in the map and can stop itself.
  if (!repeats) clearTimer(id);
  if (JSValueIsObject(ctx_, callback) && JSObjectIsFunction(ctx_, JSValueToObject(ctx_, callback, nullptr))) {
    JSValueRef exc = nullptr;
    JSObjectCallAsFunction(ctx_, JSValueToObject(ctx_, callback, nullptr), nullptr, args.size(), args.data(), &exc);
    if (exc) reportPageError(exc, "");
  } else {
    // A callback that is not a function is converted to text and run as a script, as browsers do
    // for setTimeout("go()", 100).
    runScript(toString(callback), "");
  }
  if (ctx_) {
    JSValueUnprotect(ctx_, callback);
    for (auto a : args) JSValueUnprotect(ctx_, a);
  }
}

// Starts a request through the host and calls back once with the result object. It returns 0, and
// never calls back, when there is no host, which is also the case after retire.
int ScriptContext::startFetch(const ScriptFetch& request, JSObjectRef callback) {
  ScriptHost* h = host();
  if (!h || !ctx_) return 0;
  int id = nextFetch_++;
  JSValueProtect(ctx_, callback);
  // Stored before the host is called, so that a host which completes at once already finds the
  // entry. The handle is not known yet and is filled in below.
  fetches_[id] = FetchEntry{nullptr, callback};
  std::weak_ptr<ScriptContext> weak = weak_from_this();
  auto handle = h->fetch(request, [weak, id](const ScriptFetchResult& result) {
    auto self = weak.lock();
    if (!self || self->retired_ || !self->ctx_) return;
    auto it = self->fetches_.find(id);
    if (it == self->fetches_.end()) return;
    JSObjectRef cb = it->second.callback;
    // Removed before the callback runs: if the page aborts this same id from inside it, abortFetch
    // finds nothing, and the unprotect at the end stays the only one. Until then cb remains
    // protected.
    self->fetches_.erase(it);
    ScriptScope scope;
    JSContextRef ctx = self->ctx_;
    JSObjectRef res = self->fetchResultObject(result);
    JSValueRef arg = res;
    JSValueRef exc = nullptr;
    JSObjectCallAsFunction(ctx, cb, nullptr, 1, &arg, &exc);
    if (exc) self->reportPageError(exc, "");
    if (self->ctx_) JSValueUnprotect(self->ctx_, cb);
  });
  // The entry may be gone already if the result came during the fetch call; looking it up again
  // avoids bringing back an entry for a finished request.
  if (auto it = fetches_.find(id); it != fetches_.end()) it->second.handle = handle;
  return id;
}

// Builds the object whose fields settle and xhrFinish read in the services script, in the same
// shape that blobResult gives for blob URLs. Renaming a key here therefore means changing it there
// as well; errorCode, for example, decides between a timeout and an error event.
JSObjectRef ScriptContext::fetchResultObject(const ScriptFetchResult& result) {
  JSContextRef ctx = ctx_;
  JSObjectRef res = JSObjectMake(ctx, nullptr, nullptr);
  auto set = [&](const char* k, JSValueRef v) {
    JSStr key(k);
    JSObjectSetProperty(ctx, res, key, v, kJSPropertyAttributeNone, nullptr);
  };
  set("ok", JSValueMakeBoolean(ctx, result.ok));
  set("status", JSValueMakeNumber(ctx, result.status));
  set("statusText", makeString(result.statusText));
  set("url", makeString(result.url));
  set("body", makeString(result.body));
  set("errorCode", JSValueMakeNumber(ctx, result.errorCode));
  std::vector<JSValueRef> pairs;
  // Headers become an array of [name, value] pairs and not an object, which keeps their order and
  // spelling; the script compares names without regard to case.
  for (const auto& [k, v] : result.headers) {
    JSValueRef kv[] = {makeString(k), makeString(v)};
    pairs.push_back(JSObjectMakeArray(ctx, 2, kv, nullptr));
  }
  set("headers", JSObjectMakeArray(ctx, pairs.size(), pairs.data(), nullptr));
  return res;
}

// Cancels without calling back to the page. As the entry leaves the map before cancel, a
// completion delivered during the cancel finds nothing, so the callback is not run and is
// unprotected once. Ids that are unknown or already finished are ignored.
void ScriptContext::abortFetch(int id) {
  auto it = fetches_.find(id);
  if (it == fetches_.end()) return;
  FetchEntry entry = std::move(it->second);
  fetches_.erase(it);
  if (entry.handle) entry.handle->cancel();
  JSValueUnprotect(ctx_, entry.callback);
}

}  // namespace platform::web

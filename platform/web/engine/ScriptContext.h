#pragma once
// One document's JavaScript context: a JSGlobalContext whose global object is
// the page's window, with the document tree exposed as script objects, timers
// on the main run loop, location, history, navigator, console, cookies,
// XMLHttpRequest, storage and events.
//
// Everything runs on the main thread. Script objects of nodes hold their nodes.
// A node's object is made when script first reaches the node and is collected
// like any object once script no longer refers to it; only objects that carry
// state of the page's own (listeners, properties set on them) are kept from
// collection, while their node is in the document, is held by native work, or
// belongs to a detached tree that script still reaches (see NodeWrappers.cpp).
// When the context goes away (retire()), timers and requests stop; at
// teardown every script object lets go of its node and the JavaScript context
// is released once no script of any page is running any more.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <string>
#include <unordered_map>
#include <vector>

#include <JavaScriptCore/JavaScript.h>

#include "platform/foundation/Timer.h"
#include "platform/web/WebTypes.h"
#include "platform/web/dom/Node.h"

struct OpaqueJSWeakObjectMap;

namespace platform::web {

struct LiveQuery;
class MutationObservers;
struct NodeRef;
struct WrapperRegistry;
class PageLayout;
class ScriptContext;
class StorageArea;
class PageResources;

// How a page asked for a navigation.
enum class PageNavigation { Link, Location, LocationReplace, Reload, Form };

// A request a page's script makes (XMLHttpRequest).
struct ScriptFetch {
  std::string method;
  std::string url;  // absolute
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  double timeoutSeconds = 0;  // 0: none of the page's own
};

struct ScriptFetchResult {
  bool ok = false;
  int status = 0;
  std::string statusText;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int errorCode = 0;  // the platform's code when !ok (-1001 a time-out)
};

// A fetch in flight that can be cancelled (after cancel() the completion never runs).
class ScriptFetchHandle {
 public:
  virtual ~ScriptFetchHandle() = default;
  virtual void cancel() = 0;
};

// What a context asks of the page that holds it. Every call comes on the main
// thread while page script may be waiting on the stack.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // A navigation of the page (asks the web view's delegate at once). `url` is
  // absolute; for a form, `method` and `body` too. Answers whether it was allowed.
  virtual bool pageNavigate(PageNavigation kind, const std::string& url, const std::string& method,
                            const std::string& body) = 0;
  virtual void historyGo(int delta) = 0;
  virtual int historyLength() = 0;
  // history.pushState/replaceState: the document's address changes, nothing loads.
  virtual void replaceDocumentUrl(const std::string& url) = 0;
  // history.pushState: a new entry of the same document with that address.
  virtual void pushDocumentUrl(const std::string& url) { replaceDocumentUrl(url); }
  // What names the page's current session history entry (history.state is kept by it).
  virtual int historyIndex() { return 0; }
  virtual std::string userAgent() = 0;
  virtual std::string cookies(const std::string& documentUrl) = 0;
  virtual void setCookie(const std::string& documentUrl, const std::string& cookie) = 0;
  virtual std::shared_ptr<ScriptFetchHandle> fetch(const ScriptFetch& request,
                                                   std::function<void(const ScriptFetchResult&)> completion) = 0;
  // A request the page's script waits for (synchronous XMLHttpRequest).
  virtual ScriptFetchResult fetchSync(const ScriptFetch& request) {
    (void)request;
    return ScriptFetchResult{};
  }
  // alert, confirm and prompt: recorded; they return at once.
  virtual void dialog(const std::string& kind, const std::string& message) = 0;
  // document.write: HTML for the place after the running parser script.
  virtual void documentWrite(const std::string& html) = 0;
  // The sessionStorage area of an origin for this page's web view (null: none).
  virtual std::shared_ptr<StorageArea> sessionStorage(const std::string& origin) {
    (void)origin;
    return nullptr;
  }
  // Viewport size (window.innerWidth / innerHeight).
  virtual std::pair<double, double> viewportSize() = 0;
  // The page's scroll position in the view (window.scrollX/Y), and scrolling it
  // (kept within the page).
  virtual std::pair<double, double> scrollOffset() { return {0, 0}; }
  virtual void scrollTo(double x, double y) {
    (void)x;
    (void)y;
  }
  // The document's style sheets and images, for its layout (null: none).
  virtual std::shared_ptr<PageResources> pageResources() { return nullptr; }
  // The script context of a frame element's document, made when the element
  // is in this page's tree and has none yet; null otherwise.
  virtual ScriptContext* frameContext(const dom::NodePtr& frame) {
    (void)frame;
    return nullptr;
  }
  // For the page of a frame: the context of the page around it and the frame
  // element (null for a top page).
  virtual ScriptContext* parentContext() { return nullptr; }
  virtual dom::NodePtr frameElement() { return nullptr; }
};

class ScriptContext : public std::enable_shared_from_this<ScriptContext>, private dom::MutationListener {
 public:
  static std::shared_ptr<ScriptContext> create(std::shared_ptr<dom::Document> document, ScriptHost* host);
  ~ScriptContext();

  const std::shared_ptr<dom::Document>& document() const { return document_; }
  JSGlobalContextRef context() const { return ctx_; }
  // The page's origin ("scheme://host[:port]"); a frame's about:blank page
  // has the origin of the page around it.
  std::string origin() const;
  bool retired() const { return retired_; }
  // Once torn down the context runs nothing and its objects answer nothing.
  bool tornDown() const { return tornDown_; }

  // Runs a script. On an exception `exception` (when given) gets its text and
  // the exception is written to the log; the result is then null.
  JSValueRef evaluate(const std::string& script, const std::string& sourceUrl, int line,
                      std::string* exception = nullptr);
  // The script's result as text: "" for undefined, null and exceptions;
  // objects by their toString.
  std::string evaluateToString(const std::string& script);
  // Calls the function that `path` names from the global object
  // ("adapter.callback"), with `this` the object holding it; the result as
  // evaluateToString gives it, "" when the path names no function.
  std::string callFunction(const std::string& path, const std::vector<ScriptArgument>& arguments);

  // popstate (with the state of the entry now current) or hashchange (with
  // the old and new URLs) at the window.
  void fireHistoryEvent(const std::string& type, const std::string& oldUrl, const std::string& newUrl);
  // Fires a plain event at a node (or at the window when `node` is null).
  // Returns false when a listener cancelled it.
  bool fireEvent(const dom::NodePtr& node, const std::string& type, bool bubbles, bool cancelable);
  // Runs a script element's text or fetched source.
  void runScript(const std::string& source, const std::string& sourceUrl);

  // Stops timers and requests and lets go of the host; the context stays usable
  // by script still on the stack until release.
  void retire();

  // The text of a JavaScript value; "" for undefined and null.
  std::string toString(JSValueRef value, JSValueRef* exception = nullptr);
  JSValueRef makeString(const std::string& text) const;

  // Native parts called from the bindings.
  JSValueRef wrap(const dom::NodePtr& node);
  // The node of a node object, this context's or another live one's (a frame's).
  dom::NodePtr unwrap(JSValueRef value) const;
  // The live context that made a node object, or null.
  static ScriptContext* ownerOf(JSContextRef ctx, JSValueRef value);
  JSValueRef styleObject(const dom::NodePtr& element);
  // A new object of `jsClass` standing for the element (computed styles).
  JSValueRef computedStyleObject(const dom::NodePtr& element, JSClassRef jsClass);
  // The page's style and layout, made on first use.
  PageLayout& layout();
  // The page's mutation observers (made when `create`; else null until then).
  MutationObservers* mutationObservers(bool create);
  // A static list (an array) of nodes, and a live one that answers `query` below `root` whenever read.
  JSValueRef list(const std::vector<dom::NodePtr>& nodes);
  JSValueRef liveList(const dom::NodePtr& root, LiveQuery query);
  // The page put state of its own on a node object (a listener, a property):
  // from now on the object is kept while its node is reachable.
  void retainNodeObject(JSObjectRef object);

  // Node and style objects made and not finalized yet, and those of them
  // the context keeps from collection.
  std::size_t nodeObjectCount() const;
  std::size_t heldNodeObjectCount() const { return held_.size(); }
  // A full collection now, finalizers included (tests and benchmarks).
  void collectGarbage();
  ScriptHost* host() const { return retired_ ? nullptr : host_; }
  JSObjectRef hooks() const { return hooks_; }
  void reportException(JSValueRef exception, const std::string& where);
  // An exception no page script caught: to window.onerror and the window's
  // error listeners, and to the log (without the source's query).
  void reportPageError(JSValueRef exception, const std::string& sourceUrl);

  // Timers and requests.
  int addTimer(JSValueRef callback, double delaySeconds, bool repeats, std::vector<JSValueRef> args);
  void clearTimer(int id);
  int startFetch(const ScriptFetch& request, JSObjectRef callback);
  // The object a page's request callback receives: ok, status, statusText, url, body, errorCode, headers.
  JSObjectRef fetchResultObject(const ScriptFetchResult& result);
  void abortFetch(int id);
  std::size_t activeTimerCount() const { return timers_.size(); }

  // The context of a JavaScript context, or null.
  static ScriptContext* from(JSContextRef ctx);

  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

 private:
  ScriptContext(std::shared_ptr<dom::Document> document, ScriptHost* host);
  NodeRef* refOf(JSValueRef value) const;
  void setUp();
  void protect(JSValueRef value);
  void teardown();
  friend void releaseRetiredContexts();

  struct TimerEntry {
    std::shared_ptr<Timer> timer;
    JSValueRef callback = nullptr;
    std::vector<JSValueRef> args;
    bool repeats = false;
  };
  struct FetchEntry {
    std::shared_ptr<ScriptFetchHandle> handle;
    JSObjectRef callback = nullptr;
  };
  void fireTimer(int id);

  // Node objects (NodeWrappers.cpp).
  struct KeptTree {
    std::weak_ptr<dom::Node> root;
    std::vector<std::weak_ptr<dom::Node>> members;  // nodes whose objects carry state
  };
  void childListWillChange(dom::Node& parent) override;
  void hold(JSObjectRef object, NodeRef& ref);
  void releaseKeptTrees();
  void sweepHeldObjects();
  void markKeptRoot(JSObjectRef object, const dom::Node& node);
  friend void sweepContexts();

  std::shared_ptr<dom::Document> document_;
  ScriptHost* host_;
  JSGlobalContextRef ctx_ = nullptr;
  JSObjectRef hooks_ = nullptr;
  std::map<std::string, JSObjectRef> protos_;
  std::unique_ptr<PageLayout> layout_;
  std::unique_ptr<MutationObservers> mutations_;
  std::shared_ptr<WrapperRegistry> wrappers_;
  ::OpaqueJSWeakObjectMap* nodeObjects_ = nullptr;   // node -> its object, weakly
  ::OpaqueJSWeakObjectMap* styleObjects_ = nullptr;  // element -> its style declaration, weakly
  std::unordered_set<JSObjectRef> held_;  // protected objects with state
  std::vector<KeptTree> kept_;  // detached trees whose objects keep each other
  std::uint64_t sweptTreeVersion_ = 0;
  bool heldChanged_ = false;
  std::vector<JSValueRef> protected_;
  std::map<int, TimerEntry> timers_;
  std::map<int, FetchEntry> fetches_;
  int nextTimer_ = 1;
  int nextFetch_ = 1;
  bool retired_ = false;
  bool tornDown_ = false;

};

// Marks that native code is about to run script (or is running it); contexts
// retired meanwhile are released when the outermost scope ends.
class ScriptScope {
 public:
  ScriptScope();
  ~ScriptScope();
  ScriptScope(const ScriptScope&) = delete;
  ScriptScope& operator=(const ScriptScope&) = delete;
  static bool active();
};

// Holds a retired context until no script runs, then tears it down.
void retireContext(std::shared_ptr<ScriptContext> context);
void releaseRetiredContexts();
// Lets each live context look at the node objects it keeps (no script may run).
void sweepContexts();

}  // namespace platform::web

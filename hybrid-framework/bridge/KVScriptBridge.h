#pragma once
// The native objects a web view publishes into its pages, and the private
// scheme through which a page may also call them.
//
// Each registered object is published into every frame of the attached web
// view (platform::web::WebView::publishObject: from the next document on) as
// a global object with one function per operation (the selector without its
// colons: "call:" gives call). A page's call reaches the operation later on
// the main queue, with its arguments as texts and the calling frame's own
// document URL, read by the engine from the frame; it returns undefined to
// the page, and answers go back as page function calls.
//
// A page may also navigate a frame to "kvbridge:<object>:<selector>" followed
// by ":s:<text>" for a text argument and ":f:<id>" for a function kept in the
// page's KVJSBridge.callbacks, each piece escaped once (encodeURIComponent),
// so one pass splits and decodes it; the web view hands that private-scheme
// call here (with the calling document's origin) and nothing loads.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/WebTypes.h"
#include "platform/web/WebView.h"

class KVScriptBridge {
 public:
  static constexpr const char* kScheme = "kvbridge";
  static constexpr const char* kPageObject = "KVJSBridge";

  // Calls a page function by its path from the window; answers the result as text.
  using PageCall = std::function<std::string(const std::string& functionPath,
                                             const std::vector<platform::web::ScriptArgument>& arguments)>;

  // A page function handed as an argument; calling it runs the page function.
  class Callback {
   public:
    Callback(std::string identifier, PageCall call) : identifier_(std::move(identifier)), call_(std::move(call)) {}
    const std::string& identifier() const { return identifier_; }
    // Calls the page function with the texts; with `removeAfterUse` the page
    // forgets the function first.
    void execute(const std::vector<std::string>& texts, bool removeAfterUse = true) const;

   private:
    std::string identifier_;
    PageCall call_;
  };

  // One argument of a page call: a text, or a page function.
  struct Argument {
    std::optional<std::string> text;
    std::shared_ptr<Callback> callback;
  };
  // An operation: its answer, when it has one, goes back to the page.
  // `callingDocumentURL` is the document whose script called (the web view's
  // WebRequest::requestingDocumentURL of the bridge call: its final URL, a
  // frame's own); "" when the web view could not tell.
  using Operation = std::function<std::optional<std::string>(const std::vector<Argument>& arguments,
                                                             const std::string& callingDocumentURL)>;

  struct Published {
    std::vector<std::string> selectors;  // "call:", "callnative:"
    std::map<std::string, Operation> operations;
  };

  // Publishes the registered objects (and those registered later) into the
  // pages of `view`, which owns this bridge and outlives it; `call` answers
  // the page. Once.
  void attach(platform::web::WebView& view, PageCall call);
  // Registers (or replaces) a native object under its page-side name.
  void registerObject(const std::string& name, Published object);
  bool hasObject(const std::string& name) const { return objects_.count(name) != 0; }
  size_t objectCount() const { return objects_.size(); }

  // Whether the URL is a bridge call.
  static bool isBridgeCall(const std::string& absoluteUrl);
  // Runs a bridge call made by the document `callingDocumentURL`; the
  // navigation is always refused afterwards.
  void handleBridgeCall(const std::string& absoluteUrl, const PageCall& call, const std::string& callingDocumentURL = "");

 private:
  void publish(const std::string& name);
  // Runs the operation `selector` of the object `name` with `arguments`;
  // nothing when either is not registered.
  void run(const std::string& name, const std::string& selector, std::vector<Argument> arguments,
           const PageCall& call, const std::string& callingDocumentURL);

  platform::web::WebView* view_ = nullptr;
  PageCall call_;
  std::map<std::string, Published> objects_;
  std::vector<std::string> order_;
};

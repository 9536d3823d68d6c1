#pragma once
// The page-side publication of native objects, and the synchronous frame
// exchange through which page functions call them.
//
// At every load start the bridge script defines the page-side bridge object;
// each registered native object is then published as a global object with one
// function per operation. A page function encodes its arguments into an
// address of the private scheme and navigates a hidden frame to it (one frame,
// kept in the page and made again only when the page removed it); the web
// view hands that request here before loading anything, the operation runs
// while the page's script waits, and its answer goes into the return slot that
// the page function reads back.
//
// The address is "kvbridge:<object>:<selector>" followed by ":s:<text>" for a
// text argument and ":f:<id>" for a function, each piece escaped once
// (encodeURIComponent), so one pass splits and decodes it. Answers and
// callback arguments reach the page as values of a function call, not as
// script text.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/WebTypes.h"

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

  // Registers (or replaces) a native object under its page-side name.
  void registerObject(const std::string& name, Published object);
  bool hasObject(const std::string& name) const { return objects_.count(name) != 0; }
  size_t objectCount() const { return objects_.size(); }

  // The scripts to evaluate after a load starts: the bridge script, then one
  // registration per native object.
  std::vector<std::string> publicationScripts() const;

  // Whether the URL is a bridge call.
  static bool isBridgeCall(const std::string& absoluteUrl);
  // Runs a bridge call made by the document `callingDocumentURL`; the
  // navigation is always refused afterwards.
  void handleBridgeCall(const std::string& absoluteUrl, const PageCall& call, const std::string& callingDocumentURL = "");

 private:
  std::map<std::string, Published> objects_;
  std::vector<std::string> order_;
};

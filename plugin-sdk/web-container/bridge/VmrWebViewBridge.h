#pragma once
// The process-wide "callnative" URL bridge of the plug-in web container, and
// the way back to the page.
//
// A plug-in page calls a native command by navigating (itself or a frame) to
// "callnative://<method>/<percent-encoded JSON array>"; the container refuses
// the navigation and hands the URL here. The bridge decodes the method name
// and the argument array [success function, failure function, parameters,
// optional {"returnType"}], turns them into the action message {"action",
// "arguments", "callback"} of the page command bridge and hands it to a new
// KVHybridProtocol, whose invoker runs "<method>:callBack:" of KVInterface.
// Malformed calls are reported to the page function "onCallVmrNativeError".
//
// Answers: a command answers a page function by name, in one of two reply
// forms: quoted, F('<answer as a string>'); (the default), or unquoted,
// F(<answer>); for a request whose element 3 asked for "returnType" "Object"
// (any case). Each command gets a request context (VmrRequestContext) with its
// own page, document, function names and form; answers given with it go
// there. The latest-request page (hybridWebView) and the process-wide reply
// form (that of the latest accepted request) serve only callers without a
// context.
//
// Deviations, where the plain rules would run outside text as code:
// - Only function names matching [A-Za-z_$][A-Za-z0-9_$.]* are evaluated; any
//   other evaluates nothing (logged without the name). This binds every sender.
// - The quoted form escapes backslash, quote, line feed, carriage return,
//   U+2028 and U+2029, as the framework's result scripts do.
// - The unquoted form inserts only a complete JSON text; any other answer
//   evaluates nothing and is logged (the plain rule makes it a script error
//   in the page, but inserting outside text as code would run it).
// - Log lines carry no argument text or answer: method and function names only.
//
// Main thread only; the state is plain, without lock.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrRequestContext.h"

class KVHybridWebView;
namespace platform::web {
class WebView;
}

// What executeHTMLRequest answers (and the scheme check's own "is callnative").
enum class VmrBridgeResult : unsigned {
  HandedOver = 1001,     // the action message went to the command bridge
  NotCallNative = 1002,  // not a "callnative" URL
  IsCallNative = 1003,   // the scheme check alone: a "callnative" URL
  BadArguments = 1004,   // arguments missing or malformed: reported
  NoMethodName = 1006,   // method name missing or empty: reported
  CloseWebView = 1009,   // "closeNativeWebview": the container closes the page
};

// The codes of the error report to "onCallVmrNativeError".
enum class VmrBridgeError : unsigned {
  RequestFailed = 1000,  // a command's own request failed (the device id)
  BadArguments = 1004,
  NoMethodName = 1006,
};

class VmrWebViewBridge {
 public:
  static constexpr const char* kScheme = "callnative";
  static constexpr const char* kCloseMethod = "closeNativeWebview";
  static constexpr const char* kErrorFunction = "onCallVmrNativeError";

  static std::shared_ptr<VmrWebViewBridge> sharedVmrWebViewBridge();

  // Handles one navigation to a "callnative" URL from `webview`, made by the
  // document `callingDocumentURL` (the navigation's
  // WebRequest::requestingDocumentURL; "" when unknown, never trusted).
  VmrBridgeResult executeHTMLRequest(const std::string& url, const std::shared_ptr<KVHybridWebView>& webview,
                                     const std::string& callingDocumentURL = "");
  // IsCallNative when the scheme is "callnative" in any case, else NotCallNative.
  static VmrBridgeResult handleHTMLRequestProtocal(const std::string& url);
  // The accepted argument array (JSON array of 2 or more elements), setting
  // the process-wide reply form from it; nothing otherwise (form unchanged).
  std::optional<platform::Json> handleHTMLRequestArgumentsJsonType(const std::string& url);
  // The fourth "/"-piece of the URL text percent-decoded as UTF-8; "" when it
  // does not decode; nothing with fewer than four pieces.
  static std::optional<std::string> getArgumentsJsonStringInURL(const std::string& url);
  // The text without surrounding white space and line breaks; "" for nothing.
  static std::string getNotNullString(const std::optional<std::string>& text);

  // ---- answers
  // Into the latest-request page, in the process-wide form.
  void sendResponseToHTMLWithResult(const std::optional<std::string>& result, const std::string& functionName);
  // Into the given web view, in the process-wide form.
  void sendResponseToHTMLWithResult(const std::optional<std::string>& result, const std::string& functionName,
                                    const std::shared_ptr<platform::web::WebView>& webView);
  // Into the context's page, in its form.
  void sendResponseToHTMLWithResult(const std::optional<std::string>& result, const std::string& functionName,
                                    const VmrRequestContext& context);
  // The message commands' sender: the same, always in the unquoted form.
  void sendMessageResponseToHTMLWithResult(const std::optional<std::string>& result, const std::string& functionName);
  void sendMessageResponseToHTMLWithResult(const std::optional<std::string>& result, const std::string& functionName,
                                           const VmrRequestContext& context);

  // {"errorCode": "<code>", "errorMsg": <the code's text>} to "onCallVmrNativeError":
  // into the latest-request page in the process-wide form, or into the
  // context's page in its form. Nothing without a page.
  void handleVmrWebErrorMessage(VmrBridgeError code);
  void handleVmrWebErrorMessage(VmrBridgeError code, const VmrRequestContext& context);
  // The error report's text of a code ("unknown error! ..." for codes without one).
  static std::string errorMessageForCode(unsigned code);

  // ---- request contexts
  // The context of a command with these arguments from this page view, made
  // by the document `callingDocumentURL`: with the page's main document now,
  // the function names of elements 0 and 1 and the form of element 3.
  VmrRequestContext contextForCommand(const platform::Json& arguments, const std::shared_ptr<KVHybridWebView>& webView,
                                      const std::string& callingDocumentURL) const;
  // "Object" (any case) in the "returnType" of element 3, when the array has
  // more than 3 elements and element 3 is an object, gives Unquoted.
  static VmrReplyForm replyFormForArguments(const platform::Json& arguments);
  // Whether a name may be evaluated as a page function.
  static bool isCallableFunctionName(const std::string& name);

  // The page view of the latest "callnative" request (cleared by the container).
  const std::shared_ptr<KVHybridWebView>& hybridWebView() const { return hybridWebView_; }
  void setHybridWebView(std::shared_ptr<KVHybridWebView> webView) { hybridWebView_ = std::move(webView); }
  // The process-wide reply form's text; nothing before the first accepted request.
  const std::optional<std::string>& replyForm() const { return replyForm_; }

  VmrWebViewBridge(const VmrWebViewBridge&) = delete;
  VmrWebViewBridge& operator=(const VmrWebViewBridge&) = delete;

 private:
  VmrWebViewBridge() = default;

  VmrReplyForm processReplyForm() const;
  static void deliver(const std::optional<std::string>& result, const std::string& functionName,
                      const std::shared_ptr<platform::web::WebView>& webView, VmrReplyForm form);
  static std::shared_ptr<platform::web::WebView> innerWebView(const std::shared_ptr<KVHybridWebView>& page);
  static std::optional<std::string> errorReport(VmrBridgeError code);

  std::shared_ptr<KVHybridWebView> hybridWebView_;
  std::optional<std::string> replyForm_;
};

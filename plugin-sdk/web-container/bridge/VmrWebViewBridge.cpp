/*
 * Turns a "callnative" URL into an action message for a new protocol object, and carries answers
 * back into the page as function calls. A request passes the scheme check, the method name, the
 * close command and the argument array in that order, and the first one that settles it ends the
 * request. The senders differ only in how they choose the web view and the reply form; they meet
 * in deliver, which holds the checks on what may be evaluated. The latest page and reply form are
 * shared by all requests, while a context keeps its own.
 */
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"

#include "hybrid-framework/bridge/KVHybridProtocol.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/web/WebView.h"
#include "plugin-sdk/core/state/VmrLog.h"

using platform::Json;
using platform::text::equalsIgnoreCase;

namespace {

// Each \\' in the source puts a backslash and a quote into the message itself.
constexpr const char* kHint =
    "callnative://nativeMethodName/[\\'successCallback\\',\\'failCallBack\\', [args1, args2,...]]";

// The method name of a "callnative" URL: its host, or (for a text the strict
// parser refuses) what stands between "://" and the next "/", "?" or "#".
std::string hostOf(const std::string& url) {
  if (auto parsed = platform::Url::parse(url)) return parsed->host();
  const auto start = url.find("://");
  if (start == std::string::npos) return "";
  const auto from = start + 3;
  const auto end = url.find_first_of("/?#", from);
  return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool isJsonText(const std::string& text) {
  return Json::accept(text);
}

}  // namespace

std::shared_ptr<VmrWebViewBridge> VmrWebViewBridge::sharedVmrWebViewBridge() {
  // The constructor is private, so std::make_shared could not call it; the lambda, written inside
  // a member function, can use new.
  static platform::ProcessInstance<VmrWebViewBridge> instance;
  return instance.get([] { return std::shared_ptr<VmrWebViewBridge>(new VmrWebViewBridge()); });
}

// ---- requests

VmrBridgeResult VmrWebViewBridge::executeHTMLRequest(const std::string& url,
                                                     const std::shared_ptr<KVHybridWebView>& webview,
                                                     const std::string& callingDocumentURL) {
  // Set ahead of the checks because the error reports below go to the latest-request page. A URL
  // that is then turned away has replaced the earlier page as well.
  hybridWebView_ = webview;
  if (handleHTMLRequestProtocal(url) == VmrBridgeResult::NotCallNative) return VmrBridgeResult::NotCallNative;

  // The name is trimmed, so one made only of white space counts as missing.
  const std::string method = getNotNullString(hostOf(url));
  if (method.empty()) {
    VMR_LOG("callnative request without a method name");
    handleVmrWebErrorMessage(VmrBridgeError::NoMethodName);
    return VmrBridgeResult::NoMethodName;
  }
  // Tested before the arguments are read, so closing needs no argument array and leaves the reply
  // form unchanged.
  if (equalsIgnoreCase(method, kCloseMethod)) return VmrBridgeResult::CloseWebView;

  auto arguments = handleHTMLRequestArgumentsJsonType(url);
  if (!arguments) {
    handleVmrWebErrorMessage(VmrBridgeError::BadArguments);
    return VmrBridgeResult::BadArguments;
  }

  // The method name serves as both action and callback; the page's own function names stay in
  // elements 0 and 1 of the arguments, where contextForCommand reads them.
  Json message = Json::object();
  message["action"] = method;
  message["arguments"] = *arguments;
  message["callback"] = method;
  auto text = KVInterface_Parser::stringWithObject(message);
  // With a null view the report has no page to go to and ends at once, but the caller still gets
  // BadArguments.
  if (!text || !webview) {
    handleVmrWebErrorMessage(VmrBridgeError::BadArguments);
    return VmrBridgeResult::BadArguments;
  }

  auto protocol = KVHybridProtocol::initWithWebView(webview);
  protocol->callnative(*text, callingDocumentURL);
  // The command bridge answers an unknown method later on the main queue,
  // through this protocol object: keep it until then.
  platform::DispatchQueue::main()->async([protocol] {});
  return VmrBridgeResult::HandedOver;
}

VmrBridgeResult VmrWebViewBridge::handleHTMLRequestProtocal(const std::string& url) {
  // Only the text before the first colon is compared, so "CallNative:x" passes and a text without
  // a colon does not.
  const auto colon = url.find(':');
  if (colon != std::string::npos && equalsIgnoreCase(url.substr(0, colon), kScheme))
    return VmrBridgeResult::IsCallNative;
  return VmrBridgeResult::NotCallNative;
}

std::optional<Json> VmrWebViewBridge::handleHTMLRequestArgumentsJsonType(const std::string& url) {
  auto text = getArgumentsJsonStringInURL(url);
  if (!text || text->empty()) {
    VMR_LOG("HTML页面传入参数不正确，程序不再解析参数");
    return std::nullopt;
  }
  auto parsed = KVInterface_Parser::parseJSONString(*text);
  if (!parsed) {
    VMR_LOG("页面传入的json参数格式有误");
    return std::nullopt;
  }
  // Two elements are the least accepted, one place for each page function; the parameters and the
  // options object may be absent.
  if (!parsed->is_array() || parsed->size() < 2) {
    VMR_LOG("HTML页面传入参数不正确，程序不再解析参数");
    return std::nullopt;
  }
  // Starting from "Json" keeps an earlier request's "Object" from carrying over to one that names
  // no return type. Any text other than "Object" is later read as the quoted form.
  std::string form = "Json";
  if (parsed->size() > 3 && (*parsed)[3].is_object()) {
    auto returnType = (*parsed)[3].find("returnType");
    if (returnType != (*parsed)[3].end() && returnType->is_string() && !returnType->get<std::string>().empty())
      form = returnType->get<std::string>();
  }
  // Stored only after all checks have passed, so a refused request does not change how pending
  // answers without a context are sent.
  replyForm_ = form;
  return parsed;
}

std::optional<std::string> VmrWebViewBridge::getArgumentsJsonStringInURL(const std::string& url) {
  const auto pieces = platform::text::split(url, "/");
  if (pieces.size() < 4) return std::nullopt;
  // Text that fails to decode becomes "", which the caller refuses just like a missing array.
  return platform::url::percentDecode(pieces[3]).value_or("");
}

std::string VmrWebViewBridge::getNotNullString(const std::optional<std::string>& text) {
  return text ? platform::text::trim(*text) : std::string();
}

// ---- answers

void VmrWebViewBridge::sendResponseToHTMLWithResult(const std::optional<std::string>& result,
                                                    const std::string& functionName) {
  auto inner = innerWebView(hybridWebView_);
  if (!inner || !inner->delegate()) {
    VMR_LOG("====webView.delegate ==  nil");
    return;
  }
  deliver(result, functionName, inner, processReplyForm());
}

void VmrWebViewBridge::sendResponseToHTMLWithResult(const std::optional<std::string>& result,
                                                    const std::string& functionName,
                                                    const std::shared_ptr<platform::web::WebView>& webView) {
  // The form is read when the answer is sent, not when its request came, so a request accepted in
  // between decides it. Answers that may come late need the context overload.
  deliver(result, functionName, webView, processReplyForm());
}

void VmrWebViewBridge::sendResponseToHTMLWithResult(const std::optional<std::string>& result,
                                                    const std::string& functionName,
                                                    const VmrRequestContext& context) {
  // If the page has gone, lock() gives null, innerWebView passes it on and deliver drops the
  // answer with a log line.
  deliver(result, functionName, innerWebView(context.page.lock()), context.replyForm);
}

void VmrWebViewBridge::sendMessageResponseToHTMLWithResult(const std::optional<std::string>& result,
                                                           const std::string& functionName) {
  deliver(result, functionName, innerWebView(hybridWebView_), VmrReplyForm::Unquoted);
}

void VmrWebViewBridge::sendMessageResponseToHTMLWithResult(const std::optional<std::string>& result,
                                                           const std::string& functionName,
                                                           const VmrRequestContext& context) {
  deliver(result, functionName, innerWebView(context.page.lock()), VmrReplyForm::Unquoted);
}

// The last step of each sender. A check that fails is logged and returns without telling the
// caller, so a command cannot learn from here whether its answer arrived.
void VmrWebViewBridge::deliver(const std::optional<std::string>& result, const std::string& functionName,
                               const std::shared_ptr<platform::web::WebView>& webView, VmrReplyForm form) {
  if (!webView || !webView->delegate()) {
    VMR_LOG("====webView.delegate ==  nil");
    return;
  }
  // An empty answer does not call the page function with an empty string; it does not call it at
  // all.
  if (!result || result->empty()) {
    VMR_LOG("resultJsonString参数不能为nil");
    return;
  }
  // Must come before the script is built, since the unquoted form puts the name into the script
  // text as it stands.
  if (!isCallableFunctionName(functionName)) {
    VMR_LOG("the page function name is not a script name; nothing evaluated");
    return;
  }
  if (form == VmrReplyForm::Unquoted) {
    // The answer becomes part of the script here. {"a":1} for the function show gives
    // show({"a":1}); while a text such as 1);x( is no complete JSON value and stops at this check.
    if (!isJsonText(*result)) {
      VMR_LOG("the answer to " + functionName + " is not a JSON text; nothing evaluated");
      return;
    }
    webView->stringByEvaluatingJavaScriptFromString(functionName + "(" + *result + ");");
  } else {
    // F('<answer>'); without a new script text: the answer arrives as the
    // same string the escaped literal would give.
    webView->callPageFunction(functionName, {*result});
  }
  VMR_LOG("sendResponseToHTMLWithResult: " + functionName);
}

// "app.onDone" passes; "f(1)" fails at the bracket and "1st" at its first character. Characters
// are taken as unsigned, so bytes above 127 fall outside the ranges and are refused.
bool VmrWebViewBridge::isCallableFunctionName(const std::string& name) {
  if (name.empty()) return false;
  auto head = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$'; };
  if (!head(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!head(c) && !(c >= '0' && c <= '9') && c != '.') return false;
  return true;
}

// ---- error report

void VmrWebViewBridge::handleVmrWebErrorMessage(VmrBridgeError code) {
  if (!hybridWebView_) return;
  // The report follows the reply form like any other answer: the page function gets a string in
  // the quoted form and an object in the unquoted one.
  sendResponseToHTMLWithResult(errorReport(code), kErrorFunction);
}

void VmrWebViewBridge::handleVmrWebErrorMessage(VmrBridgeError code, const VmrRequestContext& context) {
  // Returns ahead of deliver, so a vanished page leaves no log line here.
  if (context.page.expired()) return;
  sendResponseToHTMLWithResult(errorReport(code), kErrorFunction, context);
}

std::optional<std::string> VmrWebViewBridge::errorReport(VmrBridgeError code) {
  const unsigned number = static_cast<unsigned>(code);
  Json report = Json::object();
  // The code is sent as text, "1004" and not 1004, so page scripts receive a string.
  report["errorCode"] = std::to_string(number);
  report["errorMsg"] = errorMessageForCode(number);
  auto text = KVInterface_Parser::stringWithObject(report);
  if (!text) return std::nullopt;
  // Line breaks between JSON tokens are only layout, and those inside strings are written as
  // escapes, so removing them leaves the report's content as it was.
  return platform::text::replaceAll(*text, "\n", "");
}

std::string VmrWebViewBridge::errorMessageForCode(unsigned code) {
  // RequestFailed (1000) has no case of its own and gets the default text.
  switch (code) {
    case 1004:
      return std::string(
                 "no arguments input or arguments not right! you should reference to the open API document for "
                 "comprehensive information.For a tip, you should call native like : ") +
             kHint;
    case 1006:
      return std::string("no native method name input! you should call native like : ") + kHint;
    default:
      return std::string("unknown error! But for a warm tip: you should call native like : ") + kHint;
  }
}

// ---- request contexts

VmrRequestContext VmrWebViewBridge::contextForCommand(const Json& arguments,
                                                      const std::shared_ptr<KVHybridWebView>& webView,
                                                      const std::string& callingDocumentURL) const {
  VmrRequestContext context;
  // Held weakly, so a command that keeps its context for long does not keep the page alive.
  context.page = webView;
  context.documentURL = callingDocumentURL;
  // Taken now, so a later navigation of the page does not alter it. Without an inner view it stays
  // "", which VmrPageTrust::isTrustedCall refuses.
  if (auto inner = innerWebView(webView)) context.mainDocumentURL = inner->documentURL();
  auto text = [&](size_t index) {
    // An absent or non-text element gives "", a name isCallableFunctionName refuses, so an answer
    // sent to it evaluates nothing.
    if (!arguments.is_array() || arguments.size() <= index || !arguments[index].is_string()) return std::string();
    return arguments[index].get<std::string>();
  };
  context.successFunction = text(0);
  context.failureFunction = text(1);
  context.replyForm = replyFormForArguments(arguments);
  return context;
}

VmrReplyForm VmrWebViewBridge::replyFormForArguments(const Json& arguments) {
  // ["ok","fail",[],{"returnType":"object"}] has four elements and gives Unquoted; without its
  // last element it gives Quoted. The size test must come before the index is used.
  if (!arguments.is_array() || arguments.size() <= 3 || !arguments[3].is_object()) return VmrReplyForm::Quoted;
  auto returnType = arguments[3].find("returnType");
  if (returnType == arguments[3].end() || !returnType->is_string()) return VmrReplyForm::Quoted;
  return equalsIgnoreCase(returnType->get<std::string>(), "Object") ? VmrReplyForm::Unquoted : VmrReplyForm::Quoted;
}

VmrReplyForm VmrWebViewBridge::processReplyForm() const {
  // Before the first accepted request there is no stored form, and the answer is Quoted.
  return replyForm_ && equalsIgnoreCase(*replyForm_, "Object") ? VmrReplyForm::Unquoted : VmrReplyForm::Quoted;
}

std::shared_ptr<platform::web::WebView> VmrWebViewBridge::innerWebView(const std::shared_ptr<KVHybridWebView>& page) {
  // Accepting null here lets the senders pass an expired page straight through to deliver's own
  // check.
  return page ? page->webView() : nullptr;
}

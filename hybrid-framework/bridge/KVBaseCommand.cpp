/*
 * Turns a page's message into a command object. Text goes through the JSON parser and on to
 * commandWithMessage, which tells two message shapes apart and brings both to one form: a method
 * name, arguments and an optional callback id. initWithArguments skips the parsing and stores the
 * fields it is given. Nothing here runs the command or calls its completion, and unusable input
 * gives a command with an empty method name, not a null pointer.
 */
#include "hybrid-framework/bridge/KVBaseCommand.h"

#include "hybrid-framework/parser/KVJsonParser.h"

std::shared_ptr<KVBaseCommand> KVBaseCommand::commandWithJson(const std::string& json,
                                                              const std::weak_ptr<KVHybridWebView>& webView,
                                                              KVCommandCallback callBack) {
  return initWithJson(json, webView, std::string(), std::move(callBack));
}

std::shared_ptr<KVBaseCommand> KVBaseCommand::initWithJson(const std::string& json,
                                                           const std::weak_ptr<KVHybridWebView>& webView,
                                                           const std::string& domain, KVCommandCallback callBack) {
  auto parsed = KVJsonParser::objectFromJsonString(json);
  // Text that does not parse goes on as a null value, so the caller still gets a command, one with
  // neither class nor method name.
  return commandWithMessage(parsed ? *parsed : platform::Json(), webView, domain, std::move(callBack));
}

std::shared_ptr<KVBaseCommand> KVBaseCommand::commandWithMessage(const platform::Json& message,
                                                                 const std::weak_ptr<KVHybridWebView>& webView,
                                                                 const std::string& domain, KVCommandCallback callBack) {
  // make_shared cannot reach the private constructor, hence the plain new.
  auto command = std::shared_ptr<KVBaseCommand>(new KVBaseCommand());
  command->webView_ = webView;
  command->callbackBlock_ = std::move(callBack);
  command->domain_ = domain;
  // The web view, completion and domain are set before this return, so even a command without a
  // method can still report back through its completion.
  if (!message.is_object()) return command;
  command->className_ = "KVInterface";
  auto service = message.find("service");
  if (service != message.end() && service->is_string() && *service == "native_call") {
    auto method = message.find("method");
    if (method != message.end() && method->is_string()) command->methodName_ = method->get<std::string>();
    auto args = message.find("args");
    platform::Json list = (args != message.end() && args->is_array()) ? *args : platform::Json::array();
    // The first entry is the callback id, the rest are the arguments: ["cb1", 1, 2] gives the id
    // "cb1" and [1, 2]. A first entry that is not a string leaves the id unset and is still
    // dropped from the arguments.
    if (!list.empty() && list[0].is_string()) command->callbackID_ = list[0].get<std::string>();
    platform::Json rest = platform::Json::array();
    for (size_t i = 1; i < list.size(); ++i) rest.push_back(list[i]);
    command->arguments_ = std::move(rest);
  } else {
    command->isZQWProtocol_ = true;
    auto action = message.find("action");
    if (action != message.end() && action->is_string()) command->methodName_ = action->get<std::string>();
    auto arguments = message.find("arguments");
    // Taken as it stands, whatever its JSON type, and null when missing, whereas the native_call
    // shape always yields an array.
    command->arguments_ = arguments != message.end() ? *arguments : platform::Json();
    auto callback = message.find("callback");
    if (callback != message.end() && callback->is_string()) command->callbackID_ = callback->get<std::string>();
  }
  return command;
}

std::shared_ptr<KVBaseCommand> KVBaseCommand::initWithArguments(
    const platform::Json& arguments, const std::weak_ptr<KVHybridWebView>& webView, KVCommandCallback callback,
    const std::string& className, const std::string& methodName, const std::optional<std::string>& callbackID,
    const std::string& domain, bool isZQWProtocol) {
  auto command = std::shared_ptr<KVBaseCommand>(new KVBaseCommand());
  command->arguments_ = arguments;
  command->webView_ = webView;
  command->callbackBlock_ = std::move(callback);
  command->className_ = className;
  command->methodName_ = methodName;
  command->callbackID_ = callbackID;
  command->domain_ = domain;
  command->isZQWProtocol_ = isZQWProtocol;
  return command;
}

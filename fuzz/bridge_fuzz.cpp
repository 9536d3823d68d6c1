// What a page sends the bridge: frame addresses of the private scheme (first
// line of the input) and command messages (the rest).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hybrid-framework/bridge/KVBaseCommand.h"
#include "hybrid-framework/bridge/KVCommandInvoker.h"
#include "hybrid-framework/bridge/KVScriptBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto newline = text.find('\n');
  const std::string address(text.substr(0, newline));
  // Without a newline the address is the whole input and the message is empty; npos + 1 would wrap
  // to 0 and repeat the input as the message.
  const std::string message(newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1));

  KVScriptBridge bridge;
  KVScriptBridge::Published object;
  object.selectors = {"call:", "callnative:"};
  // Joins the text arguments and runs each callback with the text gathered so far: for "a", a
  // callback and "b", the callback gets "a" and the return value is "ab".
  auto echo = [](const std::vector<KVScriptBridge::Argument>& arguments,
                 const std::string&) -> std::optional<std::string> {
    std::string all;
    for (const auto& a : arguments) {
      if (a.text) all += *a.text;
      if (a.callback) a.callback->execute({all});
    }
    return all;
  };
  object.operations = {{"call:", echo}, {"callnative:", echo}};
  bridge.registerObject("Tessarin_NATIVE", object);
  // Addresses that are not bridge calls are skipped here, but the message part below still runs
  // for them.
  if (KVScriptBridge::isBridgeCall(address))
    bridge.handleBridgeCall(address, [](const std::string& path, const std::vector<platform::web::ScriptArgument>&) {
      return path;
    });

  // The empty weak pointer locks to null, so the message is parsed with no web view behind it.
  auto command = KVBaseCommand::commandWithJson(message, std::weak_ptr<KVHybridWebView>(), nullptr);
  (void)command->arguments();
  KVCommandInvoker::excute(message, std::weak_ptr<KVHybridWebView>(), [](bool, const std::optional<std::string>&, const std::optional<std::string>&,
                                            int) {});
  return 0;
}

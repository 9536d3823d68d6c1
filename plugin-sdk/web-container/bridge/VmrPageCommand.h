#pragma once
// What all page commands of the plug-in SDK share: registration, the rule for
// a present parameter and the answer texts. A command is an operation
// "<name>:callBack:" of KVInterface, registered through KVInterface::addAction;
// its handler receives a VmrPageCall that carries the arguments and the
// request context and through which it answers. The page commands never call
// the framework's completion callback. Before a handler runs, a command that
// needs a trusted page (VmrCommandTrust) is refused for any other
// (VmrPageTrust), on every calling path.
//
//   VmrPageCommand::addCommand("setGoBackPosition", [](const VmrPageCall& call) {
//     if (!call.checkLength(2)) return;
//     auto* parameters = call.objectParameters();
//     if (!parameters) return;
//     ...
//     call.succeed("setPosition---Success");
//   });
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"

class VmrPageCommand {
 public:
  using Handler = std::function<void(const VmrPageCall& call)>;

  // Adds "<name>:callBack:" to the command table.
  static void addCommand(const std::string& name, Handler handler);
  static void removeCommand(const std::string& name);

  // The common "present" rule: a text is present when it is not empty, any
  // other value when it is there and not null.
  static bool isPresent(const platform::Json* value);
  // The same for a key of an object.
  static bool isPresent(const platform::Json& object, const std::string& key);
  // Whether a page-supplied address may be opened: an absolute http or https
  // URL with a host. The commands that open an address (the protocol page,
  // another plug-in, the page after the login) refuse any other ("file:",
  // "javascript:", "data:", another app's scheme) with their failure answer.
  static bool isWebAddress(const std::string& address);
  // The compact JSON text (one line) of an object or array answer, written by
  // the JSON facade; nothing when it cannot be written.
  static std::optional<std::string> answerText(const platform::Json& object);
};

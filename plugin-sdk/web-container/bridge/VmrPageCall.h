#pragma once
// One call of a page command: its argument array [success function, failure
// function, parameters, optional {"returnType"}] and its request context. The
// command reads its parameters here and answers through it, so every answer,
// also a late one from a completion, goes to the page, functions and reply
// form of this call.
//
// A call is a value: copy it into the completions that answer later. Main
// thread only, as the page commands are.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrRequestContext.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"

class VmrWebViewController;

class VmrPageCall {
 public:
  VmrPageCall(platform::Json arguments, VmrRequestContext context);

  const platform::Json& arguments() const { return arguments_; }
  const VmrRequestContext& context() const { return context_; }
  // Elements in the argument array (0 when it is not an array).
  std::size_t count() const;
  // Element `index`, or nullptr.
  const platform::Json* element(std::size_t index) const;
  // Element 2: the command's parameters, or nullptr.
  const platform::Json* parameters() const { return element(2); }
  // A value of the parameter object (element 2), or nullptr when element 2 is
  // no object or has no such key.
  const platform::Json* parameter(const std::string& key) const;

  // ---- the common checks: each reports 1004 itself when it fails
  // The array has more than `moreThan` elements.
  bool checkLength(std::size_t moreThan) const;
  // Element 2 is a JSON object (an array, a text); nullptr after the report otherwise.
  const platform::Json* objectParameters() const;
  const platform::Json* arrayParameters() const;
  const platform::Json* textParameters() const;

  // ---- answers (nothing is delivered for an empty answer)
  // To the function of element 0 or 1, in the call's reply form.
  void succeed(const std::string& answer) const;
  void fail(const std::string& answer) const;
  // The compact JSON text of an object (or array) answer.
  void succeedWithObject(const platform::Json& object) const;
  void failWithObject(const platform::Json& object) const;
  // The message commands' sender: always unquoted.
  void succeedMessage(const platform::Json& object) const;
  void failMessage(const platform::Json& object) const;
  // To "onCallVmrNativeError" (1004 for bad arguments, 1000 for a failed request).
  void reportError(VmrBridgeError code) const;

  // The call comes from a trusted page (VmrPageTrust::isTrustedCall).
  bool isTrustedPage() const;
  // The container showing the calling page: the delegate of the call's page
  // view when it is a VmrWebViewController; nullptr otherwise.
  std::shared_ptr<VmrWebViewController> pageController() const;

 private:
  enum class Kind { Object, Array, Text };
  const platform::Json* parametersOfKind(Kind kind) const;

  platform::Json arguments_;
  VmrRequestContext context_;
};

#pragma once
// The host's answer to a page's "h5InvokeHostApp" request (the object form),
// made once per answer by VelmoraLib::onBackToHostAppNativeHandleType:
// - type 0: the answer x as a JSON string to the request's success function
//   (a text as it is, "success" for none, any other value its text form);
// - types 1 and 2: {"code": 10010, "message": x when it is a non-empty text,
//   else ""} to its failure function;
// - other types answer nothing.
// The waiting request is forgotten after any answer, so a second answer finds
// none and answers nothing.
//
// The waiting request is kept with its request context (page, functions,
// reply form), and VmrGlobalVar webviewArgs holds its argument array: a later
// request replaces it and the earlier one goes unanswered.
//
// Deviation: type 0 writes x as a JSON string, its quotes, backslashes and
// control characters escaped; enclosed in bare double quotes a quote in x
// would end the string early and the rest of x would reach the page as
// script.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"

class VmrPageCall;

class VmrWebPluginInvokeHostAppContent {
 public:
  static std::shared_ptr<VmrWebPluginInvokeHostAppContent> create();

  void hostAppBackToH5(std::int32_t type, const platform::Json& backPargram);

  // The request that waits for the host's answer (replacing any earlier one).
  static void setWaitingRequest(const VmrPageCall& call);
  static bool hasWaitingRequest();
  // The answer text of type 0.
  static std::string successAnswer(const platform::Json& backPargram);

  static constexpr int kFailureCode = 10010;
};

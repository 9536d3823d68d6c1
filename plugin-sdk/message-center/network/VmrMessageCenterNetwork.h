#pragma once
// The pull entry: the message-center facade calls it after its own gate. It
// refuses a first page within requestTimeLimit seconds (VmrGlobalVar) of the
// last successful first page, on the platform's wall clock, and any page while
// another pull is in flight; otherwise it marks the pull in flight and starts
// it through the bridge.
//
// Each call gets exactly one completion, on the main queue, later than the
// call: a refused call answers NO (no list, model 0) on its own block; a
// started pull's block, kept from its start, gets the pull's outcome. A
// success (YES, the page's messages or nothing, the next model) is followed by
// the notifications "VelmoraRenewMessageListNotification" and
// "kVelmoraLibDidReceiveMessageNotification". The in-flight flag is cleared by
// the pull's own outcome (0x2002 or 0x2003, or a pull that did not start),
// never by 0x2001.
//
// Model values: 0 neither stream has more, 1 only public messages, 2 only
// private, 3 both, 4 only protected private messages.
//
// Thread rules: main thread only. One entry per process; tests reset it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrMessageCenterNetwork {
 public:
  using PullBlock = std::function<void(const std::optional<platform::Json>& list, int model, bool success)>;

  static constexpr const char* kRenewMessageListNotification = "VelmoraRenewMessageListNotification";
  static constexpr const char* kDidReceiveMessageNotification = "kVelmoraLibDidReceiveMessageNotification";

  static std::shared_ptr<VmrMessageCenterNetwork> sharedVmrMessageCenterNetwork();

  // A first page; with timeLimit the minimum interval applies.
  void requestMessageList(bool timeLimit, PullBlock requestSucess);
  // A later page; `refuse` answers NO at once.
  void requestMessageList(bool refuse, const std::string& model, const std::string& publicStartTime,
                          const std::string& publicEndTime, const std::string& publicPageNum,
                          const std::string& privateStartTime, const std::string& privateEndTime,
                          const std::string& privatePageNum, PullBlock requestSucess);

  // The running pull's outcome: delivered to its block, which is then dropped.
  void requestBackWithResult(bool result, const std::optional<platform::Json>& list, int model);

  // The block of the pull now running (none between pulls).
  const PullBlock& requestCallBackInfo() const { return requestCallBackInfo_; }

  VmrMessageCenterNetwork(const VmrMessageCenterNetwork&) = delete;
  VmrMessageCenterNetwork& operator=(const VmrMessageCenterNetwork&) = delete;

 private:
  VmrMessageCenterNetwork() = default;
  // Delivers to `block` on the main queue, with the notifications for YES.
  static void deliver(PullBlock block, bool result, std::optional<platform::Json> list, int model);
  // Checks the in-flight flag and the bridge and starts the pull; false (and NO delivered) when refused.
  bool start(PullBlock& requestSucess, const std::function<void()>& send);

  PullBlock requestCallBackInfo_;
};

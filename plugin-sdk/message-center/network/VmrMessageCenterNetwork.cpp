/*
 * Gates message pulls and routes their outcomes back to the callers. Both requestMessageList forms
 * go through start, which parks the caller's block and raises the shared in-flight flag before the
 * bridge is asked to send. The bridge later calls requestBackWithResult, which passes the parked
 * block to deliver. Refusals go to deliver with the caller's own block, so the parked one stays
 * untouched. The flag lives in VmrGlobalVar and is lowered by the bridge, not here.
 */
#include "plugin-sdk/message-center/network/VmrMessageCenterNetwork.h"

#include <cmath>

#include "hybrid-framework/core/base/KVString.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/message-center/network/VmrMessageCenterNetworkBridge.h"

#define ENTRY_LOG(message) VMR_LOG(message)

std::shared_ptr<VmrMessageCenterNetwork> VmrMessageCenterNetwork::sharedVmrMessageCenterNetwork() {
  static platform::ProcessInstance<VmrMessageCenterNetwork> instance;
  return instance.get([] { return std::shared_ptr<VmrMessageCenterNetwork>(new VmrMessageCenterNetwork()); });
}

void VmrMessageCenterNetwork::deliver(PullBlock block, bool result, std::optional<platform::Json> list, int model) {
  // Everything is captured by value because the task runs after the caller has returned. The block
  // runs before the notifications, so its work is done when observers hear of the page.
  platform::DispatchQueue::main()->async([block = std::move(block), result, list = std::move(list), model] {
    if (block) block(list, model, result);
    if (!result) return;
    platform::NotificationCenter::defaultCenter().post(kRenewMessageListNotification);
    platform::NotificationCenter::defaultCenter().post(kDidReceiveMessageNotification);
  });
}

bool VmrMessageCenterNetwork::start(PullBlock& requestSucess, const std::function<void()>& send) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (state->messageListRequestFlag()) {
    ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::messageListRequestFlag::YES");
    deliver(std::move(requestSucess), false, std::nullopt, 0);
    return false;
  }
  ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::messageListRequestFlag::NO");
  if (!VmrMessageCenterNetworkBridge::GetInstance()) {
    deliver(std::move(requestSucess), false, std::nullopt, 0);
    return false;
  }
  ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::pbridge");
  // Block and flag must be in place before send: a pull that cannot start reports back from inside
  // send, which takes the block and lowers the flag again.
  requestCallBackInfo_ = std::move(requestSucess);
  state->setMessageListRequestFlag(true);
  send();
  return true;
}

void VmrMessageCenterNetwork::requestMessageList(bool timeLimit, PullBlock requestSucess) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (timeLimit && state->getMessageListTime() != 0) {
    const double now = std::trunc(platform::clock::wallNow());
    // The clock is cut to whole seconds: with a stamp of 1000 and a limit of 600, 1599.9 counts as
    // 599 seconds and is refused, 1600 passes. The absolute difference also refuses when the clock
    // was set back slightly.
    if (std::fabs(now - state->getMessageListTime()) < state->requestTimeLimit()) {
      ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::isTimeLimit:YES");
      deliver(std::move(requestSucess), false, std::nullopt, 0);
      return;
    }
  }
  ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::isTimeLimit:NO");
  start(requestSucess, [] { VmrMessageCenterNetworkBridge::GetInstance()->requestMessageList(); });
}

void VmrMessageCenterNetwork::requestMessageList(bool refuse, const std::string& model,
                                                 const std::string& publicStartTime, const std::string& publicEndTime,
                                                 const std::string& publicPageNum, const std::string& privateStartTime,
                                                 const std::string& privateEndTime, const std::string& privatePageNum,
                                                 PullBlock requestSucess) {
  if (refuse) {
    deliver(std::move(requestSucess), false, std::nullopt, 0);
    return;
  }
  ENTRY_LOG("VmrMessageCenterNetwork::requestMessageList::isTimeLimit:NO");
  // Capturing by reference is enough, since start runs send before it returns or not at all.
  start(requestSucess, [&] {
    using _jq_kv::KVString;
    VmrMessageCenterNetworkBridge::GetInstance()->requestNextMessageList(
        KVString::FromUtf8(model), KVString::FromUtf8(publicStartTime), KVString::FromUtf8(publicEndTime),
        KVString::FromUtf8(publicPageNum), KVString::FromUtf8(privateStartTime), KVString::FromUtf8(privateEndTime),
        KVString::FromUtf8(privatePageNum));
  });
}

void VmrMessageCenterNetwork::requestBackWithResult(bool result, const std::optional<platform::Json>& list,
                                                    int model) {
  PullBlock block = std::move(requestCallBackInfo_);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
  requestCallBackInfo_ = nullptr;
  deliver(std::move(block), result, list, model);
}

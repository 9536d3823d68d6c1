#pragma once
// The single-instance object of "checkLoginStatus": it asks the server for
// the agent's login state (VmrUserPrincipalBySignManager) and answers the
// page {"loginStatus", "clientNo", "memberId"}, or the text
// "UserPrincipalBySign接口返回错误" when the request fails. argsArray keeps the
// argument array of the latest call.
//
// Deviation: each call is answered into its own page and functions. Every
// request gets a delegate of its own that holds the call (its request
// context), so two calls in quick succession each receive their own answer
// (sending both to the functions of the latest call would give one page the
// other's state and leave the first call unanswered).
//
// Created on first use, released by the process start-over. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"

class VmrUserPrincipalBySignManager;

class KVInterface_CheckLoginStatus : public std::enable_shared_from_this<KVInterface_CheckLoginStatus> {
 public:
  static std::shared_ptr<KVInterface_CheckLoginStatus> sharedKVInterface_CheckLoginStatus();

  // Checks the arguments (more than 2 elements, else 1004), keeps them and
  // starts the request.
  void checkLoginStatus(const VmrPageCall& call);
  const platform::Json& argsArray() const { return argsArray_; }

  // The answers of one request to its call.
  static void getUserLoginStateSuccessInfo(const std::string& info, const VmrPageCall& call);
  static void getUserLoginStateFialInfo(const VmrPageCall& call);
  // The page's answer for a reply text of the user-principal request.
  static platform::Json loginStateAnswer(const std::string& info);
  // The login status of a reply's "code" and "loginType" (texts, "" for none).
  static int loginStatus(const std::string& code, std::string loginType);

  static constexpr const char* kFailureText = "UserPrincipalBySign接口返回错误";

  // Requests waiting for their answer; for tests.
  std::size_t pendingRequests() const { return pending_.size(); }

  KVInterface_CheckLoginStatus(const KVInterface_CheckLoginStatus&) = delete;
  KVInterface_CheckLoginStatus& operator=(const KVInterface_CheckLoginStatus&) = delete;

 private:
  class Request;
  KVInterface_CheckLoginStatus() = default;
  void finished(const Request* request);

  platform::Json argsArray_;
  std::vector<std::shared_ptr<Request>> pending_;
};

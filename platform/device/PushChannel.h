#pragma once
// The stand-in of the system's push service: it answers the application's
// registration for remote notifications and brings it the payloads a test or
// the application sends.
//
// - install() makes the application object hand its registrations here (the
//   application's entry and tests call it; without it a registration gets no
//   answer). Each registration is answered on the main queue as the setting
//   says: with the device token (by default 32 random bytes made once per
//   sandbox and kept under Library), with an error, or not at all.
// - deliver() hands a payload to the running application (its delegate's
//   three-argument method, else the two-argument one);
//   deliverWhileNotRunning() keeps it for the next launch's options.
//
// Threads: the main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

namespace platform {

class PushChannel {
 public:
  enum class Answer { Token, Error, Nothing };
  static constexpr const char* kTokenFileName = "PushChannel.token";

  static std::shared_ptr<PushChannel> shared();
  static void install();

  void setAnswer(Answer answer) { answer_ = answer; }
  Answer answer() const { return answer_; }
  // Replaces the token registrations answer with; an empty token is sent as it is.
  void setDeviceToken(const Data& token) { token_ = token; }
  // The token registrations answer with.
  Data deviceToken();
  void setError(int code, std::string message);

  // The application asked to register (Application::registerForRemoteNotifications).
  void registrationRequested();
  int registrationsAnswered() const { return answered_; }

  void deliver(const Json& payload);
  void deliverWhileNotRunning(const Json& payload);
  // {kLaunchOptionsRemoteNotificationKey: payload} once, after
  // deliverWhileNotRunning; else {}.
  Json takeLaunchOptions();

 private:
  Answer answer_ = Answer::Token;
  std::optional<Data> token_;
  int errorCode_ = 3010;
  std::string errorMessage_ = "remote notifications are not supported";
  int answered_ = 0;
  std::optional<Json> launchPayload_;
};

}  // namespace platform

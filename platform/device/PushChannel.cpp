/*
 * Answers push registrations from settings held in one shared object, and keeps at most one
 * payload for the next launch. Once install() has hooked the application, each registration
 * reaches registrationRequested(), which posts the answer to the main run loop instead of calling
 * back at once. The token comes from memory, then from its file, and is generated only when
 * neither has one.
 */
#include "platform/device/PushChannel.h"

#include <openssl/rand.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"

namespace platform {

std::shared_ptr<PushChannel> PushChannel::shared() {
  static ProcessInstance<PushChannel> instance;
  return instance.get([] { return std::make_shared<PushChannel>(); });
}

void PushChannel::install() {
  ui::Application::shared().setRemoteNotificationService([] { PushChannel::shared()->registrationRequested(); });
}

Data PushChannel::deviceToken() {
  if (token_) return *token_;
  const std::string path = sandbox::library() + "/" + kTokenFileName;
  auto kept = FileManager::contentsAtPath(path);
  // A file of any other length counts as missing and is replaced; a token given to
  // setDeviceToken() skips this check and is not written to disk.
  if (kept && kept->size() == 32) {
    token_ = *kept;
    return *token_;
  }
  Data made(32);
  RAND_bytes(made.data(), static_cast<int>(made.size()));
  FileManager::createDirectoryAtPath(sandbox::library());
  FileManager::writeAtomically(path, made, 0600);
  token_ = made;
  return made;
}

void PushChannel::setError(int code, std::string message) {
  errorCode_ = code;
  errorMessage_ = std::move(message);
}

void PushChannel::registrationRequested() {
  // Returns before the count, so ignored registrations are not included in
  // registrationsAnswered().
  if (answer_ == Answer::Nothing) return;
  ++answered_;
  if (answer_ == Answer::Error) {
    // Copied now, so a setError() made before the block runs does not alter this answer.
    int code = errorCode_;
    std::string message = errorMessage_;
    RunLoop::main().post([code, message] { ui::Application::shared().simulateFailedToRegisterForRemoteNotifications(code, message); });
    return;
  }
  Data token = deviceToken();
  RunLoop::main().post([token] { ui::Application::shared().simulateRegisteredForRemoteNotifications(token); });
}

void PushChannel::deliver(const Json& payload) { ui::Application::shared().simulateRemoteNotification(payload); }

// A second payload replaces one not yet taken.
void PushChannel::deliverWhileNotRunning(const Json& payload) { launchPayload_ = payload; }

Json PushChannel::takeLaunchOptions() {
  Json options = Json::object();
  if (!launchPayload_) return options;
  options[ui::kLaunchOptionsRemoteNotificationKey] = *launchPayload_;
  launchPayload_.reset();
  return options;
}

}  // namespace platform

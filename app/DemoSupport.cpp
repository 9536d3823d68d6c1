#include "app/DemoSupport.h"

#include <optional>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "testing/server/LocalServer.h"
#include "testing/server/SdkServer.h"

namespace app {

void keepRequestConfiguration(const platform::testing::SdkServer& sdk) {
  platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
  platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk.configurationXml());
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
}

std::string messagePullPath(const platform::testing::LocalServer& server) {
  const std::string url = VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kPullMsg).value_or("");
  const std::string base = server.baseUrl();
  return url.rfind(base, 0) == 0 ? url.substr(base.size()) : platform::testing::SdkServer::actionPath("prd", "pullMsg");
}

std::optional<PulledPage> pullFirstPageNow() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const double limit = state->requestTimeLimit();
  state->setRequestTimeLimit(0);
  std::optional<PulledPage> page;
  VmrMessageCenterManager::requestMessageList(true, [&](const std::optional<platform::Json>& list, int model, bool ok) {
    page = PulledPage{list, model, ok};
  });
  platform::RunLoop::main().runUntil([&] { return page.has_value(); }, 20);
  state->setRequestTimeLimit(limit);
  return page;
}

bool pullMessagesNow() {
  const auto page = pullFirstPageNow();
  return page && page->success;
}

}  // namespace app

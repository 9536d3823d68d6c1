// What the steps that start the plug-in SDK against its stand-in share.
#include "app/Demo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "standin/servers/SdkServer.h"

namespace app {

void settleSdk(double seconds) {
  auto& loop = platform::RunLoop::main();
  for (int round = 0; round < 3; ++round) {
    loop.runUntil([] { return VmrModelManager::managersInFlight() == 0; }, seconds);
    platform::waitForWorkerQueues();
    loop.runUntilIdle();
  }
}

void useStandInConfiguration(const standin::SdkServer& sdk) {
  platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
  platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk.configurationXml());
  auto defaults = platform::UserDefaults::standard();
  defaults->setString(VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion(), "VelmoraSdkVersionData");
  for (const char* key :
       {VelmoraLib::kRefreshDateKey, "VelmoraRequestOnlineConfigURLDate", "MistakeSwitchConfigRequestDate",
        "VelmoraRequestConfigDate", "VelmoraRequestPluginListDate", "VelmoraPluginListDataVersion"})
    defaults->removeObjectForKey(key);
}

}  // namespace app

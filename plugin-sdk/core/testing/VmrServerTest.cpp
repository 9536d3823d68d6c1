/*
 * Builds the local server environment for a test and takes it down again. SetUp works in order of
 * dependence: the server, the routes on it, the settings pointing at those routes, then the bundle
 * and the stored configuration. Tests may store another configuration later and wait on the main
 * run loop.
 */
#include "plugin-sdk/core/testing/VmrServerTest.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace vmr::testing {

void VmrServerTest::SetUp() {
  PlatformTest::SetUp();
  server = standin::LocalServer::start();
  // A failure here leaves SetUp at once with the later members null; TearDown still runs, hence
  // its check of the server.
  ASSERT_TRUE(server);
  sdk = std::make_unique<standin::SdkServer>(*server);
  VmrSettings settings = VmrSettings::current();
  settings.configProductionHost = sdk->productionConfigHost();
  settings.configTestHost = sdk->testConfigHost();
  VmrSettings::setCurrent(settings);
  principal = std::make_unique<standin::SdkPrincipalServer>(*sdk, serverKeysFolder(), settings.aesIV);
  installMainBundle();
  storeRequestConfig(sdk->configurationXml());
}

void VmrServerTest::TearDown() {
  if (server) server->stop();
  PlatformTest::TearDown();
  // Released in reverse order of creation, since the principal was built on sdk and sdk on the
  // server.
  principal.reset();
  sdk.reset();
  server.reset();
}

void VmrServerTest::storeRequestConfig(const std::string& xml) {
  platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
  platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), xml);
  // Without dropping the parsed document, lookups could go on using the previous configuration.
  VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
}

bool VmrServerTest::waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }

}  // namespace vmr::testing

namespace vmr::testing {
std::string VmrServerTest::serverKeysFolder() { return VMR_SDK_SERVER_KEYS_DIR; }
}  // namespace vmr::testing

#pragma once
// For tests of the SDK against the local stand-in: the platform fixture, a
// LocalServer with the SDK's routes (SdkServer), the configuration hosts
// pointed at it, a main bundle with the SDK bundle, and the server's
// configuration already stored as the local copy; the encrypted user
// principal and the login page answered with the development keys.
#include <functional>
#include <memory>
#include <string>

#include "standin/servers/LocalServer.h"
#include "standin/servers/SdkPrincipalServer.h"
#include "standin/servers/SdkServer.h"
#include "testing/support/PlatformTest.h"

namespace vmr::testing {

class VmrServerTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the XML as the local copy of the request configuration (dropping the cached document).
  static void storeRequestConfig(const std::string& xml);
  // Pumps the main run loop until `done` holds (or 10 s of real time pass).
  static bool waitFor(const std::function<bool()>& done);
  // The folder of the stand-in server's halves of the development keys.
  static std::string serverKeysFolder();

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<standin::SdkServer> sdk;
  std::unique_ptr<standin::SdkPrincipalServer> principal;
};

}  // namespace vmr::testing

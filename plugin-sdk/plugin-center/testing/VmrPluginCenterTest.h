#pragma once
// For tests of the plug-in center against the local stand-in: the SDK's
// server fixture with the plug-in center's routes (PluginCenterServer), a
// host app id, and helpers that let the request layer and the plug-in
// center's queues finish.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "standin/servers/PluginCenterServer.h"

namespace vmr::testing {

class VmrPluginCenterTest : public VmrServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Waits until no request of the SDK is in flight, then runs what the main
  // queue holds (the replies' notifications and delegate calls).
  static void settle();
  // Counts the notifications of a name posted from now on.
  std::shared_ptr<int> countNotifications(const std::string& name);

  // A plug-in object of the catalogue's form.
  static platform::Json plugin(const std::string& pluginUid, platform::Json fields = platform::Json::object());

  std::unique_ptr<standin::PluginCenterServer> center;

 private:
  std::vector<std::shared_ptr<void>> observers_;
};

}  // namespace vmr::testing

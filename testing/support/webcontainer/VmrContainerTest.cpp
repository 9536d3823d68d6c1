#include "testing/support/webcontainer/VmrContainerTest.h"

#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

namespace vmr::testing {

void VmrContainerTest::SetUp() {
  VmrServerTest::SetUp();
  VmrWebContainer::installDefaults();
  page = std::make_unique<VmrContainerHarness>(*server);
}

void VmrContainerTest::TearDown() {
  page.reset();
  platform::RunLoop::main().runUntilIdle();
  VmrServerTest::TearDown();
}

}  // namespace vmr::testing

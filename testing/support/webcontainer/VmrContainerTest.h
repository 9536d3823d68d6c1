#pragma once
// The fixture of tests that drive the web container: the SDK against the
// local stand-in (VmrServerTest: the SDK's routes, the request configuration
// stored, the SDK bundle installed), the container's default neighbours and
// a harness for a page on that server (not opened yet).
#include <memory>

#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "testing/support/webcontainer/VmrContainerHarness.h"

namespace vmr::testing {

class VmrContainerTest : public VmrServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<VmrContainerHarness> page;
};

}  // namespace vmr::testing

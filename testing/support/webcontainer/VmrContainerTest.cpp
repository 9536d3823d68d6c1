#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

namespace vmr::testing {

void VmrContainerTest::SetUp() {
  VmrServerTest::SetUp();
  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  page = std::make_unique<VmrContainerHarness>(*server);
}

void VmrContainerTest::TearDown() {
  page.reset();
  platform::RunLoop::main().runUntilIdle();
  VmrServerTest::TearDown();
}

std::vector<VmrContainerTest::RefusedCall> VmrContainerTest::eachWith(std::initializer_list<const char*> methods,
                                                                     std::initializer_list<platform::Json> arguments) {
  std::vector<RefusedCall> calls;
  for (const char* method : methods)
    for (const auto& array : arguments) calls.push_back({method, array});
  return calls;
}

void VmrContainerTest::expectRefusedWith1004(const std::vector<RefusedCall>& calls,
                                             const std::function<void()>& settle) {
  for (const auto& call : calls) {
    page->clearRecorded();
    page->callnative(call.method, call.arguments);
    if (settle) settle();
    waitFor([&] { return !page->recorded().empty(); });
    EXPECT_EQ(page->recorded(), platform::Json::array({reportOf(1004)})) << call.method << " " << call.arguments.dump();
  }
}

}  // namespace vmr::testing

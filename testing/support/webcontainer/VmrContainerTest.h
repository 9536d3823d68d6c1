#pragma once
// The fixture of tests that drive the web container: the SDK against the
// local stand-in (VmrServerTest: the SDK's routes, the request configuration
// stored, the SDK bundle installed), the container's default neighbours and
// a harness for a page on that server (not opened yet), and the check of the
// calls a command must refuse with the bridge's 1004 report.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/testing/VmrServerTest.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace vmr::testing {

using standin::VmrContainerHarness;

class VmrContainerTest : public VmrServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A page call its command must refuse: a short array, or a parameter of the
  // wrong kind.
  struct RefusedCall {
    std::string method;
    platform::Json arguments;
  };
  // Each of the methods with each of the argument arrays.
  static std::vector<RefusedCall> eachWith(std::initializer_list<const char*> methods,
                                           std::initializer_list<platform::Json> arguments);
  // Makes each call on the page (after each, `settle` when given) and expects
  // the page to have recorded exactly the one 1004 report.
  void expectRefusedWith1004(const std::vector<RefusedCall>& calls, const std::function<void()>& settle = {});

  std::unique_ptr<VmrContainerHarness> page;
};

}  // namespace vmr::testing

#include "testing/support/PlatformTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/TestReset.h"

namespace platform::testing {
namespace fs = std::filesystem;

std::string makeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  char* made = ::mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

void PlatformTest::SetUp() {
  runTestResets();
  root_ = makeTempFolder("agent-app-test-");
  sandbox::setRoot(root_ + "/home");
  clock::setDeviceTimeZone("Asia/Shanghai");
  clock::setWallTime(kStartWallTime);
}

void PlatformTest::TearDown() {
  runTestResets();
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

}  // namespace platform::testing

#include "testing/support/PlatformTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"

#if defined(__SANITIZE_ADDRESS__)
// Libraries that keep caches for the life of the process, in memory the leak
// checker cannot trace: the JavaScript engine's heap and fontconfig's caches,
// and the web engine's toolkit (GLib's type system and its once-made
// objects, GTK and the accessibility bus it opens, D-Bus), built without
// frame pointers so their stacks end inside them. Their allocations are not
// leaks of ours. Every test binary links this file.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libjavascriptcoregtk\n"
         "leak:libfontconfig.so\n"
         "leak:libwebkit2gtk-4.1.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libdbus-1.so\n"
         "leak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\n";
}
#endif

namespace platform::testing {
namespace fs = std::filesystem;

std::string makeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  char* made = ::mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

void PlatformTest::SetUp() {
  ProcessServices::startOver();
  RunLoop::main().setManualClock(true);
  root_ = makeTempFolder("agent-app-test-");
  sandbox::setRoot(root_ + "/home");
  DeviceProfile::setCurrent(DeviceProfile::preset(DeviceProfile::Preset::Phone375x667));
  clock::setDeviceTimeZone("Asia/Shanghai");
  clock::setWallTime(kStartWallTime);
}

void PlatformTest::TearDown() {
  // Work still running on worker queues finishes before the state it uses goes.
  waitForWorkerQueues();
  RunLoop::main().runUntilIdle();
  ProcessServices::startOver();
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

}  // namespace platform::testing

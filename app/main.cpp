// The application's entry on the stand-in platform: boots the platform with the
// real clock, shows what the components can do, and exits when idle.
#include <cstdio>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"

int main(int argc, char** argv) {
  std::string home;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--home" && i + 1 < argc) home = argv[++i];
  }
  if (!home.empty()) platform::sandbox::setRoot(home);

  auto& loop = platform::RunLoop::main();
  std::printf("agent-app: home %s\n", platform::sandbox::home().c_str());
  std::printf("agent-app: time zone %s, wall clock %.0f\n", platform::clock::deviceTimeZone().c_str(),
              platform::clock::wallNow());

  // The run loop, its queues and timers, on the real clock.
  int ticks = 0;
  auto timer = platform::Timer::scheduledTimer(0.05, true, [&](platform::Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  platform::DispatchQueue::createSerial("boot")->async([] {
    platform::DispatchQueue::main()->async([] { std::printf("agent-app: serial queue answered on the main queue\n"); });
  });
  loop.beginActivity();
  platform::dispatchAfterOnMain(0.2, [&] { loop.endActivity(); });
  loop.run();
  std::printf("agent-app: timer fired %d times; run loop idle, exiting\n", ticks);
  return 0;
}

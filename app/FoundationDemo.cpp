/*
 * Starts a repeating timer and a round trip from a serial queue to the main queue, then turns the
 * main run loop until both have reported or the wait runs out.
 */
#include <string>

#include "app/Demo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"

namespace app {

void showFoundation() {
  auto& loop = platform::RunLoop::main();
  say("home " + platform::sandbox::home() + ", time zone " + platform::clock::deviceTimeZone());
  int ticks = 0;
  auto timer = platform::Timer::scheduledTimer(0.05, true, [&](platform::Timer& t) {
    // Stops itself on the third firing, so ticks rests at 3 and the equality in the wait below
    // stays true.
    if (++ticks == 3) t.invalidate();
  });
  bool answered = false;
  platform::DispatchQueue::createSerial("boot")->async(
      [&] { platform::DispatchQueue::main()->async([&] { answered = true; }); });
  loop.runUntil([&] { return ticks == 3 && answered; }, 5);
  say("a repeating timer fired " + std::to_string(ticks) + " times; a serial queue answered on the main queue: " +
      (answered ? "yes" : "no"));
}

}  // namespace app

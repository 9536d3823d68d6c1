/*
 * Polls the host on the main run loop until it is free and then presents. Each attempt that finds
 * it busy queues another with one try fewer.
 */
#include "shell/presenter/ScreenPresenter.h"

#include "platform/foundation/RunLoop.h"

namespace {
constexpr double kRetrySeconds = 0.05;
constexpr int kRetries = 100;

void presentAttempt(std::weak_ptr<platform::ui::ViewController> host,
                    std::shared_ptr<platform::ui::ViewController> controller, bool animated,
                    std::function<void()> completion, int left) {
  auto h = host.lock();
  // Ends the polling without running the completion.
  if (!h || !controller) return;
  const auto presented = h->presentedViewController();
  // The same controller being presented already does not count as busy.
  const bool busy = h->isInTransition() || (presented && presented != controller);
  if (!busy || left <= 0) {
    h->presentViewController(controller, animated, std::move(completion));
    return;
  }
  // The queued work keeps the controller alive during the wait, but not the host.
  platform::RunLoop::main().postAfter(kRetrySeconds, [host, controller, animated, completion, left] {
    presentAttempt(host, controller, animated, completion, left - 1);
  });
}
}  // namespace

void ScreenPresenter::presentWhenFree(const std::shared_ptr<platform::ui::ViewController>& host,
                                      const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
                                      std::function<void()> completion) {
  presentAttempt(host, controller, animated, std::move(completion), kRetries);
}

#include "shell/app-delegate/AppDelegate.h"

#include "platform/foundation/TestReset.h"

std::shared_ptr<AppDelegate> AppDelegate::shareAppDelegate() {
  static platform::ResettableInstance<AppDelegate> instance;
  return instance.get([] { return std::make_shared<AppDelegate>(); });
}

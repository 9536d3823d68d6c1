#pragma once
// The pocket-insurance screen: the single web screen of the pocket pages,
// opened from the second-level menu. Main thread.
#include <memory>

#include "shell/home/screens/ShellWebScreen.h"

class PocketInsuranceViewController : public ShellWebScreen {
 public:
  static std::shared_ptr<PocketInsuranceViewController> shareInstance();
};

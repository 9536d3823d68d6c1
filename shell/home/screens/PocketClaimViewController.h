#pragma once
// The pocket-claim screen: the single web screen of the claim pages, sent to
// a claim page by its path under the pocket base address (gotoPocketClaim)
// or by a whole address (loadWebPage). Main thread.
#include <memory>
#include <string>

#include "shell/home/screens/ShellWebScreen.h"

class PocketClaimViewController : public ShellWebScreen {
 public:
  static std::shared_ptr<PocketClaimViewController> shareInstance();
  // Loads the pocket base address followed by `path`.
  void gotoPocketClaim(const std::string& path);
};

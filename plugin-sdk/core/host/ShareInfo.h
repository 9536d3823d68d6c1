#pragma once
// The host's share settings: the targets the share panel offers and whether
// the host performs the shares itself.
#include <memory>
#include <vector>

#include "plugin-sdk/core/host/VmrShareDelegate.h"

struct ShareInfo {
  // YES: the share panel hands the chosen target to shareDelegate instead of sharing.
  bool isHostHandleShare = false;
  // Share target codes (0 to 6) in display order; a copy of what the host sets.
  std::vector<int> shareItem;
  std::weak_ptr<VmrShareDelegate> shareDelegate;
};

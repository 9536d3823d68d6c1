#pragma once
// One shown icon: its record and its tag, 64 plus the item's index in the
// group's array of the property list (skipped items counted), so a tag
// always leads back to its item.
#include "shell/home/HomeIconObject.h"

struct HomeViewObj {
  long iconIndex = 0;
  HomeIconObject iconObject;
};

#pragma once
// What a row of the list tells the list when the lower part of a tile is
// tapped. Optional.
#include <memory>
#include <string>

#include "share-module/data/JQappModer.h"

class JQCellselectedItem {
 public:
  virtual ~JQCellselectedItem() = default;
  // The app's link and record.
  virtual void selectedItem(const std::string& link, const std::shared_ptr<JQappModer>& record) {
    (void)link;
    (void)record;
  }
};

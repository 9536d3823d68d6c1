#pragma once
// A row of the sub-list overlay, from the nib "SubIconCell": the item's
// picture (the image view tagged 1) and its caption (the label tagged 2, in
// bold system font 12), with the grey selection. Main thread.
#include <memory>

#include "shell/cells/CellNibs.h"

class SubIconCell : public NibTableViewCell {
 public:
  static constexpr long kImageTag = 1;
  static constexpr long kLabelTag = 2;
  static constexpr double kRowHeight = 58;

  SubIconCell();
  // A new row from the nib (registered at the first call).
  static std::shared_ptr<SubIconCell> loadFromNib();
};

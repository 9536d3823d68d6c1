/*
 * Builds the activity row in code at the design width, with the picture fixed at the left and the
 * texts beside it.
 */
#include "shell/cells/AllActivitiesCustomCellTableViewCell.h"

#include "shell/cells/NibLayout.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

std::shared_ptr<AllActivitiesCustomCellTableViewCell> AllActivitiesCustomCellTableViewCell::loadFromNib() {
  // The lambda captures nothing, since loadOwnNib takes a plain function pointer; written inside a
  // member, it may call the private buildOutlets.
  return CellNibs::loadOwnNib<AllActivitiesCustomCellTableViewCell>(kNibName, [](AllActivitiesCustomCellTableViewCell& cell) { cell.buildOutlets(); });
}

void AllActivitiesCustomCellTableViewCell::buildOutlets() {
  setFrame(Rect(0, 0, nib::kDesignWidth, kRowHeight));
  auto content = contentView();
  activityImage_ = nib::imageView(*content, Rect(10, 10, 100, 76), nib::kFixed);
  activityTitle_ = nib::label(*content, Rect(120, 10, 150, 20), Font::boldSystemFontOfSize(15),
                              Color::rgb255(51, 51, 51), nib::kWide);
  activityDescrition_ = nib::label(*content, Rect(120, 32, 190, 32), Font::systemFontOfSize(12),
                                   Color::rgb255(102, 102, 102), nib::kWide);
  activityDescrition_->setNumberOfLines(2);
  activityJoinNum_ = nib::label(*content, Rect(120, 68, 95, 18), Font::systemFontOfSize(11),
                                Color::rgb255(153, 153, 153), nib::kFixed);
  // Starts where the participant count ends (120 + 95 = 215). On a wider row only this label
  // moves, so a gap opens between the two.
  activityGetPrizeNum_ = nib::label(*content, Rect(215, 68, 95, 18), Font::systemFontOfSize(11),
                                    Color::rgb255(246, 57, 15), nib::kRight);
  // Sits 10 points after the title's end at 270.
  customImage_ = nib::imageView(*content, Rect(280, 8, 30, 22), nib::kRight);
}

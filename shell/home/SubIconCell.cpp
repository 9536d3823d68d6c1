#include "shell/home/SubIconCell.h"

#include "shell/cells/NibLayout.h"
#include "shell/home/SubHomeMenuConstants.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

SubIconCell::SubIconCell() : NibTableViewCell(subhome::kRowNibName) {}

std::shared_ptr<SubIconCell> SubIconCell::loadFromNib() {
  return CellNibs::loadOwnNib<SubIconCell>(subhome::kRowNibName, [](SubIconCell& cell) {
    cell.setFrame(Rect(0, 0, nib::kDesignWidth, kRowHeight));
    cell.setSelectionStyle(SelectionStyle::Gray);
    auto content = cell.contentView();
    nib::imageView(*content, Rect(15, 9, 40, 40), nib::kFixed)->setTag(kImageTag);
    nib::label(*content, Rect(70, 0, 235, kRowHeight), Font::boldSystemFontOfSize(12), Color::rgb255(51, 51, 51),
               nib::kWide)
        ->setTag(kLabelTag);
  });
}

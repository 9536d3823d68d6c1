/*
 * Builds the address-book row in code, as the layout that loadOwnNib registers on the first load
 * and runs for each new cell.
 */
#include "shell/cells/AddressListCustomCell.h"

#include "shell/cells/NibLayout.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

std::shared_ptr<AddressListCustomCell> AddressListCustomCell::loadFromNib() {
  return CellNibs::loadOwnNib<AddressListCustomCell>(kNibName, [](AddressListCustomCell& cell) { cell.buildOutlets(); });
}

void AddressListCustomCell::buildOutlets() {
  setFrame(Rect(0, 0, nib::kDesignWidth, kRowHeight));
  auto content = contentView();
  selectImage_ = nib::imageView(*content, Rect(12, 18, 20, 20), nib::kFixed);
  nameLabel_ = nib::label(*content, Rect(44, 8, 200, 22), Font::systemFontOfSize(16), Color::rgb255(51, 51, 51),
                          nib::kWide);
  mobileLabel_ = nib::label(*content, Rect(44, 30, 200, 18), Font::systemFontOfSize(13),
                            Color::rgb255(153, 153, 153), nib::kWide);
  // Spans 276 to 308, so 12 points stay free at the right; on a 375-point row it moves by 55 to
  // 331.
  lifeAPPUserMark_ = nib::imageView(*content, Rect(276, 16, 32, 24), nib::kRight);
}

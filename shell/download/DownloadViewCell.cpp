/*
 * Builds the download row in code: a picture at the left, and a title, progress text and progress
 * bar that widen with the row.
 */
#include "shell/download/DownloadViewCell.h"

#include "shell/cells/NibLayout.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

std::shared_ptr<DownloadViewCell> DownloadViewCell::loadFromNib() {
  return CellNibs::loadOwnNib<DownloadViewCell>(kNibName, [](DownloadViewCell& cell) { cell.buildOutlets(); });
}

void DownloadViewCell::buildOutlets() {
  // The design width has to be set before the outlets are placed, because they stretch by the
  // difference from it.
  setFrame(Rect(0, 0, nib::kDesignWidth, kRowHeight));
  auto content = contentView();
  pptImage_ = nib::imageView(*content, Rect(10, 10, 80, 60), nib::kFixed);
  theTitleLabel_ = nib::label(*content, Rect(100, 12, 210, 20), Font::boldSystemFontOfSize(15),
                              Color::rgb255(51, 51, 51), nib::kWide);
  progressLabel_ = nib::label(*content, Rect(100, 36, 210, 16), Font::systemFontOfSize(12),
                              Color::rgb255(102, 102, 102), nib::kWide);
  progressBar_ = platform::ui::ProgressView::initWithProgressViewStyle(platform::ui::ProgressView::Style::Default);
  progressBar_->setProgressTintColor(Color::rgb255(246, 57, 15));
  // The bar comes from its own initializer, so place gives it its frame; it ends at 310, level
  // with the labels above.
  nib::place(*content, progressBar_, Rect(100, 60, 210, platform::ui::ProgressView::kHeight), nib::kWide);
}

#pragma once
// The cell in which a download screen shows one downloadable presentation:
// its cover picture, title, progress text and progress bar. It comes from
// the nib "DownloadViewCell" (CellNibs), whose outlets are the properties
// below; it adds no behaviour, and selection is the table cell's own.
// Main thread.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "shell/cells/CellNibs.h"

class DownloadViewCell : public NibTableViewCell {
 public:
  static constexpr const char* kNibName = "DownloadViewCell";
  static constexpr double kRowHeight = 80;

  DownloadViewCell() : NibTableViewCell(kNibName) {}
  static std::shared_ptr<DownloadViewCell> loadFromNib();

  std::shared_ptr<platform::ui::ImageView> pptImage() const { return pptImage_; }
  std::shared_ptr<platform::ui::Label> theTitleLabel() const { return theTitleLabel_; }
  std::shared_ptr<platform::ui::Label> progressLabel() const { return progressLabel_; }
  std::shared_ptr<platform::ui::ProgressView> progressBar() const { return progressBar_; }

 private:
  void buildOutlets();

  std::shared_ptr<platform::ui::ImageView> pptImage_;
  std::shared_ptr<platform::ui::Label> theTitleLabel_;
  std::shared_ptr<platform::ui::Label> progressLabel_;
  std::shared_ptr<platform::ui::ProgressView> progressBar_;
};

#pragma once
// One row of the activity list: the activity's picture, title, description,
// the numbers of participants and of prize winners, and an extra image. It
// comes from the nib "AllActivitiesCustomCellTableViewCell" (CellNibs),
// whose outlets are the properties below. Selecting the row changes nothing
// in its look. Main thread.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shell/cells/CellNibs.h"

class AllActivitiesCustomCellTableViewCell : public NibTableViewCell {
 public:
  static constexpr const char* kNibName = "AllActivitiesCustomCellTableViewCell";
  // The row's height in the nib.
  static constexpr double kRowHeight = 96;

  AllActivitiesCustomCellTableViewCell() : NibTableViewCell(kNibName) {}
  // A new row from the nib.
  static std::shared_ptr<AllActivitiesCustomCellTableViewCell> loadFromNib();

  std::shared_ptr<platform::ui::ImageView> ActivityImage() const { return activityImage_; }
  std::shared_ptr<platform::ui::Label> activityTitle() const { return activityTitle_; }
  std::shared_ptr<platform::ui::Label> activityDescrition() const { return activityDescrition_; }
  std::shared_ptr<platform::ui::Label> activityJoinNum() const { return activityJoinNum_; }
  std::shared_ptr<platform::ui::Label> activityGetPrizeNum() const { return activityGetPrizeNum_; }
  std::shared_ptr<platform::ui::ImageView> customImage() const { return customImage_; }

  void awakeFromNib() override {}
  void setSelected(bool selected, bool animated = false) override {
    (void)selected;
    (void)animated;
  }

 private:
  void buildOutlets();

  std::shared_ptr<platform::ui::ImageView> activityImage_;
  std::shared_ptr<platform::ui::Label> activityTitle_;
  std::shared_ptr<platform::ui::Label> activityDescrition_;
  std::shared_ptr<platform::ui::Label> activityJoinNum_;
  std::shared_ptr<platform::ui::Label> activityGetPrizeNum_;
  std::shared_ptr<platform::ui::ImageView> customImage_;
};

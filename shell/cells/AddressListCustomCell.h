#pragma once
// One row of the address book: the selection mark, the contact's name and
// mobile number, and the mark of a contact who already uses the app. It
// comes from the nib "AddressListCustomCell" (CellNibs), whose outlets are
// the properties below. Selecting the row changes nothing in its look; the
// list shows a selection through selectImage. Main thread.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shell/cells/CellNibs.h"

class AddressListCustomCell : public NibTableViewCell {
 public:
  static constexpr const char* kNibName = "AddressListCustomCell";
  static constexpr double kRowHeight = 56;

  AddressListCustomCell() : NibTableViewCell(kNibName) {}
  static std::shared_ptr<AddressListCustomCell> loadFromNib();

  std::shared_ptr<platform::ui::ImageView> selectImage() const { return selectImage_; }
  std::shared_ptr<platform::ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<platform::ui::Label> mobileLabel() const { return mobileLabel_; }
  std::shared_ptr<platform::ui::ImageView> lifeAPPUserMark() const { return lifeAPPUserMark_; }

  void awakeFromNib() override {}
  void setSelected(bool selected, bool animated = false) override {
    (void)selected;
    (void)animated;
  }

 private:
  void buildOutlets();

  std::shared_ptr<platform::ui::ImageView> selectImage_;
  std::shared_ptr<platform::ui::Label> nameLabel_;
  std::shared_ptr<platform::ui::Label> mobileLabel_;
  std::shared_ptr<platform::ui::ImageView> lifeAPPUserMark_;
};

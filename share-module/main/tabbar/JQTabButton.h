#pragma once
// One button of the module's tab bar, mirroring a tab bar item: it watches
// the item's "title", "image" and "selectedImage" and takes them for its
// normal title, normal image and selected image; it stops watching when it
// goes away. The image sits in the upper 60 % of the content (3 points down),
// the title in the lower 40 %. Main thread.
#include <memory>

#include "platform/ui/Bars.h"
#include "platform/ui/Button.h"

class JQTabButton : public platform::ui::Button {
 public:
  // Buttons are made through the factories, which give them their look
  // (subviews cannot be added while a view is being constructed).
  explicit JQTabButton(const platform::ui::Rect& frame = {}) : Button(platform::ui::ButtonType::Custom, frame) {}
  ~JQTabButton() override;
  static std::shared_ptr<JQTabButton> create() { return initWithFrame({}); }
  static std::shared_ptr<JQTabButton> initWithFrame(const platform::ui::Rect& frame);

  std::shared_ptr<platform::ui::TabBarItem> item() const { return item_; }
  // Binds the item (once) and takes its values at once.
  void setItem(std::shared_ptr<platform::ui::TabBarItem> item);

  platform::ui::Rect imageRectForContentRect(const platform::ui::Rect& contentRect) const override;
  platform::ui::Rect titleRectForContentRect(const platform::ui::Rect& contentRect) const override;

 protected:
  // Centred image without scaling; the title centred in 12 points, grey
  // normally and orange when selected.
  void applyAppearance();

 private:
  void refresh();
  std::shared_ptr<platform::ui::TabBarItem> item_;
};

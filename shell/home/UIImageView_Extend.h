#pragma once
// One menu icon of the home pages: its picture (48 x 48) with the caption
// below, a badge with a count, and a pressed look. A touch switches the
// pressed look on; lifting the finger tells the delegate (held weakly),
// which switches the look off again when it is done. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class UIImageView_Extend;

class UIImageView_ExtendDelegate {
 public:
  virtual ~UIImageView_ExtendDelegate() = default;
  virtual void handleImageViewWithTouchUp(UIImageView_Extend& icon) = 0;
};

class UIImageView_Extend : public platform::ui::ImageView {
 public:
  // What an icon shows.
  struct Setting {
    std::shared_ptr<platform::ui::Image> normalImage;
    std::shared_ptr<platform::ui::Image> pressedImage;
    std::string caption;
    std::string menuCode;
    platform::ui::Font captionFont = platform::ui::Font::boldSystemFontOfSize(12);
    platform::ui::Color captionColor = platform::ui::Color::black();
    platform::ui::Color captionPressedColor = platform::ui::Color::black();
  };
  static constexpr double kImageSide = 48;

  explicit UIImageView_Extend(const platform::ui::Rect& frame = {}) : ImageView(frame) {}
  static std::shared_ptr<UIImageView_Extend> initWithViewFrame(const platform::ui::Rect& frame,
                                                               const Setting& setting);

  void setCurDelegate(std::weak_ptr<UIImageView_ExtendDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::string& menuCode() const { return menuCode_; }
  void setMenuCode(const std::string& code) { menuCode_ = code; }
  // Shows the count as a badge (hidden for 0 or less; "99+" past 99).
  void dealWithRMZX(long count);
  // The pressed look on or off.
  void setSubViewLight(bool light);
  bool isSubViewLight() const { return light_; }

  std::shared_ptr<platform::ui::ImageView> iconView() const { return icon_; }
  std::shared_ptr<platform::ui::Label> captionLabel() const { return caption_; }
  std::shared_ptr<platform::ui::Label> badgeLabel() const { return badge_; }

  void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;

 private:
  void build(const Setting& setting);

  Setting setting_;
  std::string menuCode_;
  bool light_ = false;
  std::weak_ptr<UIImageView_ExtendDelegate> delegate_;
  std::shared_ptr<platform::ui::ImageView> icon_;
  std::shared_ptr<platform::ui::Label> caption_;
  std::shared_ptr<platform::ui::Label> badge_;
};

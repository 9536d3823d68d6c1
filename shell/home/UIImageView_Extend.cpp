#include "shell/home/UIImageView_Extend.h"

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<UIImageView_Extend> UIImageView_Extend::initWithViewFrame(const Rect& frame, const Setting& setting) {
  auto icon = std::make_shared<UIImageView_Extend>(frame);
  icon->build(setting);
  return icon;
}

void UIImageView_Extend::build(const Setting& setting) {
  setting_ = setting;
  menuCode_ = setting.menuCode;
  setUserInteractionEnabled(true);
  setBackgroundColor(Color::clear());
  icon_ = platform::ui::ImageView::initWithFrame(Rect(0, 0, kImageSide, kImageSide));
  icon_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  icon_->setImage(setting.normalImage);
  addSubview(icon_);
  // The caption may be wider than the picture: it is centred under it and
  // reaches halfway into the gap to the next icon.
  caption_ = platform::ui::Label::initWithFrame(Rect(-13, kImageSide + 4, kImageSide + 26, 20));
  caption_->setFont(setting.captionFont);
  caption_->setTextColor(setting.captionColor);
  caption_->setTextAlignment(platform::ui::TextAlignment::Center);
  caption_->setBackgroundColor(Color::clear());
  caption_->setText(setting.caption);
  addSubview(caption_);
  badge_ = platform::ui::Label::initWithFrame(Rect(kImageSide - 16, -6, 22, 16));
  badge_->setFont(platform::ui::Font::boldSystemFontOfSize(10));
  badge_->setTextColor(Color::white());
  badge_->setTextAlignment(platform::ui::TextAlignment::Center);
  badge_->setBackgroundColor(Color::rgb255(246, 57, 15));
  badge_->layer().setCornerRadius(8);
  badge_->setClipsToBounds(true);
  badge_->setHidden(true);
  addSubview(badge_);
}

void UIImageView_Extend::dealWithRMZX(long count) {
  if (!badge_) return;
  badge_->setHidden(count <= 0);
  badge_->setText(count > 99 ? "99+" : count > 0 ? std::to_string(count) : "");
}

void UIImageView_Extend::setSubViewLight(bool light) {
  light_ = light;
  if (!icon_) return;
  icon_->setImage(light && setting_.pressedImage ? setting_.pressedImage : setting_.normalImage);
  caption_->setTextColor(light ? setting_.captionPressedColor : setting_.captionColor);
}

void UIImageView_Extend::touchesBegan(const platform::ui::TouchSet&, const platform::ui::Event*) {
  setSubViewLight(true);
}

void UIImageView_Extend::touchesEnded(const platform::ui::TouchSet&, const platform::ui::Event*) {
  auto self = std::static_pointer_cast<UIImageView_Extend>(shared_from_this());
  if (auto delegate = delegate_.lock()) delegate->handleImageViewWithTouchUp(*this);
}

void UIImageView_Extend::touchesCancelled(const platform::ui::TouchSet&, const platform::ui::Event*) {
  setSubViewLight(false);
}

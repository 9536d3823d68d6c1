#include "shell/home/SubIconView.h"

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

std::shared_ptr<SubIconView> SubIconView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<SubIconView>(frame);
  view->build();
  return view;
}

void SubIconView::build() {
  const Rect b = bounds();
  setBackgroundColor(Color::rgb255(249, 249, 249));
  auto bar = platform::ui::View::initWithFrame(Rect(0, 0, b.width(), kBarHeight));
  bar->setBackgroundColor(Color::white());
  bar->setAutoresizingMask(platform::ui::autoresizing::kFlexibleWidth);
  addSubview(bar);
  backbtn_ = platform::ui::Button::initWithFrame(Rect(0, 0, 80, kBarHeight));
  backbtn_->setTitle(std::string("   返回"), platform::ui::control_state::kNormal);
  backbtn_->setTitleColor(Color::rgb255(246, 57, 15), platform::ui::control_state::kNormal);
  backbtn_->titleLabel()->setFont(Font::boldSystemFontOfSize(16));
  backbtn_->setContentHorizontalAlignment(platform::ui::ContentHorizontalAlignment::Left);
  bar->addSubview(backbtn_);
  titleLabel_ = platform::ui::Label::initWithFrame(Rect(80, 11, b.width() - 160, 22));
  titleLabel_->setFont(Font::boldSystemFontOfSize(17));
  titleLabel_->setTextColor(Color::rgb255(51, 51, 51));
  titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
  titleLabel_->setBackgroundColor(Color::clear());
  bar->addSubview(titleLabel_);
  tabView_ = platform::ui::TableView::initWithFrame(Rect(0, kBarHeight, b.width(), b.height() - kBarHeight));
  tabView_->setBackgroundColor(Color::clear());
  tabView_->setAutoresizingMask(platform::ui::autoresizing::kFlexibleWidth | platform::ui::autoresizing::kFlexibleHeight);
  addSubview(tabView_);
}

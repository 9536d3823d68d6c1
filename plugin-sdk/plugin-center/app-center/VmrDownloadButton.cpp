/*
 * Builds the button in one pass: initWithAppSize makes a square, stores the size text and then
 * calls initDownloadBtnUI, which reads that text for the lower label.
 */
#include "plugin-sdk/plugin-center/app-center/VmrDownloadButton.h"

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"

using namespace platform::ui;

std::shared_ptr<VmrDownloadButton> VmrDownloadButton::initWithAppSize(const std::string& appSize) {
  const double side = VmrScreenAdaptation::sharedVmrScreenAdaptation()->downloadButtonButtonSize();
  auto button = std::make_shared<VmrDownloadButton>(Rect(0, 0, side, side));
  button->appSizeStr_ = appSize;
  button->initDownloadBtnUI();
  return button;
}

void VmrDownloadButton::initDownloadBtnUI() {
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double side = m->downloadButtonButtonSize();
  setClipsToBounds(true);
  setBackgroundColor(Color::white());
  // Half the side as radius turns the square into a circle, and clipping keeps the labels inside
  // it.
  layer().setCornerRadius(side / 2);
  auto make = [this, side](double y, double font, const std::string& text) {
    auto label = Label::initWithFrame(Rect(0, y, side, font));
    label->setText(text);
    label->setTextColor(Color::black());
    label->setFont(Font::systemFontOfSize(font));
    label->setTextAlignment(TextAlignment::Center);
    addSubview(label);
    return label;
  };
  titleLabel_ = make(m->downloadButtonTitleTopGap(), m->downloadButtonTitleFontSize(), kTitle);
  // Placed from the title's frame, so the title has to exist first: a top gap of 10, a title font
  // of 12 and a label gap of 4 give y = 26.
  sizeLabel_ = make(titleLabel_->frame().maxY() + m->downloadButtonLabelGap(), m->downloadButtonSizeFontSize(),
                    appSizeStr_);
}

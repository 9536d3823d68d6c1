/*
 * Builds one entry and fills it from a plug-in record. The placeholder is requested first, and its
 * callback starts the search for the record's own icon, so the icon is set after the placeholder
 * and not overwritten by it. That icon comes from a stored file or from a download that also
 * writes the file. The title is set without waiting for pictures. The callbacks hold the view
 * weakly, so an entry may be dropped while a load is still running.
 */
#include "plugin-sdk/panel/personal-center/VmrMsgCenterPluginView.h"

#include "platform/foundation/FileManager.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterImageFetch.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterParts.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterText.h"

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<VmrMsgCenterPluginView> VmrMsgCenterPluginView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMsgCenterPluginView>(frame);
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  auto& header = view->headerView_;
  header = VmrPersonalCenterParts::imageView(
      Rect(0, 0, metrics->userCenterPluginImageViewWidth(), metrics->userCenterPluginImageViewHeight()));
  view->addSubview(header);

  const double font = metrics->userCenterPluginTextFontSize();
  const double headerWidth = header->frame().width();
  auto& label = view->contentLabel_;
  label = VmrPersonalCenterParts::label(
      Rect(0, header->frame().maxY() + metrics->userCenterPluginImageTextGap(), 2 * headerWidth, font), font,
      platform::ui::TextAlignment::Center);
  // The label is twice the icon's width, so centring it under the icon lets it stick out on both
  // sides: for an icon 40 wide it is 80 wide and runs from x -20 to 60.
  label->setCenter({headerWidth / 2, label->center().y});
  view->addSubview(label);

  view->gesture_ = VmrPersonalCenterParts::addTap(view, &VmrMsgCenterPluginView::pluginViewClicked);
  return view;
}

VmrMsgCenterPluginView::VmrMsgCenterPluginView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::clear());
}

VmrMsgCenterPluginView::~VmrMsgCenterPluginView() {
  // Null when the view was made without initWithFrame, which is where the tap is added.
  if (gesture_) gesture_->setEnabled(false);
}

void VmrMsgCenterPluginView::setUserInfoData(const VmrPluginListItem& item, const std::string& bundleImageName) {
  std::weak_ptr<VmrMsgCenterPluginView> weak = std::static_pointer_cast<VmrMsgCenterPluginView>(shared_from_this());
  // Copied, because the callback may run after the caller's record is gone.
  const std::string icon = item.iconImg;
  VmrTools::imageFromBundle(bundleImageName, [weak, icon](std::shared_ptr<platform::ui::Image> placeholder) {
    auto self = weak.lock();
    if (!self) return;
    if (placeholder) self->headerView_->setImage(placeholder);
    // Runs even when the bundle has no placeholder, so a missing placeholder does not cost the
    // entry its icon.
    if (!icon.empty()) self->showIcon(icon);
  });
  // Checked after the picture request, so an entry without a title still gets its icon and keeps
  // its former text.
  if (item.title.empty()) {
    VMR_LOG("个人中心插件标题文案为空，不做显示处理");
    return;
  }
  const double font = VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterPluginTextFontSize();
  // The width is that of the label as initWithFrame made it, twice the icon's.
  contentLabel_->setText(VmrPersonalCenterText::fitted(item.title, {2 * headerView_->frame().width(), font}, font, ""));
}

// Called from the placeholder's callback. Without a path for the address the placeholder stays.
void VmrMsgCenterPluginView::showIcon(const std::string& iconUrl) {
  auto path = VmrTools::imagePathAtDocumentWithUrl(iconUrl, "png");
  if (!path) return;
  // An existing file settles the matter: the address is not requested again.
  if (platform::FileManager::fileExistsAtPath(*path)) {
    if (auto cached = VmrPersonalCenterImageFetch::imageWithContentsOfFile(*path)) headerView_->setImage(cached);
    return;
  }
  std::weak_ptr<VmrMsgCenterPluginView> weak = std::static_pointer_cast<VmrMsgCenterPluginView>(shared_from_this());
  VmrPersonalCenterImageFetch::fetch(iconUrl, *path, [weak](std::shared_ptr<platform::ui::Image> image) {
    if (auto self = weak.lock()) self->headerView_->setImage(image);
  });
}

void VmrMsgCenterPluginView::setTitle(const std::string& title) {
  if (title.empty()) {
    VMR_LOG("个人中心插件标题文案为空，不做显示处理");
    return;
  }
  // Set as given, without the cut to the label's width that setUserInfoData makes.
  contentLabel_->setText(title);
}

void VmrMsgCenterPluginView::pluginViewClicked() {
  if (clickBlock_) clickBlock_();
}

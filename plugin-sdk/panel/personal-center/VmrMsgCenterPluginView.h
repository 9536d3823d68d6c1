#pragma once
// One personal-centre entry: an icon above a one-line title (twice the
// icon's width, centred under it; a longer title is cut without ellipsis).
// The icon starts as a placeholder of the SDK bundle; the plug-in's
// `iconImg` (http or https) is shown from its PNG copy in the image folder
// (named by the MD5 of the address), else downloaded once, stored there as
// PNG and shown. A tap runs the click block. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

class VmrPluginListItem;
namespace platform::ui {
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

class VmrMsgCenterPluginView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrMsgCenterPluginView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMsgCenterPluginView(const platform::ui::Rect& frame);
  ~VmrMsgCenterPluginView() override;

  // The record's `iconImg` and `title`; `bundleImageName` the placeholder.
  void setUserInfoData(const VmrPluginListItem& item, const std::string& bundleImageName);
  // An empty title only logs.
  void setTitle(const std::string& title);
  void pluginViewClicked();

  const std::shared_ptr<platform::ui::ImageView>& headerView() const { return headerView_; }
  const std::shared_ptr<platform::ui::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& gesture() const { return gesture_; }
  void setClickBlock(std::function<void()> block) { clickBlock_ = std::move(block); }

 private:
  void showIcon(const std::string& iconUrl);

  std::shared_ptr<platform::ui::ImageView> headerView_;
  std::shared_ptr<platform::ui::Label> contentLabel_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> gesture_;
  std::function<void()> clickBlock_;
};

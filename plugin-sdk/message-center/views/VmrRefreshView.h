#pragma once
// The message list's pull-up footer: a strip (RGB 118, 100, 208) with a state
// text, an arrow layer and a gray spinner. Its state:
//   0 normal: the arrow at rest, "上拉可以加载更多数据";
//   1 pulled far enough: the arrow turned by pi, "松开立即加载更多数据";
//   2 loading: the spinner turns, "正在加载" (and loading becomes YES);
//   3 nothing more: no arrow, no spinner, "没有更多消息".
// While loading, states 0 and 1 are only stored. The arrow's turn runs in a
// 0.3 s transaction when animated. The arrow's picture is the SDK bundle's
// "arrow", set when it arrives. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

enum class VmrRefreshState { Normal = 0, Pulling = 1, Loading = 2, ReachEnd = 3 };

class VmrRefreshView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrRefreshView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrRefreshView(const platform::ui::Rect& frame) : View(frame) {}

  VmrRefreshState state() const { return state_; }
  void setState(VmrRefreshState state) { setState(state, true); }
  void setState(VmrRefreshState state, bool animated);
  bool loading() const { return loading_; }
  void setLoading(bool loading) { loading_ = loading; }

  const std::shared_ptr<platform::ui::Label>& stateLabel() const { return stateLabel_; }
  // Holds the arrow's frame and centre; never shown.
  const std::shared_ptr<platform::ui::ImageView>& arrowView() const { return arrowView_; }
  const std::shared_ptr<platform::ui::Layer>& arrow() const { return arrow_; }
  const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityView() const { return activityView_; }

 private:
  void initContents();
  void setArrowTransform(const platform::ui::AffineTransform& transform, bool animated);

  std::shared_ptr<platform::ui::Label> stateLabel_;
  std::shared_ptr<platform::ui::ImageView> arrowView_;
  std::shared_ptr<platform::ui::Layer> arrow_;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityView_;
  bool loading_ = false;
  VmrRefreshState state_ = VmrRefreshState::Normal;
};

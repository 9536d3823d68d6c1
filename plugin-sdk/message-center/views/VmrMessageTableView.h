#pragma once
// The message list's table with its pull-up footer. The footer (50 high) is a
// subview of the table kept just below the content (or at the table's
// height when the content is shorter), moved on every change of the content
// size. With d how far the content is pulled past its end: while the user
// touches and the footer is neither loading nor at the end, d > 50 turns it
// to "release" and 0 < d < 50 back to normal; a release in "release" state
// (not at the end) starts a load: the footer shows loading, a 50-point
// bottom inset opens in 0.3 s and the pulling delegate is asked for the next
// page. tableViewDidFinishedLoading closes the inset; the next content-size
// change moves the offset on by the footer's height so the new rows come
// into view. reachEnd YES puts the footer at "nothing more" for good.
//
// The owner forwards its scroll-delegate calls (tableViewDidScroll,
// tableViewDidEndDragging). Main thread.
#include <memory>

#include "platform/ui/TableView.h"
#include "plugin-sdk/message-center/views/VmrPullingRefreshDelegate.h"
#include "plugin-sdk/message-center/views/VmrRefreshView.h"

class VmrMessageTableView : public platform::ui::TableView {
 public:
  static constexpr double kFooterHeight = 50;

  static std::shared_ptr<VmrMessageTableView> initWithFrame(const platform::ui::Rect& frame,
                                                            platform::ui::TableView::Style style,
                                                            const std::shared_ptr<VmrPullingRefreshDelegate>& pullingDelegate);
  VmrMessageTableView(const platform::ui::Rect& frame, platform::ui::TableView::Style style)
      : TableView(frame, style) {}
  ~VmrMessageTableView() override;

  const std::shared_ptr<VmrRefreshView>& footerView() const { return footerView_; }
  bool isFooterInAction() const { return isFooterInAction_; }
  bool reachEnd() const { return reachEnd_; }
  void setReachEnd(bool reachEnd);
  std::shared_ptr<VmrPullingRefreshDelegate> pullingDelegate() const { return pullingDelegate_.lock(); }
  void setPullingDelegate(const std::shared_ptr<VmrPullingRefreshDelegate>& d) { pullingDelegate_ = d; }

  void tableViewDidFinishedLoading();
  void tableViewDidScroll(platform::ui::ScrollView& scrollView);
  void tableViewDidEndDragging(platform::ui::ScrollView& scrollView);

 private:
  void initFooterView();
  void registerObserver();
  void contentSizeDidChange();
  // How far the content is pulled past its end.
  double pullDistance() const;

  std::shared_ptr<VmrRefreshView> footerView_;
  bool isFooterInAction_ = false;
  bool reachEnd_ = false;
  std::weak_ptr<VmrPullingRefreshDelegate> pullingDelegate_;
};

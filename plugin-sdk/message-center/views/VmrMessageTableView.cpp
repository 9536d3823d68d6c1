/*
 * Two paths meet in this table. Scroll callbacks turn the pull distance into footer states, and a
 * release in the armed state starts a load; an observer on the content size puts the footer back
 * in place when the rows change. isFooterInAction_ links them: a release sets it and the next
 * content-size change consumes it.
 */
#include "plugin-sdk/message-center/views/VmrMessageTableView.h"

#include "platform/ui/Animation.h"

using namespace platform::ui;

std::shared_ptr<VmrMessageTableView> VmrMessageTableView::initWithFrame(
    const Rect& frame, TableView::Style style, const std::shared_ptr<VmrPullingRefreshDelegate>& pullingDelegate) {
  auto table = std::make_shared<VmrMessageTableView>(frame, style);
  table->pullingDelegate_ = pullingDelegate;
  // The footer must exist before the observer is registered, because contentSizeDidChange uses
  // footerView_ unchecked. Both steps wait until make_shared has returned, since shared_from_this
  // has no owner to find inside the constructor.
  table->initFooterView();
  table->registerObserver();
  return table;
}

VmrMessageTableView::~VmrMessageTableView() { removeObserver(this, "contentSize"); }

void VmrMessageTableView::initFooterView() {
  footerView_ = VmrRefreshView::initWithFrame(Rect(0, frame().height(), frame().width(), kFooterHeight));
  addSubview(footerView_);
}

void VmrMessageTableView::registerObserver() {
  std::weak_ptr<VmrMessageTableView> weak = std::static_pointer_cast<VmrMessageTableView>(shared_from_this());
  addObserver(this, "contentSize", [weak](const KeyValueChange&) {
    if (auto table = weak.lock()) table->contentSizeDidChange();
  }, kvo::kNew);
}

void VmrMessageTableView::contentSizeDidChange() {
  const double height = frame().height();
  const double content = contentSize().height;
  Rect footer = footerView_->frame();
  // With a table 200 high, content of 120 puts the footer at 200 and content of 640 puts it at
  // 640.
  footer.origin.y = content < height ? height : content;
  footerView_->setFrame(footer);
  if (isFooterInAction_) {
    Point offset = contentOffset();
    offset.y += kFooterHeight;
    setContentOffset(offset);
  }
  isFooterInAction_ = false;
}

double VmrMessageTableView::pullDistance() const {
  return contentOffset().y + frame().height() - contentSize().height;
}

void VmrMessageTableView::setReachEnd(bool reachEnd) {
  reachEnd_ = reachEnd;
  footerView_->setState(reachEnd ? VmrRefreshState::ReachEnd : VmrRefreshState::Normal);
}

void VmrMessageTableView::tableViewDidScroll(ScrollView& scrollView) {
  const auto state = footerView_->state();
  // Without a finger down, offset changes such as the bounce back leave the footer's state alone.
  if (state == VmrRefreshState::Loading || state == VmrRefreshState::ReachEnd || !scrollView.isTracking()) return;
  const double d = pullDistance();
  // In a table 200 high with content of 600, offset 460 gives d = 60 and arms the release; offset
  // 430 gives 30 and disarms it. Exactly 50 keeps the previous state.
  if (d > kFooterHeight) {
    footerView_->setState(VmrRefreshState::Pulling);
  } else if (d > 0 && d < kFooterHeight) {
    footerView_->setState(VmrRefreshState::Normal);
  }
}

void VmrMessageTableView::tableViewDidEndDragging(ScrollView& scrollView) {
  if (footerView_->state() == VmrRefreshState::Loading || !scrollView.isTracking()) return;
  if (footerView_->state() != VmrRefreshState::Pulling || reachEnd_) return;
  // The flag and the Loading state are set before the delegate is called, so a delegate that
  // finishes within the call still passes the loading() check in tableViewDidFinishedLoading.
  isFooterInAction_ = true;
  footerView_->setState(VmrRefreshState::Loading);
  std::weak_ptr<VmrMessageTableView> weak = std::static_pointer_cast<VmrMessageTableView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.3, [weak] {
    if (auto table = weak.lock()) table->setContentInset(EdgeInsets{0, 0, kFooterHeight, 0});
  });
  if (auto delegate = pullingDelegate()) delegate->pullingTableViewStartLoading();
}

void VmrMessageTableView::tableViewDidFinishedLoading() {
  if (!footerView_->loading()) return;
  // Loading has to be cleared first, because setState only stores Normal while it is set.
  footerView_->setLoading(false);
  if (!reachEnd_) footerView_->setState(VmrRefreshState::Normal, false);
  std::weak_ptr<VmrMessageTableView> weak = std::static_pointer_cast<VmrMessageTableView>(shared_from_this());
  ViewAnimation::animateWithDuration(0.3, [weak] {
    if (auto table = weak.lock()) table->setContentInset(EdgeInsets{0, 0, 0, 0});
  });
}

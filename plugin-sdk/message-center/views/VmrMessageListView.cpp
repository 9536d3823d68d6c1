#include "plugin-sdk/message-center/views/VmrMessageListView.h"

#include <algorithm>

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"

using namespace platform::ui;

namespace {

double screenWidth() { return Screen::mainScreen().bounds().width(); }

// Indicator width and right gap by screen width.
Size indicatorMetrics() {
  const double width = screenWidth();
  if (width == 320) return Size{3, 10};
  if (width == 375) return Size{4, 12};
  if (width == 414 || width > 735) return Size{4, 40.0 / 3};
  return Size{0, 0};
}

}  // namespace

std::shared_ptr<VmrMessageListView> VmrMessageListView::initWithFrame(const Rect& frame, const Rect& tableViewFrame) {
  auto list = std::make_shared<VmrMessageListView>(frame);
  list->setBackgroundColor(Color::rgb255(118, 100, 208));
  list->setAlpha(1);
  list->initMessageListTableView(tableViewFrame);
  return list;
}

void VmrMessageListView::initMessageListTableView(const Rect& frame) {
  auto self = std::static_pointer_cast<VmrMessageListView>(shared_from_this());
  messageListTableView_ = VmrMessageTableView::initWithFrame(frame, TableView::Style::Plain, self);
  messageListTableView_->setBackgroundColor(Color::clear());
  messageListTableView_->setDelegate(std::weak_ptr<TableViewDelegate>(self));
  messageListTableView_->setDataSource(std::weak_ptr<TableViewDataSource>(self));
  messageListTableView_->setShowsVerticalScrollIndicator(false);
  messageListTableView_->setIndicatorStyle(ScrollView::IndicatorStyle::White);
  messageListTableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
  addSubview(messageListTableView_);
  drawSeparatorView();
}

void VmrMessageListView::drawSeparatorView() {
  indicatorBgView_ = View::initWithFrame(Rect());
  indicatorBgView_->setBackgroundColor(Color::clear());
  indicatorBgView_->setClipsToBounds(true);
  addSubview(indicatorBgView_);
  indicatorView_ = View::initWithFrame(Rect());
  indicatorView_->setBackgroundColor(Color::white());
  indicatorView_->setAlpha(0.3);
  indicatorBgView_->addSubview(indicatorView_);
}

// ---- the locked bar

void VmrMessageListView::setLockedMsgCount(long count) {
  lockedMsgCount_ = count;
  if (msgLockedBar_) msgLockedBar_->configLockedBarInfo(count);
}

void VmrMessageListView::showMessageListLockedBarWithItem(long count) {
  lockedMsgCount_ = count;
  if (msgLockedBar_) {
    msgLockedBar_->configLockedBarInfo(count);
    return;
  }
  const double height = VmrScreenAdaptation::sharedVmrScreenAdaptation()->messageListLockedBarHeight();
  msgLockedBar_ = VmrMessageListLockedBar::initWithFrame(Rect(0, 0, frame().width(), height));
  msgLockedBar_->setDelegate(std::static_pointer_cast<VmrMessageListView>(shared_from_this()));
  msgLockedBar_->configLockedBarInfo(count);
  addSubview(msgLockedBar_);
  Rect grown = frame();
  grown.size.height += height;
  if (!VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) grown.origin.y -= height;
  setFrame(grown);
}

void VmrMessageListView::resetMessageListLockedBarOriginY(double y) {
  if (!msgLockedBar_) return;
  Rect bar = msgLockedBar_->frame();
  bar.origin.y = y;
  msgLockedBar_->setFrame(bar);
}

void VmrMessageListView::removeLockedBar() {
  if (!msgLockedBar_) return;
  const double height = msgLockedBar_->frame().height();
  msgLockedBar_->removeFromSuperview();
  msgLockedBar_.reset();
  Rect shrunk = frame();
  shrunk.size.height -= height;
  if (!VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) shrunk.origin.y += height;
  setFrame(shrunk);
}

// ---- paging and opening

void VmrMessageListView::moveFromPending(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    displayModelArray_.push_back(std::move(msgModelArray_.front()));
    msgModelArray_.erase(msgModelArray_.begin());
  }
}

void VmrMessageListView::requestMoreMessage() {
  if (msgModelArray_.empty()) {
    messageListTableView_->setReachEnd(true);
    messageListTableView_->tableViewDidFinishedLoading();
    return;
  }
  std::size_t page = kPageSize;
  if (msgModelArray_.size() <= kPageSize) {
    messageListTableView_->setReachEnd(true);
    page = msgModelArray_.size();
  }
  moveFromPending(page);
  messageListTableView_->tableViewDidFinishedLoading();
  messageListTableView_->reloadData();
}

void VmrMessageListView::openMessageCenterView() {
  VmrTalkingData::trackEvent("消息中心", "sdk列表");
  VmrTools::openMessageCenter();
}

// ---- metrics

double VmrMessageListView::getSummaryLabelFont() {
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  return screen.messageListCellFontSize() * screen.downloadAdaptRatio();
}

double VmrMessageListView::getSummaryLabelLinespace() {
  const double width = screenWidth();
  if (width == 320 || width == 375) return 3;
  if (width == 414 || width > 735) return 4;
  return 0;
}

double VmrMessageListView::getSummaryLabelToCellAdge() {
  const auto& screen = *VmrScreenAdaptation::sharedVmrScreenAdaptation();
  return screen.messageListCellTopGap() * screen.downloadAdaptRatio() - getSummaryLabelLinespace();
}

double VmrMessageListView::getSummaryLabelWidth() const {
  return messageListTableView_->frame().width() -
         2 * VmrScreenAdaptation::sharedVmrScreenAdaptation()->messageListCellLabelGap();
}

int VmrMessageListView::getSummaryLabelLineNumberWithContent(const std::string& content) const {
  const double font = getSummaryLabelFont();
  const double spacing = getSummaryLabelLinespace();
  const double width = getSummaryLabelWidth();
  if (VmrTypeSet::isCanShowAllString(content, Size{width, font + 2 * spacing}, font)) return 1;
  if (VmrTypeSet::isCanShowAllString(content, Size{width, 2 * font + 3 * spacing}, font)) return 2;
  return 3;
}

double VmrMessageListView::getMessageCellRowHeight(int lineIndex) {
  if (lineIndex < 0 || lineIndex > 2) return 0;
  const double lines = lineIndex + 1;
  return lines * getSummaryLabelFont() + 2 * getSummaryLabelToCellAdge() + (lines + 1) * getSummaryLabelLinespace();
}

std::optional<std::string> VmrMessageListView::messageContent(const platform::Json& message) {
  if (!message.is_object()) return std::nullopt;
  const auto it = message.find("msgContent");
  if (it == message.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

double VmrMessageListView::calculateCellHeight(const IndexPath& indexPath) const {
  const long row = indexPath.row;
  if (row < 0 || static_cast<std::size_t>(row) >= displayModelArray_.size()) return 0;
  const auto content = messageContent(displayModelArray_[row]);
  if (!content || content->empty()) return 0;
  return getMessageCellRowHeight(getSummaryLabelLineNumberWithContent(*content) - 1);
}

double VmrMessageListView::getNewestUnreadAndUndisplayCellHeight() const {
  if (displayModelArray_.empty()) return 0;
  return calculateCellHeight(IndexPath::indexPathForRow(0, 0));
}

std::optional<Rect> VmrMessageListView::getMessageIndicatorViewFrameInBeginScrolling() {
  allCellHeight_ = 0;
  for (std::size_t row = 0; row < displayModelArray_.size(); ++row) {
    allCellHeight_ += calculateCellHeight(IndexPath::indexPathForRow(static_cast<long>(row), 0));
  }
  if (allCellHeight_ <= 0) return std::nullopt;
  const Size metrics = indicatorMetrics();
  const Rect table = messageListTableView_->frame();
  const double x = frame().width() - metrics.height - metrics.width;
  const double y = table.y() + messageListTableView_->contentOffset().y / allCellHeight_ * table.height();
  const double height = table.height() / allCellHeight_ * table.height();
  return Rect(x, y, metrics.width, height);
}

// ---- table

long VmrMessageListView::numberOfRowsInSection(TableView&, long) {
  return static_cast<long>(displayModelArray_.size());
}

std::shared_ptr<TableViewCell> VmrMessageListView::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  const double font = getSummaryLabelFont();
  if (!cell) {
    cell = TableViewCell::initWithStyle(TableViewCell::Style::Default, kCellIdentifier);
    cell->setBackgroundColor(Color::clear());
    cell->contentView()->setBackgroundColor(Color::clear());
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto label = Label::initWithFrame(Rect());
    label->setTag(kSummaryLabelTag);
    label->setTextAlignment(TextAlignment::Left);
    label->setLineBreakMode(LineBreakMode::TruncatingTail);
    label->setBackgroundColor(Color::clear());
    label->setFont(Font::systemFontOfSize(font));
    label->setTextColor(Color::white());
    label->setUserInteractionEnabled(true);
    cell->contentView()->addSubview(label);
    auto line = View::initWithFrame(Rect());
    line->setTag(kSeparatorLineTag);
    line->setBackgroundColor(Color::white());
    line->setAlpha(0.3);
    cell->contentView()->addSubview(line);
  }
  auto label = std::static_pointer_cast<Label>(cell->contentView()->viewWithTag(kSummaryLabelTag));
  const long row = indexPath.row;
  if (row >= 0 && static_cast<std::size_t>(row) < displayModelArray_.size()) {
    if (const auto content = messageContent(displayModelArray_[row])) {
      label->setText(*content);
      label->setNumberOfLines(content->empty() ? 1 : getSummaryLabelLineNumberWithContent(*content));
    }
  }
  const double rowHeight = calculateCellHeight(indexPath);
  const double edge = getSummaryLabelToCellAdge();
  const double tableWidth = table.frame().width();
  const double labelWidth = getSummaryLabelWidth();
  label->setFrame(Rect((tableWidth - labelWidth) / 2, edge, labelWidth, rowHeight - 2 * edge));
  cell->contentView()->viewWithTag(kSeparatorLineTag)->setFrame(Rect(0, rowHeight, tableWidth, 1));
  return cell;
}

std::optional<double> VmrMessageListView::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
  return calculateCellHeight(indexPath);
}

void VmrMessageListView::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
  VMR_LOG("tableView select row : " + std::to_string(indexPath.row));
  openMessageCenterView();
}

void VmrMessageListView::scrollViewWillBeginDragging(ScrollView&) {
  const auto indicator = getMessageIndicatorViewFrameInBeginScrolling();
  if (!indicator) {
    indicatorBgView_->setFrame(Rect());
    indicatorView_->setFrame(Rect());
    indicatorView_->setAlpha(0);
    return;
  }
  const Rect table = messageListTableView_->frame();
  indicatorBgView_->setFrame(Rect(indicator->x(), table.y(), indicator->width(), table.height()));
  indicatorView_->setFrame(Rect(0, indicator->y() - table.y(), indicator->width(), indicator->height()));
  indicatorView_->setAlpha(0.3);
}

void VmrMessageListView::scrollViewDidScroll(ScrollView& scrollView) {
  messageListTableView_->tableViewDidScroll(scrollView);
  if (allCellHeight_ <= 0) return;
  Rect indicator = indicatorView_->frame();
  indicator.origin.y = messageListTableView_->frame().height() * scrollView.contentOffset().y / allCellHeight_;
  indicatorView_->setFrame(indicator);
}

void VmrMessageListView::fadeIndicator() {
  std::weak_ptr<View> weak = indicatorView_;
  ViewAnimation::animateWithDuration(0.1, [weak] {
    if (auto indicator = weak.lock()) indicator->setAlpha(0);
  });
}

void VmrMessageListView::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
  messageListTableView_->tableViewDidEndDragging(scrollView);
  if (!willDecelerate) fadeIndicator();
}

void VmrMessageListView::scrollViewDidEndDecelerating(ScrollView&) { fadeIndicator(); }

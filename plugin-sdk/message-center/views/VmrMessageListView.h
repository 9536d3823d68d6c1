#pragma once
// The message list of the panel's left screen: the unread, not yet displayed
// messages (dictionaries with "msgContent") as white text rows on
// RGB(118, 100, 208), ten at a time. Pending messages wait in msgModelArray;
// shown ones are in displayModelArray in row order. A pull-up past the end
// moves the next ten (or the rest) across; when none remain the footer says
// so. A thin white indicator on the right stands in for the table's own
// while the user drags. While protected messages are hidden (login timed
// out) a bar on top counts them. A tap on a row or on the bar opens the
// message-center plug-in.
//
// Row metrics: font size messageListCellFontSize x downloadAdaptRatio; line
// spacing 3 on 320- and 375-point screens, 4 on 414-point ones and wider
// than 735, else 0; one to three lines as the text needs (cut with "…" after
// three); a row without text is 0 high.
//
// The owner (the left screen) fills the arrays, sizes and places the list.
// The indicator is sized by the sum of the row heights; while every row is
// empty it stays hidden. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/TableView.h"
#include "plugin-sdk/message-center/views/VmrMessageListLockedBar.h"
#include "plugin-sdk/message-center/views/VmrMessageTableView.h"

class VmrMessageListView : public platform::ui::View,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public VmrMessageListLockedBarDelegate,
                           public VmrPullingRefreshDelegate {
 public:
  static constexpr std::size_t kPageSize = 10;
  static constexpr long kSummaryLabelTag = 909;
  static constexpr long kSeparatorLineTag = 910;
  static constexpr const char* kCellIdentifier = "messageListTableView";

  static std::shared_ptr<VmrMessageListView> initWithFrame(const platform::ui::Rect& frame,
                                                           const platform::ui::Rect& tableViewFrame);
  explicit VmrMessageListView(const platform::ui::Rect& frame) : View(frame) {}

  std::vector<platform::Json>& msgModelArray() { return msgModelArray_; }
  std::vector<platform::Json>& displayModelArray() { return displayModelArray_; }
  const std::shared_ptr<VmrMessageTableView>& messageListTableView() const { return messageListTableView_; }
  const std::shared_ptr<VmrMessageListLockedBar>& msgLockedBar() const { return msgLockedBar_; }
  const std::shared_ptr<platform::ui::View>& indicatorBgView() const { return indicatorBgView_; }
  const std::shared_ptr<platform::ui::View>& indicatorView() const { return indicatorView_; }

  // ---- the locked bar
  long lockedMsgCount() const { return lockedMsgCount_; }
  void setLockedMsgCount(long count);
  void showMessageListLockedBarWithItem(long count);
  bool isShowLockedBar() const { return msgLockedBar_ != nullptr; }
  void resetMessageListLockedBarOriginY(double y);
  void removeLockedBar();

  // ---- paging and opening
  void requestMoreMessage();
  void openMessageCenterView();

  // ---- metrics
  double getNewestUnreadAndUndisplayCellHeight() const;
  double calculateCellHeight(const platform::ui::IndexPath& indexPath) const;
  static double getSummaryLabelFont();
  static double getSummaryLabelLinespace();
  static double getSummaryLabelToCellAdge();
  double getSummaryLabelWidth() const;
  int getSummaryLabelLineNumberWithContent(const std::string& content) const;
  // The height of a row of lineIndex + 1 lines (0 to 2); 0 otherwise.
  static double getMessageCellRowHeight(int lineIndex);
  // Recomputes allCellHeight; nothing while it is 0.
  std::optional<platform::ui::Rect> getMessageIndicatorViewFrameInBeginScrolling();
  double allCellHeight() const { return allCellHeight_; }
  // The text of a message, nothing without "msgContent".
  static std::optional<std::string> messageContent(const platform::Json& message);

  // ---- table
  long numberOfRowsInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                     const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&,
                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(platform::ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

  void pullingTableViewStartLoading() override { requestMoreMessage(); }
  void messageListLockedBarClicked() override { openMessageCenterView(); }

 private:
  void initMessageListTableView(const platform::ui::Rect& frame);
  void drawSeparatorView();
  void fadeIndicator();
  void moveFromPending(std::size_t count);

  std::vector<platform::Json> msgModelArray_;
  std::vector<platform::Json> displayModelArray_;
  long lockedMsgCount_ = 0;
  std::shared_ptr<VmrMessageTableView> messageListTableView_;
  std::shared_ptr<VmrMessageListLockedBar> msgLockedBar_;
  std::shared_ptr<platform::ui::View> indicatorBgView_;
  std::shared_ptr<platform::ui::View> indicatorView_;
  double allCellHeight_ = 0;
};

// The panel's left screen on the main road: unread messages pulled from the
// message center's stand-in through the facade, the left screen entered in
// the main scroll view with its header strip and the message list (tag
// 20151535) mid-reveal, collapsed to the newest row (the messages marked
// displayed printed), expanded by its arrow with the first page, a
// pull-up's next page and the footer at its end, folded behind the strip,
// the locked bar while the login has timed out, and the unread
// badge and the tail as the panel's animation manager places and drives
// them, written as PNG screens; the shown rows are printed.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/message-center/views/VmrMessageListView.h"
#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"
#include "plugin-sdk/message-center/views/VmrSemicircular.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "plugin-sdk/panel/left-screen/VmrLeftView.h"
#include "plugin-sdk/panel/main/VmrAnimationManager.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/MessageCenterServer.h"
#include "standin/servers/SdkServer.h"

namespace app {
namespace {

using M = VmrMessageCenterManager;
using platform::Json;
namespace ui = platform::ui;

// The sample user's messages, "left-1" (oldest) to "left-25".
constexpr int kMessages = 25;

void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }

const char* kTexts[] = {
    "您的客户张三的保单将于本月二十日到期，请及时联系续保。",
    "本月业绩完成率 85%，已达标。",
    "理赔材料已收到，正在审核中，预计三个工作日内完成审核，审核结果将以短信通知客户，如有疑问请联系客服热线，"
    "客服将在工作时间内尽快回复，感谢您的耐心等待与配合。",
    "新产品培训将于周五下午两点开始。",
};

// The table scrolled to its end, its footer in view.
void showEnd(VmrMessageListView& list) {
  auto table = list.messageListTableView();
  table->layoutIfNeeded();
  table->setContentInset(ui::EdgeInsets{0, 0, VmrMessageTableView::kFooterHeight, 0});
  table->setContentOffset(table->maximumContentOffset());
  table->layoutIfNeeded();
}

std::string rows(VmrMessageListView& list, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < list.displayModelArray().size(); ++i) {
    const auto content = VmrMessageListView::messageContent(list.displayModelArray()[i]).value_or("");
    const double height = list.calculateCellHeight(ui::IndexPath::indexPathForRow(static_cast<long>(i), 0));
    const int lines = content.empty() ? 0 : list.getSummaryLabelLineNumberWithContent(content);
    text += "\n    row " + std::to_string(i + 1) + " (" + std::to_string(lines) + " lines, " +
            std::to_string(static_cast<int>(height + 0.5)) + " pt): " + content;
  }
  return text;
}

// The stored banner set aside while the step's panel lives.
class BannerPutAside {
 public:
  BannerPutAside() : stored_(platform::UserDefaults::standard()->objectForKey(VmrBannerView::kBannerDictKey)) {
    if (stored_) platform::UserDefaults::standard()->removeObjectForKey(VmrBannerView::kBannerDictKey);
  }
  ~BannerPutAside() {
    if (stored_) platform::UserDefaults::standard()->setObject(*stored_, VmrBannerView::kBannerDictKey);
  }
  BannerPutAside(const BannerPutAside&) = delete;
  BannerPutAside& operator=(const BannerPutAside&) = delete;

 private:
  std::optional<platform::UserDefaultsValue> stored_;
};

}  // namespace

void showLeftScreen(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  standin::MessageCenterServer messages(server, messagePullPath(server));
  messages.setPageSizes(50, 50);
  messages.addUser("left-ticket", {.clientNo = "C20260116", .memberId = "M990", .selfProtectedMsgSize = "2"});
  for (int i = 0; i < kMessages; ++i) {
    char time[32];
    std::snprintf(time, sizeof time, "2026011509%02d00", 10 + i);
    messages.addPrivate("left-ticket", {{"pullMessageId", "left-" + std::to_string(i + 1)}, {"msgTime", time},
                                        {"appId", "agent-app-mc"}, {"msgType", "1"},
                                        {"msgContent", "第" + std::to_string(i + 1) + "条：" + kTexts[i % 4]}});
  }

  startMessageCenter();
  signInSampleAgent("left-ticket", "VORB-LEFT-1");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const bool pulled = pullMessagesNow();
  // A home kept from an earlier run holds these messages as displayed already
  // (pulled again they stay as stored): they are shown anew.
  for (int i = 0; i < kMessages; ++i)
    M::refreshDisplayedMsgListToDB({{"pullMessageId", "left-" + std::to_string(i + 1)}, {"isDisplayed", "1"}}, nullptr);
  const auto unread = M::getAllLeftViewUnreadAndUndisplayMessageListsCount();
  say("left screen: pull " + std::string(pulled ? "done" : "FAILED") + ", " + std::to_string(unread) +
      " unread messages not yet displayed");

  // The panel: the main scroll view with its left screen and tile page; its
  // animation manager makes the tail and, for the unread messages, the badge.
  // A banner an earlier step stored would play over the tile page and hold
  // the badge back: this panel starts without it, and it is put back after.
  const BannerPutAside banner;
  state->setViewInfo(std::make_shared<VmrViewInfo>());
  auto window = demoWindow();
  auto main = VmrMainScrollView::initWithFrame(window->bounds());
  window->addSubview(main);
  const double page = VmrScreenAdaptation::panelWidth();
  auto left = main->leftView();
  auto manager = VmrAnimationManager::sharedVmrAnimationManager();
  main->setContentOffset(ui::Point{page, 0});
  manager->receiveMessage();
  pump(0.5);
  auto badge = manager->redPointView();
  auto tail = manager->leftViewTail();
  std::string screens;
  if (!left || !badge || !tail) {
    say("left screen: NO panel badge or tail");
    window->setHidden(true);
    return;
  }
  struct Shot {
    int count;
    double stretch;
    const char* name;
  } shots[] = {{5, 1, "left-badge-5-tail-rest"}, {120, 0.5, "left-badge-120-tail-half"}};
  for (const auto& shot : shots) {
    badge->setNumStr(shot.count);
    badge->layoutIfNeeded();
    tail->setSemicircularTransform(shot.stretch);
    pump(0.1);
    screens += (screens.empty() ? "" : ", ") + ui::render::writeScreen(shot.name);
    say("left screen: badge \"" + badge->numLabel()->text() + "\" on the tail");
    detail("left screen: tail " + std::to_string(static_cast<int>(tail->frame().width() + 0.5)) + " pt wide");
  }
  tail->setSemicircularTransform(1);
  badge->setNumStr(static_cast<int>(unread));

  // Entering the left screen with the unread messages: the badge flies into
  // the list (0.3 s), which the circle reveals (0.35 s); then the fetched
  // messages are marked displayed.
  std::vector<std::string> undisplayed;
  if (auto before = M::getAllLeftViewUnreadAndUndisplayMessageLists(static_cast<int>(unread)); before && before->is_array())
    for (const auto& message : *before) undisplayed.push_back(message.value("pullMessageId", ""));
  main->setContentOffset(ui::Point{0, 0});
  left->leftViewEnterAnimation();
  pump(0.47);
  auto list = left->messageListView();
  if (!list) {
    say("left screen: NO message list");
    window->setHidden(true);
    return;
  }
  screens += ", " + ui::render::writeScreen("left-list-mid-reveal");
  pump(0.4);
  screens += ", " + ui::render::writeScreen("left-list-collapsed");
  platform::RunLoop::main().runUntil([] { return M::getAllLeftViewUnreadAndUndisplayMessageListsCount() == 0; }, 5);
  std::string marked;
  std::size_t markedCount = 0;
  auto after = M::getAllLeftViewUnreadAndUndisplayMessageLists(static_cast<int>(unread));
  for (const auto& id : undisplayed) {
    const bool still = after && after->is_array() && std::any_of(after->begin(), after->end(), [&](const Json& m) {
      return m.value("pullMessageId", "") == id;
    });
    if (still) continue;
    marked += (marked.empty() ? "" : " ") + id;
    ++markedCount;
  }
  say("left screen: collapsed to the newest row; marked displayed after the reveal (" + std::to_string(markedCount) +
      "): " + marked);
  detail("left screen: the collapsed list " + std::to_string(static_cast<int>(list->frame().height() + 0.5)) +
         " pt high");

  // The arrow expands the list to every shown row within the height limits.
  if (auto arrow = std::dynamic_pointer_cast<ui::Button>(list->viewWithTag(VmrLeftView::kArrowButtonTag)))
    arrow->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  pump(0.4);
  screens += ", " + ui::render::writeScreen("left-list-expanded");
  say("left screen: list tag " + std::to_string(list->tag()) + " expanded to " +
      std::to_string(static_cast<int>(list->frame().height() + 0.5)) + " pt, " +
      std::to_string(list->displayModelArray().size()) + " rows shown, " + std::to_string(list->msgModelArray().size()) +
      " waiting; the first page:" + rows(*list, 0));

  // A pull-up: the next ten.
  list->requestMoreMessage();
  showEnd(*list);
  screens += ", " + ui::render::writeScreen("left-list-after-pull-up");
  say("left screen: after a pull-up " + std::to_string(list->displayModelArray().size()) + " rows, footer \"" +
      list->messageListTableView()->footerView()->stateLabel()->text() + "\"");
  list->requestMoreMessage();
  showEnd(*list);
  screens += ", " + ui::render::writeScreen("left-list-no-more");
  say("left screen: after another " + std::to_string(list->displayModelArray().size()) + " rows, footer \"" +
      list->messageListTableView()->footerView()->stateLabel()->text() + "\"; rows 21 on:" + rows(*list, 20));

  // A tap on the app centre under the list folds it behind the strip.
  left->foldMessageListAnimation();
  pump(0.6);
  screens += ", " + ui::render::writeScreen("left-list-folded");
  say("left screen: folded, " + std::string(left->viewWithTag(VmrLeftView::kFoldButtonTag) ? "an" : "NO") +
      " unfold button over the strip");

  // The login times out while protected messages wait: the locked bar.
  left->leftviewBackAnimation();
  VmrUserDefaultsConfig::setStrData("1", "VelmoraLoginTimeStampKey");
  state->setSelfProtectedMsgSize("2");
  state->setMsgCount(3);
  left->leftViewEnterAnimation();
  pump(0.5);
  if (auto locked = left->messageListView(); locked && locked->isShowLockedBar()) {
    screens += ", " + ui::render::writeScreen("left-list-locked-bar");
    say("left screen: locked bar \"" + locked->msgLockedBar()->lockedInfoLabel()->text() + "\"");
  } else {
    say("left screen: NO locked bar");
  }
  left->leftviewBackAnimation();
  VmrUserDefaultsConfig::setStrData(std::to_string(platform::clock::wallNowMillis()), "VelmoraLoginTimeStampKey");
  say("left screen: screens " + screens);
  window->setHidden(true);
}

}  // namespace app

/*
 * Lays out one to four plug-in items in a header and turns taps on them into opened pages. The
 * configured list flows from getUserSettingInformationFromPluginList through handleEntry, which
 * assigns items to positions, to layoutEntries, which picks the frames and the badge point. The
 * frames must be computed before the subviews are built, while the click blocks read the positions
 * only when tapped. Login state takes a separate path: refreshUserInfo and resetUserInfoData swap
 * the prompt and the user-info view as subviews, and isRUQUser decides which of the two a layout
 * hides.
 */
#include "plugin-sdk/panel/personal-center/VmrMsgCenterInformationView.h"

#include <vector>

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterLoginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterPluginView.h"
#include "plugin-sdk/panel/personal-center/VmrMsgCenterUserInfoView.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"

using platform::ui::Point;
using platform::ui::Rect;

namespace {
std::string pointText(Point p) {
  return "{" + platform::value::numberText(p.x) + ", " + platform::value::numberText(p.y) + "}";
}
}  // namespace

std::shared_ptr<VmrMsgCenterInformationView> VmrMsgCenterInformationView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMsgCenterInformationView>(frame);
  // The order counts: initSubViews needs the frames, and its closing handleEntry lays out the
  // items read here. The first read therefore only fills the positions, as there are no subviews
  // yet. Registration uses shared_from_this, so it cannot move into the constructor, where no
  // shared pointer owns the view.
  view->setDefaultViewFrame();
  view->getUserSettingInformationFromPluginList();
  view->registeNotification();
  view->initSubViews();
  return view;
}

VmrMsgCenterInformationView::VmrMsgCenterInformationView(const Rect& frame) : platform::ui::View(frame) {
  // The shared opener is looked up at each tap, not at creation; setPluginOpener replaces the
  // whole function.
  opener_ = [](const Item& item, bool isNeedBackLogin) {
    VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool()->openWebViewWithPluginModel(item, isNeedBackLogin);
  };
}

VmrMsgCenterInformationView::~VmrMsgCenterInformationView() {
  // The observers were registered under `this`, so one call drops all three.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Uses the frame's size at the time of the call; a later resize does not recompute these
// rectangles. The number in a frame's name counts the entries beside the first item, so "Single"
// serves two items and "Three" serves four.
void VmrMsgCenterInformationView::setDefaultViewFrame() {
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double w = frame().width(), h = frame().height();
  const double ew = m->userCenterPluginEntryViewWidth(), ph = m->userCenterPluginHeight();
  // Centres an entry vertically: a header 60 high with entries 40 high gives y = 10.
  const double entryY = (h - ph) * 0.5;
  const double loginWidth = m->userCenterUnloginViewWidth(), infoWidth = m->userCenterUserInfoViewWidth();
  auto side = [h](double x, double width) { return Rect(x, 0, width, h); };
  auto entry = [&](double x) { return Rect(x, entryY, ew, ph); };
  Frames& f = frames_;
  f.loginViewNoneEntryFrame = side(0, loginWidth);
  f.userInfoViewNoneEntryFrame = side(0, infoWidth);
  f.loginViewSingleEntryFrame = side(m->userCenterOneEntryRightOffsetX(), loginWidth);
  f.userInfoViewSingleEntryFrame = side(m->userCenterSingleUserInfoViewLeftOffsetX(), infoWidth);
  f.pluginViewSingleEntryFrame = entry(w - m->userCenterOneEntryRightOffsetX() - ew);
  f.loginViewDoubleEntryFrame = side(m->userCenterTwoEntryLeftOffsetX(), loginWidth);
  f.userInfoViewDoubleEntryFrame = side(m->userCenterTwoEntryUserInfoViewLeftOffsetX(), infoWidth);
  const double last = m->userCenterLastPluginRightOffsetX();
  // Entries are placed back from the right edge. With w = 300, last = 10, ew = 50 and a gap of 8,
  // the second starts at 300 - 10 - 100 - 8 = 182 and ends at 232, and the third runs from 240 to
  // 290.
  f.secondViewDoubleEntryFrame = entry(w - last - 2 * ew - m->userCenterEntryGap());
  f.thirdViewDoubleEntryFrame = entry(w - last - ew);
  f.loginViewThreeEntryFrame = side(m->userCenterThreeEntryLeftOffsetX(), loginWidth);
  f.userInfoViewThreeEntryFrame = side(m->userCenterThreeEntryUserInfoViewLeftOffsetX(), infoWidth);
  const double last3 = m->userCenterThreeEntryLastPluginRightOffsetX(), gap3 = m->userCenterThreeEntryGap();
  // Three entries take three widths and two gaps, with their own margin and gap metrics. With w =
  // 300, last3 = 10, ew = 50 and gap3 = 5 they start at 130, 185 and 240.
  f.secondViewThreeEntryFrame = entry(w - last3 - 3 * ew - 2 * gap3);
  f.thirdViewThreeEntryFrame = entry(w - last3 - 2 * ew - gap3);
  f.fourthViewThreeEntryFrame = entry(w - last3 - ew);
}

void VmrMsgCenterInformationView::registeNotification() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The handlers lock a weak pointer, so a registration does not keep the header alive and a late
  // notification finds nothing to call.
  std::weak_ptr<VmrMsgCenterInformationView> weak =
      std::static_pointer_cast<VmrMsgCenterInformationView>(shared_from_this());
  center.addObserver(
      this, VmrPluginListManager::kUserConfigInfoNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->getUserSettingInformationFromPluginList();
      },
      weak);
  center.addObserver(
      this, VmrPersonalCenterGetRUQUserInfo::kUserInfoNotification, nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = weak.lock()) self->refreshUserInfo(notification);
      },
      weak);
  center.addObserver(
      this, VmrTools::kNotLoginNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->resetUserInfoData();
      },
      weak);
}

void VmrMsgCenterInformationView::initSubViews() {
  setBackgroundColor(platform::ui::Color::clear());
  const Frames& f = frames_;
  // These are starting frames, taken from the two-entry layout; layoutEntries replaces them once
  // there is an item. The fourth view uses the three-entry frame because no other layout shows it.
  userInfoView_ = VmrMsgCenterUserInfoView::initWithFrame(f.userInfoViewDoubleEntryFrame);
  loginView_ = VmrMsgCenterLoginView::initWithFrame(f.loginViewDoubleEntryFrame);
  secondView_ = VmrMsgCenterPluginView::initWithFrame(f.secondViewDoubleEntryFrame);
  thirdView_ = VmrMsgCenterPluginView::initWithFrame(f.thirdViewDoubleEntryFrame);
  fourthView_ = VmrMsgCenterPluginView::initWithFrame(f.fourthViewThreeEntryFrame);
  secondView_->setTag(kSecondViewTag);
  thirdView_->setTag(kThirdViewTag);
  fourthView_->setTag(kFourthViewTag);

  // The header owns these subviews and they hold the blocks, so a strong capture would form a
  // cycle. Each block reads the position member when tapped, so it opens the current item after
  // the list is re-read.
  std::weak_ptr<VmrMsgCenterInformationView> weak =
      std::static_pointer_cast<VmrMsgCenterInformationView>(shared_from_this());
  loginView_->setClickBlock([weak] {
    if (auto self = weak.lock()) self->openFirstLocationViewWithPluginListItem(self->firstLocationPlugin_, "N");
  });
  userInfoView_->setClickBlock([weak] {
    if (auto self = weak.lock()) self->openFirstLocationViewWithPluginListItem(self->firstLocationPlugin_, "Y");
  });
  secondView_->setClickBlock([weak] {
    if (auto self = weak.lock()) self->openPluginWebViewWithPluginListItem(self->secondLocationPlugin_);
  });
  thirdView_->setClickBlock([weak] {
    if (auto self = weak.lock()) self->openPluginWebViewWithPluginListItem(self->thirdLocationPlugin_);
  });
  fourthView_->setClickBlock([weak] {
    if (auto self = weak.lock()) self->openPluginWebViewWithPluginListItem(self->fourthLocationPlugin_);
  });
  // The user-info view is built but not attached here; refreshUserInfo adds it when user data
  // arrives.
  addSubview(loginView_);
  addSubview(secondView_);
  addSubview(thirdView_);
  addSubview(fourthView_);
  handleEntry();
}

void VmrMsgCenterInformationView::getUserSettingInformationFromPluginList() {
  personalCenterConfigArr_ = VmrPluginListManager::getPersonalCenterPluginList();
  // Returns before handleEntry, so the positions and the layout keep the previous items although
  // the array is now empty. Taps still open those items.
  if (personalCenterConfigArr_.empty()) {
    VMR_LOG("个人中心配置数据为空");
    return;
  }
  handleEntry();
}

void VmrMsgCenterInformationView::handleEntry() {
  // Clearing all four first keeps a shorter list from leaving an old item behind: going from four
  // items to two makes the third and fourth null.
  firstLocationPlugin_ = secondLocationPlugin_ = thirdLocationPlugin_ = fourthLocationPlugin_ = nullptr;
  const std::size_t n = std::min<std::size_t>(personalCenterConfigArr_.size(), 4);
  Item* positions[] = {&firstLocationPlugin_, &secondLocationPlugin_, &thirdLocationPlugin_, &fourthLocationPlugin_};
  for (std::size_t i = 0; i < n; ++i) *positions[i] = personalCenterConfigArr_[i];
  if (n == 0 || !loginView_) return;  // before the subviews exist only the positions are filled
  layoutEntries(n);
}

// Needs n from 1 to 4 with that many positions filled, which handleEntry ensures; the first item
// is dereferenced without a check.
void VmrMsgCenterInformationView::layoutEntries(std::size_t n) {
  secondView_->setHidden(n < 2);
  thirdView_->setHidden(n < 3);
  fourthView_->setHidden(n < 4);
  loginView_->setLoginViewTitle(firstLocationPlugin_->title);
  if (n >= 2) secondView_->setUserInfoData(*secondLocationPlugin_, kMyPropertyImage);
  // The message-centre image goes to the last entry once there are three items or more: the third
  // view has it with three items, and the fourth takes it over with four. With two items the sole
  // entry shows the property image.
  if (n >= 3) thirdView_->setUserInfoData(*thirdLocationPlugin_, n == 3 ? kMessageCenterImage : kMyPropertyImage);
  if (n >= 4) fourthView_->setUserInfoData(*fourthLocationPlugin_, kMessageCenterImage);

  const Frames& f = frames_;
  if (n == 1) {
    auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
    const std::string& title = firstLocationPlugin_->title;
    const double mw = m->userCenterLoginTextViewMaxWidth(), fs = m->userCenterUnloginTextFontSize();
    // A title that fits loses the unused text width: with a view 200 wide, a limit of 120 and a
    // text of 80, the prompt becomes 200 - (120 - 80) = 160 wide. A longer title keeps the full
    // frame.
    if (VmrTypeSet::isCanShowWholeString(title, {mw, fs}, fs))
      loginView_->setFrame(Rect(
          0, 0, m->userCenterUnloginViewWidth() - (mw - VmrTypeSet::getStringWidth(title, fs, fs)), frame().height()));
    else
      loginView_->setFrame(f.loginViewNoneEntryFrame);
    loginView_->setCenter({bounds().width() / 2, bounds().height() / 2});
    handleNoneEntryUserInfoViewFrame();
    // Read after centring, since setCenter moves the origin. In a header 300 wide, a prompt 160
    // wide starts at x = 70, so the badge is at x = 70 + 160 - 20 = 210.
    const Rect login = loginView_->frame();
    msgRedPoint_ = {login.origin.x + login.width() - 20, login.origin.y + 20};
    VMR_LOG("---nonePlugin redPoint:" + pointText(msgRedPoint_));
  } else {
    // Per layout: the prompt's and the user info's frames, each entry's frame
    // (the hidden third one sits on the second with two items), and the entry carrying the badge.
    struct Layout {
      const Rect *login, *info;
      std::vector<std::pair<VmrMsgCenterPluginView*, const Rect*>> entries;
      VmrMsgCenterPluginView* badge;
      const char* name;
    };
    // The rectangles are pointers into frames_, so nothing is copied. A new layout has to list
    // every entry view it shows, or that view keeps the frame of the previous layout.
    const Layout layout = n == 2   ? Layout{&f.loginViewSingleEntryFrame,
                                          &f.userInfoViewSingleEntryFrame,
                                          {{secondView_.get(), &f.pluginViewSingleEntryFrame},
                                             {thirdView_.get(), &f.pluginViewSingleEntryFrame}},
                                          secondView_.get(),
                                          "singlePlugin"}
                          : n == 3 ? Layout{&f.loginViewDoubleEntryFrame,
                                            &f.userInfoViewDoubleEntryFrame,
                                            {{secondView_.get(), &f.secondViewDoubleEntryFrame},
                                             {thirdView_.get(), &f.thirdViewDoubleEntryFrame}},
                                            thirdView_.get(),
                                            "twoPlugin"}
                                   : Layout{&f.loginViewThreeEntryFrame,
                                            &f.userInfoViewThreeEntryFrame,
                                            {{secondView_.get(), &f.secondViewThreeEntryFrame},
                                             {thirdView_.get(), &f.thirdViewThreeEntryFrame},
                                             {fourthView_.get(), &f.fourthViewThreeEntryFrame}},
                                            fourthView_.get(),
                                            "threePlugin"};
    loginView_->setFrame(*layout.login);
    userInfoView_->setFrame(*layout.info);
    for (const auto& [view, entryFrame] : layout.entries) view->setFrame(*entryFrame);
    // Comes after the loop because it reads the frame the badge's entry has just been given.
    setRedPointOnEntry(layout.badge->frame());
    VMR_LOG(std::string("---") + layout.name + " redPoint:" + pointText(msgRedPoint_));
  }
  // Runs for every item count, so a re-read of the list also applies the current login state.
  handleLoginUserInfoView();
}

void VmrMsgCenterInformationView::setRedPointOnEntry(const Rect& entry) {
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  // For an entry at (240, 10) that is 40 high, with an icon 24 wide and 20 high, the point is
  // (264, 10 + (40 - 20) * 0.5) = (264, 20).
  msgRedPoint_ = {entry.origin.x + m->userCenterPluginImageViewWidth(),
                  entry.origin.y + (entry.height() - m->userCenterPluginImageViewHeight()) * 0.5};
}

// Applies only with exactly one item; the other layouts give the user-info view a fixed frame. It
// is called from the layout and again from refreshUserInfo, because the width depends on the name.
void VmrMsgCenterInformationView::handleNoneEntryUserInfoViewFrame() {
  if (personalCenterConfigArr_.size() != 1 || !userInfoView_) return;
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double lw = m->userCenterUserInfoNameStrWidthLimit(), fs = m->userCenterUserInfoNameFont();
  // One metric limits the name and another is the width taken off: with a view 180 wide, a name
  // area of 100 and a name of 60, the result is 180 - (100 - 60) = 140.
  if (VmrTypeSet::isCanShowWholeString(userNameStr_, {lw, fs}, fs))
    userInfoView_->setFrame(Rect(0, 0,
                                 m->userCenterUserInfoViewWidth() - (m->userCenterUserInfoNameViewWidth() -
                                                                     VmrTypeSet::getStringWidth(userNameStr_, fs, fs)),
                                 frame().height()));
  else
    userInfoView_->setFrame(frames_.userInfoViewNoneEntryFrame);
  userInfoView_->setCenter({bounds().width() / 2, bounds().height() / 2});
}

// Changes visibility only; attaching and detaching the two views is left to refreshUserInfo and
// resetUserInfoData.
void VmrMsgCenterInformationView::handleLoginUserInfoView() {
  const bool unified = VmrGlobalVar::sharedVmrGlobalVar()->isRUQUser();
  loginView_->setHidden(unified);
  userInfoView_->setHidden(!unified);
}

void VmrMsgCenterInformationView::refreshUserInfo(const platform::Notification& notification) {
  // Looks for the view by type among the subviews, so a repeated notification does not swap the
  // views again but still updates the name and data.
  bool shown = false;
  for (const auto& subview : subviews())
    if (std::dynamic_pointer_cast<VmrMsgCenterUserInfoView>(subview)) shown = true;
  if (!shown) {
    loginView_->removeFromSuperview();
    addSubview(userInfoView_);
  }
  userInfoView_->setHidden(false);
  VMR_LOG("refreshUserInfo--the user-info view shown");
  // Stored before the next call, which measures userNameStr_ to size the view.
  userNameStr_ = platform::value::getString(notification.userInfo, "name");
  handleNoneEntryUserInfoViewFrame();
  userInfoView_->setPersonalData(notification);
}

void VmrMsgCenterInformationView::resetUserInfoData() {
  userInfoView_->resetUserInfo();
  // Matches are collected first, so the subview list is not changed while it is being walked. The
  // userInfoView_ member keeps the view alive for the next login.
  std::vector<std::shared_ptr<platform::ui::View>> infoViews;
  for (const auto& subview : subviews())
    if (std::dynamic_pointer_cast<VmrMsgCenterUserInfoView>(subview)) infoViews.push_back(subview);
  for (const auto& view : infoViews) view->removeFromSuperview();
  loginView_->setHidden(false);
  addSubview(loginView_);
  // Later layouts read this flag; left true, the next one would hide the prompt again.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(false);
}

void VmrMsgCenterInformationView::openFirstLocationViewWithPluginListItem(const Item& item,
                                                                          const std::string& isLogin) {
  // Positions without an item are null, so this check must come before the url is read for the
  // log.
  if (!item) {
    VMR_LOG("个人中心第一个位置插件model为空不打开");
    return;
  }
  VMR_LOG("-----个人中心第一个位置视图被点击----url:" + platform::loggableUrl(item->url));
  // Recorded before openItem checks the url, so a tap on an item with an empty url is still
  // counted.
  VmrTalkingData::trackEventLogin("个人中心", "点击个人信息", isLogin);
  openItem(item);
}

void VmrMsgCenterInformationView::openPluginWebViewWithPluginListItem(const Item& item) {
  if (!item) {
    VMR_LOG("个人中心插件model为空不打开");
    return;
  }
  VMR_LOG("-----个人中心非第一位置视图被点击----url:" + platform::loggableUrl(item->url));
  VmrTalkingData::trackEventPluginIdExtraDic("个人中心", "点击" + item->pluginUid, item->pluginUid, nullptr);
  openItem(item);
}

void VmrMsgCenterInformationView::openItem(const Item& item) {
  const bool needLogin = platform::text::equalsIgnoreCase(item->needLogin, "Y");
  // An empty url opens nothing. The opener is tested as well because calling an empty
  // std::function throws.
  if (item->url.empty() || !opener_) return;
  opener_(item, needLogin);
}

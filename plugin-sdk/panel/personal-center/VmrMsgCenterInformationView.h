#pragma once
// The personal-centre header at the outer edge of the left screen. Its items
// are the catalogue's personal-centre plug-ins ("P", not hidden, by
// `orderIndex`; VmrPluginListManager getPersonalCenterPluginList): the first
// is the personal-information entry on the left, shown as the login prompt
// (VmrMsgCenterLoginView) or, for a unified-account user, as picture and name
// (VmrMsgCenterUserInfoView); the next up to three are entries
// (VmrMsgCenterPluginView, tags 20150406 to 20150408) aligned to the right.
// Five or more items use the first four.
//
// The layout follows the number of items (1 to 4) from fourteen frames
// computed once at creation; with one item the prompt (and the user-info
// view) shrinks to its text and is centred. `msgRedPoint` is where the
// unread badge sits: the right end of the last entry's icon at its vertical
// centre, or 20 points in from the prompt's top-right corner with one item;
// nothing configured leaves it (0, 0).
//
// Taps open the item's plug-in through the plug-in opener, with the login
// rule when its `needLogin` is "Y" in either case ("H" and others open
// without it); the first item records "点击个人信息" with the login flag "N"
// from the prompt and "Y" from the user-info view. It follows
// "kVelmoraUserConfigInfoNotification" (re-reads the items; an empty list
// keeps the layout), "VelmoraUserInfoNotification" (swaps the prompt for the
// user-info view) and "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification"
// (brings the prompt back, clears isRUQUser). Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

class VmrMsgCenterLoginView;
class VmrMsgCenterPluginView;
class VmrMsgCenterUserInfoView;
class VmrPluginListItem;

class VmrMsgCenterInformationView : public platform::ui::View {
 public:
  using Item = std::shared_ptr<VmrPluginListItem>;
  // Opens a plug-in page with or without the login rule.
  using PluginOpener = std::function<void(const Item& item, bool isNeedBackLogin)>;

  static constexpr long kSecondViewTag = 20150406;
  static constexpr long kThirdViewTag = 20150407;
  static constexpr long kFourthViewTag = 20150408;
  static constexpr const char* kMyPropertyImage = "leftView_MessageMyProperty";
  static constexpr const char* kMessageCenterImage = "leftView_MessageCenter";

  static std::shared_ptr<VmrMsgCenterInformationView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMsgCenterInformationView(const platform::ui::Rect& frame);
  ~VmrMsgCenterInformationView() override;

  // The fourteen frames, header coordinates.
  struct Frames {
    platform::ui::Rect loginViewNoneEntryFrame, userInfoViewNoneEntryFrame;
    platform::ui::Rect loginViewSingleEntryFrame, userInfoViewSingleEntryFrame, pluginViewSingleEntryFrame;
    platform::ui::Rect loginViewDoubleEntryFrame, userInfoViewDoubleEntryFrame, secondViewDoubleEntryFrame,
        thirdViewDoubleEntryFrame;
    platform::ui::Rect loginViewThreeEntryFrame, userInfoViewThreeEntryFrame, secondViewThreeEntryFrame,
        thirdViewThreeEntryFrame, fourthViewThreeEntryFrame;
  };
  const Frames& frames() const { return frames_; }

  const std::shared_ptr<VmrMsgCenterLoginView>& loginView() const { return loginView_; }
  const std::shared_ptr<VmrMsgCenterUserInfoView>& userInfoView() const { return userInfoView_; }
  const std::shared_ptr<VmrMsgCenterPluginView>& secondView() const { return secondView_; }
  const std::shared_ptr<VmrMsgCenterPluginView>& thirdView() const { return thirdView_; }
  const std::shared_ptr<VmrMsgCenterPluginView>& fourthView() const { return fourthView_; }
  const std::vector<Item>& personalCenterConfigArr() const { return personalCenterConfigArr_; }
  const Item& firstLocationPlugin() const { return firstLocationPlugin_; }
  const Item& secondLocationPlugin() const { return secondLocationPlugin_; }
  const Item& thirdLocationPlugin() const { return thirdLocationPlugin_; }
  const Item& fourthLocationPlugin() const { return fourthLocationPlugin_; }
  const std::string& userNameStr() const { return userNameStr_; }
  platform::ui::Point msgRedPoint() const { return msgRedPoint_; }

  void getUserSettingInformationFromPluginList();
  void refreshUserInfo(const platform::Notification& notification);
  void resetUserInfoData();
  // `isLogin` "N" from the prompt, "Y" from the user-info view.
  void openFirstLocationViewWithPluginListItem(const Item& item, const std::string& isLogin);
  void openPluginWebViewWithPluginListItem(const Item& item);

  // The plug-in opener's openWebViewWithPluginModel by default.
  void setPluginOpener(PluginOpener opener) { opener_ = std::move(opener); }

 private:
  void setDefaultViewFrame();
  void registeNotification();
  void initSubViews();
  void handleEntry();
  // The four layouts: common steps, then the layout's frames and badge.
  void layoutEntries(std::size_t count);
  void handleNoneEntryUserInfoViewFrame();
  void handleLoginUserInfoView();
  void openItem(const Item& item);
  void setRedPointOnEntry(const platform::ui::Rect& entryFrame);

  Frames frames_;
  std::shared_ptr<VmrMsgCenterLoginView> loginView_;
  std::shared_ptr<VmrMsgCenterUserInfoView> userInfoView_;
  std::shared_ptr<VmrMsgCenterPluginView> secondView_, thirdView_, fourthView_;
  std::vector<Item> personalCenterConfigArr_;
  Item firstLocationPlugin_, secondLocationPlugin_, thirdLocationPlugin_, fourthLocationPlugin_;
  std::string userNameStr_;
  platform::ui::Point msgRedPoint_;
  PluginOpener opener_;
};

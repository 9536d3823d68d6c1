#pragma once
// The plug-in SDK's one process-wide state object: the debug-log switch and
// the SDK version, the host's view settings and controller, the objects and
// values handed from one screen or command to the next (the plug-in page now
// open, the plug-in waiting for a login, parameters for the next page, the
// pending crop request), the values the message center receives with a login
// or a pull, and the message-pull limits of the common configuration. Each
// property is a stored value with a getter and a setter; texts that the SDK
// never set read as "".
//
// Created once on first use. At creation requestTimeLimit is read from the
// user default "VelmoraMsgTimeLimit" and requestCount from "VelmoraMsgCount"
// (600 and 100 when nothing, or an empty text, is stored).
//
// The properties carry no lock: they are read and written on the main thread,
// where the SDK's screens, page commands, request callbacks and notifications
// run. isOpenLog is the "velmora" log switch itself and may be read anywhere.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/foundation/Log.h"

struct KVShareModel;
class VmrImageCropItem;
class VmrLoadingGameView;
class VmrMainBgView;
class VmrMainScrollView;
class VmrMsgCenterInformationView;
class VmrPluginListItem;
class VmrSubMenuView;
class VmrWebViewController;
struct VmrViewInfo;
namespace platform::ui {
class ViewController;
}

class VmrGlobalVar {
 public:
  // The component tag of the SDK's log lines.
  static constexpr const char* kLogComponent = "velmora";

  static std::shared_ptr<VmrGlobalVar> sharedVmrGlobalVar();

  // Lines of the SDK's log are written only while it is on.
  bool isOpenLog() const;
  void setIsOpenLog(bool on);

  // The SDK version from the bundle settings ('' until read).
  const std::string& velMoraSdkVersion() const { return velMoraSdkVersion_; }
  void setVelMoraSdkVersion(std::string value) { velMoraSdkVersion_ = std::move(value); }
  // The SDK release date from the bundle settings.
  const std::string& velMoraSdkReleaseDate() const { return velMoraSdkReleaseDate_; }
  void setVelMoraSdkReleaseDate(std::string value) { velMoraSdkReleaseDate_ = std::move(value); }
  // The host's panel settings.
  const std::shared_ptr<VmrViewInfo>& viewInfo() const { return viewInfo_; }
  void setViewInfo(std::shared_ptr<VmrViewInfo> value) { viewInfo_ = std::move(value); }
  // The panel settings' two layout flags; false while no settings are given.
  bool isFromTop() const;
  bool isFullScreenMask() const;
  // The host controller on which plug-in pages, guides and the voice panel are presented.
  std::shared_ptr<platform::ui::ViewController> superController() const { return superController_.lock(); }
  void setSuperController(const std::shared_ptr<platform::ui::ViewController>& value) { superController_ = value; }
  // Per-plug-in business content keyed by plug-in id; emptied by logout.
  platform::Json& pluginBizDataDic() { return pluginBizDataDic_; }
  const platform::Json& pluginBizDataDic() const { return pluginBizDataDic_; }
  void setPluginBizDataDic(platform::Json value) { pluginBizDataDic_ = std::move(value); }
  // The plug-in content now drawn on the tiles; emptied by logout.
  platform::Json& pluginBizDataDicAtUI() { return pluginBizDataDicAtUI_; }
  const platform::Json& pluginBizDataDicAtUI() const { return pluginBizDataDicAtUI_; }
  void setPluginBizDataDicAtUI(platform::Json value) { pluginBizDataDicAtUI_ = std::move(value); }
  // The breathe bar's operation messages ({"message", "url"}) in display order.
  platform::Json& blueOperationMsgArr() { return blueOperationMsgArr_; }
  const platform::Json& blueOperationMsgArr() const { return blueOperationMsgArr_; }
  void setBlueOperationMsgArr(platform::Json value) { blueOperationMsgArr_ = std::move(value); }
  // The SDK root view handed to the host.
  std::shared_ptr<VmrMainBgView> bgViewOfMain() const { return bgViewOfMain_.lock(); }
  void setBgViewOfMain(const std::shared_ptr<VmrMainBgView>& value) { bgViewOfMain_ = value; }
  // The panel's root scroll view.
  std::shared_ptr<VmrMainScrollView> mainScrollView() const { return mainScrollView_.lock(); }
  void setMainScrollView(const std::shared_ptr<VmrMainScrollView>& value) { mainScrollView_ = value; }
  // The plug-in page now open.
  const std::shared_ptr<VmrWebViewController>& webViewController() const { return webViewController_; }
  void setWebViewController(std::shared_ptr<VmrWebViewController> value) { webViewController_ = std::move(value); }
  // The second-level plug-in menu now shown; none when no menu is shown.
  const std::shared_ptr<VmrSubMenuView>& menuView() const { return menuView_; }
  void setMenuView(std::shared_ptr<VmrSubMenuView> value) { menuView_ = std::move(value); }
  // Recorded by the plug-in opener; no component reads it.
  int actionType() const { return actionType_; }
  void setActionType(int value) { actionType_ = value; }
  // The plug-in waiting for a login or now open; the login return reopens it.
  const std::shared_ptr<VmrPluginListItem>& pluginListItem() const { return pluginListItem_; }
  void setPluginListItem(std::shared_ptr<VmrPluginListItem> value) { pluginListItem_ = std::move(value); }
  // The page to load after the login.
  const std::string& redirectURL() const { return redirectURL_; }
  void setRedirectURL(std::string value) { redirectURL_ = std::move(value); }
  // The plug-in's type as it was when opened.
  const std::string& pluginOpenType() const { return pluginOpenType_; }
  void setPluginOpenType(std::string value) { pluginOpenType_ = std::move(value); }
  // Recorded only.
  unsigned vmrWebViewOpenType() const { return vmrWebViewOpenType_; }
  void setVmrWebViewOpenType(unsigned value) { vmrWebViewOpenType_ = value; }
  // The host's extra parameter for the page it opened.
  const std::string& extraParamToH5FromHostApp() const { return extraParamToH5FromHostApp_; }
  void setExtraParamToH5FromHostApp(std::string value) { extraParamToH5FromHostApp_ = std::move(value); }
  // Seconds since 1970 of the last completed message pull.
  double getMessageListTime() const { return getMessageListTime_; }
  void setGetMessageListTime(double value) { getMessageListTime_ = value; }
  // Voice-panel parameters handed to pages.
  platform::Json& voiceParamsDic() { return voiceParamsDic_; }
  const platform::Json& voiceParamsDic() const { return voiceParamsDic_; }
  void setVoiceParamsDic(platform::Json value) { voiceParamsDic_ = std::move(value); }
  // Parameters for the next plug-in page.
  const std::string& currentParmas() const { return currentParmas_; }
  void setCurrentParmas(std::string value) { currentParmas_ = std::move(value); }
  // The optional voice panel presented over the host.
  const std::shared_ptr<platform::ui::ViewController>& voiceViewController() const { return voiceViewController_; }
  void setVoiceViewController(std::shared_ptr<platform::ui::ViewController> value) { voiceViewController_ = std::move(value); }
  // The voice panel is shown.
  bool isVoiceViewShow() const { return isVoiceViewShow_; }
  void setIsVoiceViewShow(bool value) { isVoiceViewShow_ = value; }
  // The logged-in user has a unified account.
  bool isRUQUser() const { return isRUQUser_; }
  void setIsRUQUser(bool value) { isRUQUser_ = value; }
  // The message-center switch: "Y" on.
  const std::string& isOpenMsgCenter() const { return isOpenMsgCenter_; }
  void setIsOpenMsgCenter(std::string value) { isOpenMsgCenter_ = std::move(value); }
  // The personal-center header of the left panel; recorded only.
  const std::shared_ptr<VmrMsgCenterInformationView>& msgCenterInformationView() const { return msgCenterInformationView_; }
  void setMsgCenterInformationView(std::shared_ptr<VmrMsgCenterInformationView> value) { msgCenterInformationView_ = std::move(value); }
  // Result code of the last message pull.
  const std::string& code() const { return code_; }
  void setCode(std::string value) { code_ = std::move(value); }
  // The message-center client number; first choice of the user id.
  const std::string& clientNo() const { return clientNo_; }
  void setClientNo(std::string value) { clientNo_ = std::move(value); }
  // The message-center member id; the user id when clientNo is empty.
  const std::string& memberId() const { return memberId_; }
  void setMemberId(std::string value) {
    platform::log::maskInEveryLine(value);
    memberId_ = std::move(value);
  }
  // Sent with message pulls.
  const std::string& accessTicket() const { return accessTicket_; }
  void setAccessTicket(std::string value) { accessTicket_ = std::move(value); }
  // The message-center secret (never logged).
  const std::string& mcSecret() const { return mcSecret_; }
  void setMcSecret(std::string value) { mcSecret_ = std::move(value); }
  // Number of protected messages drawn in the left panel.
  const std::string& selfProtectedMsgSize() const { return selfProtectedMsgSize_; }
  void setSelfProtectedMsgSize(std::string value) { selfProtectedMsgSize_ = std::move(value); }
  // Minimum seconds between message-list pulls.
  double requestTimeLimit() const { return requestTimeLimit_; }
  void setRequestTimeLimit(double value) { requestTimeLimit_ = value; }
  // The message request count; kept with the configuration.
  std::uint64_t requestCount() const { return requestCount_; }
  void setRequestCount(std::uint64_t value) { requestCount_ = value; }
  // A message-list pull is in flight.
  bool messageListRequestFlag() const { return messageListRequestFlag_; }
  void setMessageListRequestFlag(bool value) { messageListRequestFlag_ = value; }
  // The unread count shown by the red point.
  int msgCount() const { return msgCount_; }
  void setMsgCount(int value) { msgCount_ = value; }
  // The callback arguments of the page's last host hand-off.
  const platform::Json& webviewArgs() const { return webviewArgs_; }
  void setWebviewArgs(platform::Json value) { webviewArgs_ = std::move(value); }
  // The content of the current share.
  const std::shared_ptr<KVShareModel>& shareInfoModel() const { return shareInfoModel_; }
  void setShareInfoModel(std::shared_ptr<KVShareModel> value) { shareInfoModel_ = std::move(value); }
  // The loading view now shown over a loading plug-in page.
  const std::shared_ptr<VmrLoadingGameView>& loadingGameView() const { return loadingGameView_; }
  void setLoadingGameView(std::shared_ptr<VmrLoadingGameView> value) { loadingGameView_ = std::move(value); }
  // The tile list still comes from the bundle's seed.
  bool isPluginListLocalData() const { return isPluginListLocalData_; }
  void setIsPluginListLocalData(bool value) { isPluginListLocalData_ = value; }
  // The pending take-and-crop request.
  const std::shared_ptr<VmrImageCropItem>& imageCropItem() const { return imageCropItem_; }
  void setImageCropItem(std::shared_ptr<VmrImageCropItem> value) { imageCropItem_ = std::move(value); }
  // The page function that receives the picture.
  const std::string& takePictureSuccess() const { return takePictureSuccess_; }
  void setTakePictureSuccess(std::string value) { takePictureSuccess_ = std::move(value); }
  // The page function that receives picture errors.
  const std::string& takePictureError() const { return takePictureError_; }
  void setTakePictureError(std::string value) { takePictureError_ = std::move(value); }
  // A guide animation is playing.
  bool isBroadcastingGuideAnimation() const { return isBroadcastingGuideAnimation_; }
  void setIsBroadcastingGuideAnimation(bool value) { isBroadcastingGuideAnimation_ = value; }
  // A plug-in page is open.
  bool isOpenPluginView() const { return isOpenPluginView_; }
  void setIsOpenPluginView(bool value) { isOpenPluginView_ = value; }
  // A new-message guide is due once the plug-in page closes.
  bool needSendNewMessageGuideAnimation() const { return needSendNewMessageGuideAnimation_; }
  void setNeedSendNewMessageGuideAnimation(bool value) { needSendNewMessageGuideAnimation_ = value; }
  // The operation plug-in tile is shown.
  bool isOperationPluginShowing() const { return isOperationPluginShowing_; }
  void setIsOperationPluginShowing(bool value) { isOperationPluginShowing_ = value; }
  // Data version of the operation plug-in now shown.
  const std::string& operationPluginDataVersion() const { return operationPluginDataVersion_; }
  void setOperationPluginDataVersion(std::string value) { operationPluginDataVersion_ = std::move(value); }
  // The brightness saved before a page set full brightness.
  float screenBrightValue() const { return screenBrightValue_; }
  void setScreenBrightValue(float value) { screenBrightValue_ = value; }
  // 1: the page gets "goQr();" as the application resigns active.
  int screenPosValue() const { return screenPosValue_; }
  void setScreenPosValue(int value) { screenPosValue_ = value; }

  VmrGlobalVar(const VmrGlobalVar&) = delete;
  VmrGlobalVar& operator=(const VmrGlobalVar&) = delete;

 private:
  VmrGlobalVar();

  std::string velMoraSdkVersion_;
  std::string velMoraSdkReleaseDate_;
  std::shared_ptr<VmrViewInfo> viewInfo_;
  std::weak_ptr<platform::ui::ViewController> superController_;
  platform::Json pluginBizDataDic_ = platform::Json::object();
  platform::Json pluginBizDataDicAtUI_ = platform::Json::object();
  platform::Json blueOperationMsgArr_ = platform::Json::array();
  std::weak_ptr<VmrMainBgView> bgViewOfMain_;
  std::weak_ptr<VmrMainScrollView> mainScrollView_;
  std::shared_ptr<VmrWebViewController> webViewController_;
  std::shared_ptr<VmrSubMenuView> menuView_;
  int actionType_ = 0;
  std::shared_ptr<VmrPluginListItem> pluginListItem_;
  std::string redirectURL_;
  std::string pluginOpenType_;
  unsigned vmrWebViewOpenType_ = 0;
  std::string extraParamToH5FromHostApp_;
  double getMessageListTime_ = 0;
  platform::Json voiceParamsDic_ = platform::Json::object();
  std::string currentParmas_;
  std::shared_ptr<platform::ui::ViewController> voiceViewController_;
  bool isVoiceViewShow_ = false;
  bool isRUQUser_ = false;
  std::string isOpenMsgCenter_;
  std::shared_ptr<VmrMsgCenterInformationView> msgCenterInformationView_;
  std::string code_;
  std::string clientNo_;
  std::string memberId_;
  std::string accessTicket_;
  std::string mcSecret_;
  std::string selfProtectedMsgSize_;
  double requestTimeLimit_ = 600;
  std::uint64_t requestCount_ = 100;
  bool messageListRequestFlag_ = false;
  int msgCount_ = 0;
  platform::Json webviewArgs_;
  std::shared_ptr<KVShareModel> shareInfoModel_;
  std::shared_ptr<VmrLoadingGameView> loadingGameView_;
  bool isPluginListLocalData_ = false;
  std::shared_ptr<VmrImageCropItem> imageCropItem_;
  std::string takePictureSuccess_;
  std::string takePictureError_;
  bool isBroadcastingGuideAnimation_ = false;
  bool isOpenPluginView_ = false;
  bool needSendNewMessageGuideAnimation_ = false;
  bool isOperationPluginShowing_ = false;
  std::string operationPluginDataVersion_;
  float screenBrightValue_ = 0;
  int screenPosValue_ = 0;
};

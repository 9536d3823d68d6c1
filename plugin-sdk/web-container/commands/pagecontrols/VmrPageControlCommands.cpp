#include "plugin-sdk/web-container/commands/pagecontrols/VmrPageControlCommands.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/models/VmrImageCropItemBuilder.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/pagecontrols/VmrLoadingControl.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureCallbacks.h"

using platform::Json;

namespace {

// The common checks: more than 2 elements, an object in element 2.
const Json* objectOf(const VmrPageCall& call) {
  if (!call.checkLength(2)) return nullptr;
  return call.objectParameters();
}

// The request's fields as an object, for observers that read the user info.
Json fieldsOf(const VmrImageCropItem& item) {
  Json fields = Json::object();
  for (const auto& key : VmrImageCropItem::getAllProperties()) fields[key] = item.valueForKey(key).value_or("");
  return fields;
}

void post(const char* name, Json userInfo) {
  platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}

void setGoBackPosition(const VmrPageCall& call) {
  if (!objectOf(call)) return;
  const Json* position = call.parameter("position");
  VmrGlobalVar::sharedVmrGlobalVar()->setScreenPosValue(position ? platform::value::intValue(*position) : 0);
  call.succeed("setPosition---Success");
}

// The close-button commands: the container applies the parameters.
VmrPageCommand::Handler closeButtonCommand(const char* notification) {
  return [notification](const VmrPageCall& call) {
    const Json* parameters = objectOf(call);
    if (!parameters) return;
    post(notification, *parameters);
    call.succeedWithObject({{"successMsg", "成功"}});
  };
}

void loadingControl(const VmrPageCall& call) {
  const Json* parameters = objectOf(call);
  if (!parameters) return;
  VmrLoadingControl::shared()->handle(*parameters, call.context());
}

void takeAndCropPicure(const VmrPageCall& call) {
  const Json* parameters = objectOf(call);
  if (!parameters) return;
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setTakePictureSuccess(call.context().successFunction);
  state->setTakePictureError(call.context().failureFunction);
  VmrPictureCallbacks::keep(call.context());

  auto item = VmrImageCropItemBuilder::getInstanceFromJSONDictionary(*parameters);
  if (!item || !VmrImageCropItemBuilder::isAcceptable(*item)) {
    VmrPanelSeam::shared()->commitErrorMessageToH5(VmrPageControlCommands::kParamIllegal);
    return;
  }
  state->setImageCropItem(item);
  platform::Notification notification;
  notification.name = VmrWebViewController::kTakeAndCropPicureNotification;
  notification.userInfo = {{"imageCropItem", fieldsOf(*item)}};
  notification.payload = item;
  platform::NotificationCenter::defaultCenter().post(notification);
}

void showKeyAndRecord(const VmrPageCall& call) {
  if (!objectOf(call)) return;
  const Json* flag = call.parameter("showFlag");
  if (!flag || flag->is_null()) return;
  if (platform::text::trim(platform::value::stringValue(*flag)) == "show")
    post(VmrWebViewController::kVoiceShowKeyboardMICNotification, call.arguments());
}

void openProtocolView(const VmrPageCall& call) {
  const Json* parameters = objectOf(call);
  if (!parameters) return;
  if (parameters->empty()) {
    call.reportError(VmrBridgeError::BadArguments);
    return;
  }
  const Json* url = call.parameter("protocolURL");
  if (!url || !url->is_string() || url->get<std::string>().empty()) {
    call.failWithObject({{"error", "protocolURL参数不存在"}});
    return;
  }
  if (!VmrPageCommand::isWebAddress(url->get<std::string>())) {
    VMR_LOG("openProtocolView: not an http(s) address; nothing opened");
    call.failWithObject({{"error", "protocolURL参数不存在"}});
    return;
  }
  post(VmrWebViewController::kShowProtocolNotification, *url);
  call.succeed("success");
}

}  // namespace

void VmrPageControlCommands::addCommands() {
  VmrPageCommand::addCommand("setGoBackPosition", setGoBackPosition);
  VmrPageCommand::addCommand("setWebCloseButton", closeButtonCommand(VmrWebViewController::kCloseButtonNotification));
  VmrPageCommand::addCommand("webCloseButtonShowOrHidden",
                             closeButtonCommand(VmrWebViewController::kCloseButtonShowOrHiddenNotification));
  VmrPageCommand::addCommand("loadingControl", loadingControl);
  VmrPageCommand::addCommand("takeAndCropPicure", takeAndCropPicure);
  VmrPageCommand::addCommand("showKeyAndRecord", showKeyAndRecord);
  VmrPageCommand::addCommand("openProtocolView", openProtocolView);
}

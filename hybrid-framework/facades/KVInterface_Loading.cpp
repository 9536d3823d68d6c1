/*
 * Shows and hides the progress HUD by passing requests on to ProgressHUD. The JSON overloads
 * unpack their arguments, use the plain overloads and then call back.
 */
#include "hybrid-framework/facades/KVInterface_Loading.h"

#include "platform/foundation/Value.h"
#include "platform/ui/ProgressHUD.h"

using platform::ui::ProgressHUD;

void KVInterface_Loading::showLoading(int kind, const std::string& info, float progress) {
  switch (kind) {
    case 1:
      ProgressHUD::showSuccess(info);
      break;
    case 2:
      ProgressHUD::showError(info);
      break;
    case 3:
      ProgressHUD::showProgress(progress, info);
      break;
    default:  // 0 and any other kind
      ProgressHUD::show(info);
      break;
  }
}

// Arguments count by position, and those left out keep their defaults: [3, "Saving", 0.5] shows a
// half-full ring, while [] or a value that is not an array shows the busy indicator without text.
void KVInterface_Loading::showLoading(const platform::Json& arguments, const Callback& callBack) {
  int kind = 0;
  std::string info;
  float progress = 0;
  if (arguments.is_array()) {
    if (arguments.size() > 0) kind = platform::value::intValue(arguments[0]);
    // Anything but a string leaves the text empty.
    if (arguments.size() > 1 && arguments[1].is_string()) info = arguments[1].get<std::string>();
    if (arguments.size() > 2) progress = static_cast<float>(platform::value::doubleValue(arguments[2]));
  }
  showLoading(kind, info, progress);
  if (callBack) callBack(std::nullopt, 0);
}

void KVInterface_Loading::hideLoading() { ProgressHUD::dismiss(); }

void KVInterface_Loading::hideLoading(const platform::Json&, const Callback& callBack) {
  hideLoading();
  if (callBack) callBack(std::nullopt, 0);
}

#pragma once
// The settings of one signing session, filled by the host. Texts compare with
// "N" and "Y" exactly; nothing (std::nullopt) counts as "not N".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

struct ParametersModel {
  std::optional<std::string> isAudio;      // "N": no recording step
  std::optional<std::string> isPhoto;      // "N": no photo step
  std::optional<std::string> isFirst;      // both evidence steps: "N" records before the photo
  std::optional<std::string> isSignFirst;  // "N": the signature before the evidence steps
  std::optional<std::string> Position;     // the signature's place by the keyword ("3" when nothing or empty)
  std::optional<std::string> IsPreView;    // "Y": a check screen before the signature is submitted
  std::optional<std::string> signViewAlertTiltle;
  std::optional<std::string> CamereAlertTiltle;
  std::vector<std::string> BigTiltleArr;
  bool Debugflag = false;
  platform::ui::Size signImageSize;  // width 0: the screen's size
  platform::ui::Size photoSize;      // a side of 0: the screen's size
  float signScale = 0;               // the fraction is dropped; 0 gives 1
  float recordDurTime = 0;           // seconds; 0 gives 100
  float clientImageQuality = 0;      // 0 gives 100
  float StrokeWidth = 0;             // kept; no step reads it

  static std::shared_ptr<ParametersModel> create() { return std::make_shared<ParametersModel>(); }
};

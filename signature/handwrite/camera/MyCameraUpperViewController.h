#pragma once
// The options of the evidence camera screen, set by the component facade
// before the screen's view is shown. MyCameraViewController is the screen.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/Config.h"

class MyCameraUpperViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kDefaultFaceMessage = "图片模糊，请重新拍照。";

  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  void setcontextId(int id) { contextId_ = id; }
  int contextId() const { return contextId_; }
  void setMessage(const std::string& message) { message_ = message; }
  const std::optional<std::string>& message() const { return message_; }
  // The face check and its alert's title ("图片模糊，请重新拍照。" when none is given).
  void setfaceFlag(bool check, const std::string& message);
  bool faceFlag() const { return faceFlag_; }
  const std::string& faceMessage() const { return faceMessage_; }
  void setCertHash(bool hash, bool attach) {
    certHash_ = hash;
    attach_ = attach;
  }
  void setCameraEvidence(int index, int type, int eniId) {
    index_ = index;
    type_ = type;
    eniId_ = eniId;
  }
  void setCancelButton(bool shown) { cancelButton_ = shown; }
  bool cancelButton() const { return cancelButton_; }
  // Kept, not used: the screen always fills the device screen.
  void setScreen(const platform::ui::Rect& rect) { screen_ = rect; }
  // Kept, not used: camera evidence carries no location.
  void setGeo(bool geo) { geo_ = geo; }

  // The reminder shown over the camera picture.
  bool isRemind = false;
  std::string remindText;
  platform::ui::Color textColor = platform::ui::Color::white();
  int xOffset = 0;
  int yOffset = 0;

 protected:
  std::shared_ptr<Config> myConfig_;
  int contextId_ = 0;
  std::optional<std::string> message_;
  bool faceFlag_ = false;
  std::string faceMessage_ = kDefaultFaceMessage;
  bool certHash_ = false;
  bool attach_ = false;
  int index_ = 0;
  int type_ = 0;
  int eniId_ = 0;
  bool cancelButton_ = true;
  platform::ui::Rect screen_;
  bool geo_ = false;
};

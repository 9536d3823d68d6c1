#pragma once
// The options of the signature dialog, set by the component facade before
// the dialog's view loads, and the dialog's operations, which do nothing here
// (save and isDrawn answer NO); ShowSignViewController is the dialog.
// Everything starts as 0, NO or nothing. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/Config.h"

class SaveSignCamera;

class ShowSignUpperViewController : public platform::ui::ViewController {
 public:
  // ---- options with setters
  // The name of the notice carrying the signature picture; "SignImage" when none is set.
  void setMessage(const std::string& name) { myMessage_ = name; }
  const std::optional<std::string>& myMessage() const { return myMessage_; }
  void setcontextId(int id) { myId_ = id; }
  int myId() const { return myId_; }
  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  void setHandWriteColor(platform::ui::Color color) { color_ = color; }
  void setStrokeWidth(float width) { widthLine_ = width; }
  // Below 0.1 the signature is saved at 1.0.
  void setScale(float scale) { scaleValue_ = scale; }
  float scale() const { return scaleValue_; }
  // Where the dialog lies; a side below 5 asks for the whole screen.
  void setShowSignScreen(const platform::ui::Rect& rect) { showSignRg_ = rect; }

  // ---- options as properties
  bool isViewMyself() const { return isViewMyself_; }
  void setIsViewMyself(bool v) { isViewMyself_ = v; }
  const std::string& topTitle() const { return topTitle_; }
  void setTopTitle(std::string t) { topTitle_ = std::move(t); }
  int titleSpanFromOffset() const { return titleFrom_; }
  void setTitleSpanFromOffset(int v) { titleFrom_ = v; }
  int titleSpanToOffset() const { return titleTo_; }
  void setTitleSpanToOffset(int v) { titleTo_ = v; }
  bool showPreviewUI() const { return showPreviewUI_; }
  void setShowPreviewUI(bool v) { showPreviewUI_ = v; }
  bool takePicOnComfirmSig() const { return takePicOnComfirmSig_; }
  void setTakePicOnComfirmSig(bool v) { takePicOnComfirmSig_ = v; }
  bool takePicDuringSig() const { return takePicDuringSig_; }
  void setTakePicDuringSig(bool v) { takePicDuringSig_ = v; }
  int takePicDuringSigStartTime() const { return takePicDuringSigStartTime_; }
  void setTakePicDuringSigStartTime(int v) { takePicDuringSigStartTime_ = v; }
  double timeInterval() const { return timeInterval_; }
  void setTimeInterval(double v) { timeInterval_ = v; }
  int maxPictureNumber() const { return maxPictureNumber_; }
  void setMaxPictureNumber(int v) { maxPictureNumber_ = v; }
  bool takePicOnShowDlg() const { return takePicOnShowDlg_; }
  void setTakePicOnShowDlg(bool v) { takePicOnShowDlg_ = v; }
  platform::ui::Size cameraImageSize() const { return cameraImageSize_; }
  void setCameraImageSize(platform::ui::Size v) { cameraImageSize_ = v; }
  // 0 to 1; a value above 1 is a percentage.
  float cameraQuality() const { return cameraQuality_; }
  void setCameraQuality(float v) { cameraQuality_ = v; }
  bool checkFace() const { return checkFace_; }
  void setCheckFace(bool v) { checkFace_ = v; }
  const std::string& faceMessage() const { return faceMessage_; }
  void setFaceMessage(std::string v) { faceMessage_ = std::move(v); }
  bool bEvidence() const { return bEvidence_; }
  void setBEvidence(bool v) { bEvidence_ = v; }
  bool bAttach() const { return bAttach_; }
  void setBAttach(bool v) { bAttach_ = v; }
  const std::string& callbackKey() const { return callbackKey_; }
  void setCallbackKey(std::string v) { callbackKey_ = std::move(v); }
  const std::shared_ptr<SaveSignCamera>& saveSignCameraobject() const { return saveSignCamera_; }
  void setSaveSignCameraobject(std::shared_ptr<SaveSignCamera> v) { saveSignCamera_ = std::move(v); }

  // The captured signature (kept by confirm).
  const std::shared_ptr<platform::ui::Image>& viewImage() const { return viewImage_; }

  // ---- operations (the dialog overrides them)
  virtual bool save() { return false; }
  virtual void cancel() {}
  virtual void clear() {}
  virtual void dismiss() {}
  virtual bool isDrawn() { return false; }

 protected:
  std::optional<std::string> myMessage_;
  int myId_ = 0;
  std::shared_ptr<Config> myConfig_;
  std::optional<platform::ui::Color> color_;
  float widthLine_ = 0;
  float scaleValue_ = 0;
  platform::ui::Rect showSignRg_;
  bool isViewMyself_ = false;
  std::string topTitle_;
  int titleFrom_ = 0;
  int titleTo_ = 0;
  bool showPreviewUI_ = false;
  bool takePicOnComfirmSig_ = false;
  bool takePicDuringSig_ = false;
  int takePicDuringSigStartTime_ = 0;
  double timeInterval_ = 0;
  int maxPictureNumber_ = 0;
  bool takePicOnShowDlg_ = false;
  platform::ui::Size cameraImageSize_;
  float cameraQuality_ = 0;
  bool checkFace_ = false;
  std::string faceMessage_;
  bool bEvidence_ = false;
  bool bAttach_ = false;
  std::string callbackKey_;
  std::shared_ptr<SaveSignCamera> saveSignCamera_;
  std::shared_ptr<platform::ui::Image> viewImage_;
};

#pragma once
// The one entry of the handwriting signature component. A caller (the
// signing wrapper, or a host directly) makes one per signing step, sets its
// listener, and through it opens the signature dialog, the evidence camera
// (with its preview) or the recorder, hands over the host's settings (form
// header, document template, signer, camera data, seals, evidence files) and
// finally asks for the upload datagram. The facade owns the session store and
// the session's image store, gives every screen the same store, and lets a
// screen go when it posts its removal notice.
//
// Context ids are checked against fixed ranges (checkCidType). Refusals answer
// NO (or nothing) and store nothing; setFormInfo stores and still answers NO
// for a replaced value.
//
// The screens name themselves as the sender of their notices, so that two
// facades at once each close only their own screens, and the wrapper's step
// screens take only their own session's notices (madeScreen).
//
// Each recording goes into a file of its own; the facade removes its files at
// reset and when it goes (their bytes have been delivered). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "signature/handwrite/camera/MyCameraViewController.h"
#include "signature/handwrite/camera/PopupCameraViewController.h"
#include "signature/handwrite/facade/FacadeRecords.h"
#include "signature/handwrite/facade/OnSignListenerDelegate.h"
#include "signature/handwrite/mass-sign/MutiSignViewController.h"
#include "signature/handwrite/public/Config.h"
#include "signature/handwrite/public/SaveMyImage.h"
#include "signature/handwrite/record/RecordViewController.h"
#include "signature/handwrite/sign/ShowSignViewController.h"
#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"

class WexoInterfaceView : public std::enable_shared_from_this<WexoInterfaceView> {
 public:
  static constexpr const char* kAPIVersion = "Penwick_V1.3.1_QRDT_v1.3.7.25236";
  static constexpr double kMaxRecordDuration = 10000;

  static std::shared_ptr<WexoInterfaceView> create();
  ~WexoInterfaceView();

  std::shared_ptr<OnSignListenerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<OnSignListenerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  const std::shared_ptr<SaveMyImage>& saveMyImage() const { return saveMyImage_; }

  // ---- context ids and rules
  // "signType" 20-29, 200-299; "cameraType" 50-69, 500-699; "signCameraType"
  // 70-79, 700-799; "mutiSignType" 30-39; below 10 never.
  static bool checkCidType(const std::string& cid, const std::string& type);
  // The rule checks work on the caller's copy: the members a rule does not
  // use become the empty text. NO for an unknown rule or a missing member.
  static bool checkSignRuleType(signerInformation& signer);
  static bool checkMutiSignRuleType(signerInformation& signer);
  static bool checkCachetRuleType(Cachet& cachet);

  // ---- the signature dialog
  bool showInputDialog(int contextId, const std::string& callBack, const signerInformation& signer);
  std::shared_ptr<platform::ui::View> getDoodleView();
  void confirm();
  void cancel();
  void dismiss();
  void clearDrawing();
  bool isDrawn();
  std::shared_ptr<platform::ui::Image> getOrignalSignature() const;
  const std::shared_ptr<ShowSignViewController>& dialog() const { return dialog_; }

  // ---- the evidence camera
  bool showtakePicture(int contextId, const std::string& callBack, const CameraInformation& camera);
  bool showtakePictureEvidence(int contextId, const std::string& callBack, const CameraInformation& camera,
                               const CameraInformationEvidence& evidence);
  void setCrtInfo(const cameraRemindTextInformation& info) { crtInfo_ = info; }
  std::shared_ptr<platform::ui::View> getPictureView();
  const std::shared_ptr<MyCameraViewController>& cameraScreen() const { return camera_; }
  const std::shared_ptr<PopupCameraViewController>& preview() const { return preview_; }

  // ---- the recorder
  bool startMediaRecording(int contextId, const std::string& callBack, const recordInformation& record);
  bool startMediaRecordingEvidence(int contextId, const std::string& callBack, const recordInformation& record,
                                   const CameraInformationEvidence& evidence);
  std::shared_ptr<platform::ui::View> getRecordView();
  void stopRecord();
  const std::shared_ptr<RecordViewController>& recorder() const { return recorder_; }

  // ---- mass signature
  // The tablet grid on the tablet idiom, the phone's screen otherwise; NO for
  // an empty commitment (a missing one is the default) or a refused signer.
  bool showMassInputDialog(int contextId, const std::string& callBack, const signerMutiInformation& muti);
  bool showNolineMassInputDialog(int contextId, const std::string& callBack, const signerMutiInformation& muti);
  std::shared_ptr<platform::ui::View> getMassSignView();
  std::shared_ptr<platform::ui::View> getNoLineMassSignView();
  bool setMutiSignInfo(const std::string& contextKey, const signerMutiInformation& muti);
  const std::shared_ptr<MutiSignViewController>& massScreen() const { return mass_; }

  // ---- store operations
  bool setFormInfo(const formInformation& form);
  bool setTemplate(const OptionalText& templateId, const std::optional<platform::Data>& document, const PdfCrdRule& rule);
  bool setSignInfo(const std::string& contextKey, const signerInformation& signer);
  bool setCameraInfo(const std::string& contextKey, const CameraInformation& camera);
  bool addChachetObj(const Cachet& cachet);
  // Type 0 or 1 is a JPEG photo, any other a WAV recording.
  bool addEvidence(int evidenceId, int ownIndex, const platform::Data& content, int bioType, bool attach);
  void deleteSignInfo(const std::string& contextKey);
  void reset();
  platform::Json getDataArray() const;
  platform::Json getCachetArray() const;
  static ConfigValue getData(const std::string& key, const std::shared_ptr<ConfigDictionary>& dictionary);
  // Puts a text into a dictionary when it is not empty; answers the dictionary.
  static std::shared_ptr<ConfigDictionary> setMyNString(const OptionalText& text, const std::string& key,
                                                        std::shared_ptr<ConfigDictionary> dictionary);
  bool isReadyToUpload() const;
  // The envelope as pretty-printed JSON; nothing when the session is not
  // ready or cannot be sealed.
  std::optional<std::string> getUploadDataGram() const;
  static std::string getSha1StringFromNSData(const platform::Data& data);
  static std::string hexStringFromData(const platform::Data& data);
  static std::string getAPIVersion() { return kAPIVersion; }

  // Whether a notice's sender is a screen this facade made that is still
  // alive (also one it has just let go of while it posts its last notices).
  // A step screen takes only its own facade's notices with it, so that two
  // sessions at once do not end each other's steps; nothing without a sender.
  bool madeScreen(const void* sender) const;

  // The recording files this facade made, oldest first.
  const std::vector<std::string>& recordFiles() const { return recordFiles_; }

 private:
  WexoInterfaceView() = default;
  void removeView(const platform::Notification& notification);
  void PreView(const platform::Notification& notification);
  bool openCamera(int contextId, const std::string& callBack, const CameraInformation& camera,
                  const std::optional<CameraInformationEvidence>& evidence);
  bool openRecorder(int contextId, const recordInformation& record, const std::optional<CameraInformationEvidence>& evidence);
  bool ownerSigned(int ownerId) const;
  // A notice from one of this facade's screens (or from no screen in particular).
  bool isOwnScreen(const void* sender) const;
  // Remembers a screen this facade made, for madeScreen.
  template <class Screen>
  void remember(const std::shared_ptr<Screen>& screen) {
    std::erase_if(made_, [](const auto& entry) { return entry.second.expired(); });
    made_.emplace_back(static_cast<const void*>(screen.get()), std::weak_ptr<void>(screen));
  }
  void removeRecordFiles();

  std::shared_ptr<Config> myConfig_;
  std::shared_ptr<SaveMyImage> saveMyImage_;
  std::shared_ptr<ShowSignViewController> dialog_;
  std::shared_ptr<SaveSignCamera> saveSignCamera_;
  std::shared_ptr<MyCameraViewController> camera_;
  std::shared_ptr<PopupCameraViewController> preview_;
  std::shared_ptr<RecordViewController> recorder_;
  std::shared_ptr<MutiSignViewController> mass_;
  int strCld_ = 0;
  bool isViewMyself_ = false;
  cameraRemindTextInformation crtInfo_;
  std::weak_ptr<OnSignListenerDelegate> delegate_;
  std::vector<std::string> recordFiles_;
  std::vector<std::pair<const void*, std::weak_ptr<void>>> made_;  // the screens made, by address
};

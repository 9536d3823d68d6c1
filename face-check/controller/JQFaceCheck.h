#pragma once
// The face-check screen: it shows the front camera, waits for a sharp,
// well-lit face, then (with face control) asks for two or four liveness
// actions drawn at random, which the liveness detector checks one after the
// other, and hands the face frame found at the start to the result step.
// Any failure is reported once to the delegate (held weakly) and the screen
// closes itself (popped, or dismissed).
//
// One class over several sources, one per concern: the options and the
// life cycle (JQFaceCheck.cpp), the flow (JQFaceCheckFlow.cpp), the camera
// (JQFaceCheckCamera.cpp), the screen (JQFaceCheckScreen.cpp), the prompt
// sounds (JQFaceCheckSounds.cpp) and the result (JQFaceCheckResult.cpp).
//
// Threads: everything runs on the main thread except the detector's three
// callbacks, which come on the detector's queue; they read the flags below
// atomically, draw the next action and count the step under one lock, and
// hand the rest to the main queue, where the work holds the controller
// weakly and does nothing once it has closed.
//
// Where this differs from the design it follows:
// - it fails closed: a detector that cannot be made, no front camera, or a
//   camera input that cannot be made or added ends the check with type 1
//   once the start-up pass is over, and nothing is analysed; restricted and
//   unknown camera statuses end it with type 4 (the banner that starts the
//   search would never come);
// - one report per check: after the first, later failures, time-outs and
//   callbacks do nothing, and once sending began the detector's and the
//   countdown's failures do nothing;
// - the result's cut rectangle stays inside the picture (an empty cut takes
//   the detector's face crop); with interface type "0" and no host taking
//   the local result the screen closes at once with a type 3 report, as does
//   cancel on the send-failed panel; the camera-denied alert reports type 4
//   when the host takes failure reports, else the no-picture error; the
//   sending panel is made once and shown again;
// - the live picture stays upright and unmirrored whatever the device's
//   orientation;
// - a good face frame is taken once: frames that were already on their way
//   to the main queue when the first good one arrived are left alone;
// - actions are drawn from the platform's secure random source.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "face-check/controller/JQCheckDelegate.h"
#include "face-check/model/JQFaceImageInfo.h"
#include "face-check/request/JQFaceRequest.h"
#include "face-check/views/JQBottomView.h"
#include "face-check/views/JQPromptView.h"
#include "face-check/views/SendFailView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/CaptureVideoDataOutput.h"
#include "platform/media/liveness/LivenessDetector.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"


class JQFaceCheck : public platform::ui::ViewController,
                    public platform::media::LivenessDetectorDelegate,
                    public platform::media::CaptureVideoDataOutputSampleBufferDelegate,
                    public platform::media::AudioPlayerDelegate,
                    public JQFaceRequestDelegate,
                    public JQPromptDelegate,
                    public SendViewDelegate,
                    public platform::ui::AlertViewDelegate {
 public:
  // Failure types, as reported in "failedType".
  enum FailedType : unsigned { kActionBlend = 0, kNotVideo = 1, kTimeout = 2, kInterrupt = 3, kCameraDenied = 4 };
  // The name of a failure type ("failedTypeInfo" and the error's domain); empty for other types.
  static std::string failedTypeInfo(unsigned type);
  static constexpr const char* kLogTag = "facecheck";
  // The face search and each action may take this long.
  static constexpr double kStepTimeLimit = 10.0;
  static constexpr int kSearchSeconds = 10;
  // The tag of the album's result alert, whose button only acknowledges.
  static constexpr long kSaveResultAlertTag = 8112;

  // The glasses switch and the first number have no effect; an advertising
  // text that is absent, "" or "(nil)" shows none.
  static std::shared_ptr<JQFaceCheck> initWithJQcheck(long unused, const std::string& cardId,
                                                      const std::optional<std::string>& interfaceType, bool soundContor,
                                                      bool faceControls, bool qualitySwitch, bool countdown,
                                                      bool simplificationContor, bool glassesSwitch,
                                                      const std::optional<std::string>& advertising,
                                                      std::weak_ptr<JQCheckDelegate> delegate);
  // Configure the check's own upload (passed on to JQFaceSetting).
  static void setFaceEnvironmentWithDict(const platform::Json& dict);
  static void setFaceEnvironment(long environment, const std::string& uuid, const std::string& appKey,
                                 const std::string& systemId);

  JQFaceCheck();
  ~JQFaceCheck() override;

  // ---- options (as given)
  std::shared_ptr<JQCheckDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQCheckDelegate> d) { delegate_ = std::move(d); }
  const std::string& cardId() const { return cardId_; }
  const std::optional<std::string>& interfaceType() const { return interfaceType_; }
  bool soundContor() const { return soundContor_; }
  bool faceControl() const { return faceControl_; }
  bool simplificationContor() const { return simplificationContor_; }
  bool countDown() const { return countDown_; }
  bool glassesSwitch() const { return glassesSwitch_; }
  bool advertisingSwitch() const { return advertisingSwitch_; }
  const std::optional<std::string>& advertisingStr() const { return advertisingStr_; }
  // A host may set the information text's switch and text itself before the
  // screen loads (on with an empty text: the label is there, 0 high).
  void setAdvertisingSwitch(bool on) { advertisingSwitch_ = on; }
  void setAdvertisingStr(std::optional<std::string> text) { advertisingStr_ = std::move(text); }
  long currentStep() const { return currentStep_; }
  float thresholdValue() const { return thresholdValue_; }
  float fuzzyValue() const { return fuzzyValue_; }

  // ---- flow state
  long types() const;
  bool starLiveness() const { return starLiveness_; }
  bool isOk() const { return isOk_; }
  long curStep() const;
  std::vector<long> actionArray() const;
  const std::shared_ptr<platform::media::LivenessDetector>& livenessDetector() const { return livenessDetector_; }
  const std::shared_ptr<platform::media::DetectionFrame>& personImageDetection() const { return personImageDetection_; }
  bool hasReported() const { return reported_; }
  bool isClosed() const { return closed_; }
  bool isSending() const { return sending_; }

  // ---- life cycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotate() const override;
  bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) const;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

  // ---- the flow
  bool promptViewFinish() override;
  void promptViewwillFinish() override;
  void faceStartFinish();
  void starLivenessWithBuff();
  void initHardCode(bool start);
  void createFacecheck();
  void restArray();
  long randActionType();
  // Quality at least the threshold and motion blur at most the limit; NaN never.
  bool isGoodFrame(const JQFaceImageInfo& info) const;
  void startcheckFace();
  void stopcheckFace();
  void checkFail(unsigned type);
  void backToAppAnimated(bool animated);
  // The same, and `completion` once the screen has gone (or at once when it is not shown).
  void backToAppAnimated(bool animated, std::function<void()> completion);
  void backToAppAnimatedWhenClickBlack(platform::ui::Control& sender);

  // The detector's callbacks (its queue).
  void frameDetected(const std::shared_ptr<platform::media::DetectionFrame>& frame, double timeout) override;
  platform::media::LivenessDetectionType detectionSuccess(
      const std::shared_ptr<platform::media::DetectionFrame>& frame) override;
  void detectionFailed(platform::media::LivenessFailureType type) override;

  // ---- the camera
  void initialSession();
  void setUpCameraLayer();
  void startSession();
  // Position 1 back, 2 front; null when there is none.
  std::shared_ptr<platform::media::CaptureDevice> cameraWithPosition(platform::media::DevicePosition position);
  std::shared_ptr<platform::media::CaptureDevice> frontCamera();
  std::shared_ptr<platform::media::CaptureDevice> backCamera();
  void toggleCamera(platform::ui::Control* sender);
  // The picture redrawn for an orientation (1 down, 2 left, 3 right, else as it is).
  std::shared_ptr<platform::ui::Image> image(const std::shared_ptr<platform::ui::Image>& image, int rotation);
  void saveImageToPhotos(const std::shared_ptr<platform::ui::Image>& image);
  void image(const std::shared_ptr<platform::ui::Image>& image, const std::optional<std::string>& error, void* contextInfo);
  void captureOutput(platform::media::CaptureOutput& output, const platform::media::SampleBuffer& sampleBuffer,
                     platform::media::CaptureConnection& connection) override;
  const std::shared_ptr<platform::media::CaptureSession>& session() const { return session_; }
  const std::shared_ptr<platform::media::CaptureDeviceInput>& videoInput() const { return videoInput_; }
  const std::shared_ptr<platform::media::CaptureVideoDataOutput>& output() const { return output_; }
  const std::shared_ptr<platform::media::CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }

  // ---- the screen
  void initBar();
  void initFaceActionView();
  void createTheBackButton();
  void createJQPromptView();
  void createNoFaceContorTimeView(int seconds);
  void startAnimation();
  void timeChanges();
  void stopAnimations();
  void starAnimation(long type);
  void showSendIngView();
  void orientation() const;
  const std::shared_ptr<platform::ui::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<platform::ui::ImageView>& bg() const { return bg_; }
  const std::shared_ptr<platform::ui::ImageView>& topBar() const { return topBar_; }
  const std::shared_ptr<platform::ui::Label>& barStep() const { return barStep_; }
  const std::shared_ptr<platform::ui::View>& faceCheckBV() const { return FaceCheckBV_; }
  const std::shared_ptr<JQBottomView>& bottomView() const { return bottomView_; }
  const std::shared_ptr<JQPromptView>& promptView() const { return promptView_; }
  const std::shared_ptr<platform::ui::Label>& advertising() const { return advertising_; }
  const std::shared_ptr<platform::ui::ImageView>& rotationView() const { return rotationView_; }
  const std::shared_ptr<platform::ui::Label>& numLabel() const { return numLabel_; }
  const std::shared_ptr<platform::Timer>& timerCoundDown() const { return timerCoundDown_; }

  // ---- the prompt sounds
  void playerWith(long type);
  void playSound();
  void playAudioFilePath(const std::optional<std::string>& path);
  void playerStop();
  void audioPlayerBeginInterruption(platform::media::AudioPlayer& player) override;
  void audioPlayerEndInterruption(platform::media::AudioPlayer& player) override;
  void audioPlayerDidFinishPlaying(platform::media::AudioPlayer& player, bool successfully) override;
  // The sound's resource name for an action ("" outside 1 to 4).
  static std::string soundNameForAction(long type);
  const std::shared_ptr<platform::media::AudioPlayer>& facePlayer() const { return facePlayer_; }

  // ---- the result
  // Nothing: the face frame found at the start of the check.
  void sendImage(const std::shared_ptr<platform::media::DetectionFrame>& frame);
  bool requestFinish(const std::optional<platform::Json>& result, const std::optional<JQFaceError>& error,
                     long tag) override;
  bool sendViewClickedButtonAtIndex(long index) override;
  void clickedButtonAtIndex(platform::ui::AlertView& alertView, long index) override;
  void checkSuccess();
  // The attribute dictionary of a face frame A whose face crop is C (every
  // value a text, numbers as "%f"), without "face_rect".
  static platform::Json faceImageInfoDictionary(const JQFaceImageInfo& a, platform::ui::Size faceCropSize);
  // The detector's face crop widened by 60 at the top, from A's and C's face rectangles.
  static platform::ui::Rect cutRectangle(const JQFaceImageInfo& a, const JQFaceImageInfo& c);
  // The cut kept inside the picture; an empty result takes `fallback`.
  static platform::ui::Rect cutInsidePicture(const platform::ui::Rect& cut, platform::ui::Size picture,
                                             const platform::ui::Rect& fallback);
  static constexpr const char* kTimeoutText = "网络超时,请查看网络是否异常";
  static constexpr const char* kUploadFailedText = "上传失败";
  const std::shared_ptr<SendFailView>& sendView() const { return sendView_; }
  const std::optional<std::string>& imageId() const { return imageId_; }
  const std::shared_ptr<platform::ui::Image>& personImage() const { return personImage_; }
  const std::shared_ptr<JQFaceRequest>& url1004() const { return url1004_; }

 private:
  // Runs `work` on the main queue while the controller lives and is open.
  void onMainWhileOpen(std::function<void(JQFaceCheck&)> work);
  void failClosed(unsigned type);
  // Pops or dismisses the screen.
  void leave(bool animated, std::function<void()> completion = nullptr);
  // Takes an action out of the list at random; 9 when none is left. Under flowMutex_.
  long drawActionLocked();
  std::shared_ptr<JQFaceCheck> self() { return sharedAs<JQFaceCheck>(); }

  // ---- options
  std::weak_ptr<JQCheckDelegate> delegate_;
  std::string cardId_;
  std::optional<std::string> interfaceType_;
  bool soundContor_ = false;
  std::atomic<bool> faceControl_{false};
  bool simplificationContor_ = false;
  bool countDown_ = false;
  bool glassesSwitch_ = false;
  bool advertisingSwitch_ = false;
  std::optional<std::string> advertisingStr_;
  long currentStep_ = 5;
  float thresholdValue_ = 30.0f;
  float fuzzyValue_ = 0.2f;

  // ---- the flow
  mutable std::mutex flowMutex_;  // actionArray_, types_, curStep_
  std::vector<long> actionArray_;
  long types_ = 0;
  long curStep_ = 0;
  std::atomic<bool> starLiveness_{false};
  std::atomic<bool> isOk_{false};
  std::shared_ptr<platform::media::LivenessDetector> livenessDetector_;
  std::shared_ptr<platform::media::DetectionFrame> personImageDetection_;
  std::shared_ptr<platform::ui::Image> personImage_;
  std::optional<std::string> imageId_;
  std::shared_ptr<JQFaceRequest> url1004_;
  bool reported_ = false;
  bool closed_ = false;
  bool sending_ = false;
  bool failingClosed_ = false;
  // Closed while its own presentation still ran: leave once it has appeared.
  std::optional<bool> closeWhenShown_;
  std::function<void()> closedCompletion_;

  // ---- the camera
  std::shared_ptr<platform::media::CaptureSession> session_;
  std::shared_ptr<platform::media::CaptureDeviceInput> videoInput_;
  std::shared_ptr<platform::media::CaptureVideoDataOutput> output_;
  std::shared_ptr<platform::media::CaptureVideoPreviewLayer> previewLayer_;

  // ---- the screen
  std::shared_ptr<platform::ui::ImageView> bg_;
  std::shared_ptr<platform::ui::ImageView> topBar_;
  std::shared_ptr<platform::ui::ImageView> barImage_;
  std::shared_ptr<platform::ui::Label> barStep_;
  std::shared_ptr<platform::ui::ImageView> promptTitle_;
  std::shared_ptr<platform::ui::View> FaceCheckBV_;
  std::shared_ptr<JQBottomView> bottomView_;
  std::shared_ptr<JQPromptView> promptView_;
  std::shared_ptr<SendFailView> sendView_;
  std::shared_ptr<platform::ui::Label> advertising_;
  std::shared_ptr<platform::ui::ImageView> rotationView_;
  std::shared_ptr<platform::ui::Label> numLabel_;
  std::shared_ptr<platform::ui::Button> backButton_;
  std::shared_ptr<platform::Timer> timerCoundDown_;
  int maxTime_ = 0;
  int count_ = 0;

  // ---- the prompt sounds
  std::string soundStr_;
  std::shared_ptr<platform::media::AudioPlayer> facePlayer_;
  std::shared_ptr<platform::Timer> playerTimer_;

};

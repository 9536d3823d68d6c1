#pragma once
// The sheet over a plug-in page while its web content loads: a light
// translucent cover with a black spinner ring, an optional tip text and a
// close button. After 5 s the spinner widens into a small tap game (the
// guide with demonstration shots, then the game on the first tap); when the
// page finishes while the user plays, a green bar counts "Loading完成 3" down
// to 0 before the view goes; a load time-out drops the black retry bar
// "网速不给力 点击重试".
//
// Two kinds:
// - The shared view: at most one in the process, kept as loadingGameView of
//   VmrGlobalVar, made, hidden and destroyed only by the class operations
//   (the web container, the loading command, the protocol page and the host
//   drive them). It always offers the game.
// - Content views: made by the web container with initWithFrame(frame,
//   content, isNeedEnterGame), kept and removed by it; the class operations
//   never reach them. Without the game flag they stay a spinner with a tip.
//
// The sources follow the ideas: the two kinds, closing and clearing
// (VmrLoadingGameView.cpp), the countdown and time-out bars (...Bars.cpp),
// the guide, the game, its shots and score (...Game.cpp). Layout rules are
// VmrLoadingLayout's, metrics VmrLoadingAdapter's.
//
// Timing: the spinner's display link (from creation) and the shot's display
// link (while a ball flies) run every frame in the common run-loop modes;
// speeds are in degrees and points per frame. The guide starts 5.0 s after
// creation and the demonstration shots 0.6 s after each reload, as delayed
// calls on the view. The countdown is a 1 s timer in the common modes.
//
// Deviations, where the plain rules would misbehave:
// - A second time-out report while the retry bar shows adds nothing (a
//   second bar would stay over the page for good).
// - On a screen of no device class the view stays a spinner and schedules no
//   guide (the game's layout is not defined there).
// - The display links, timers and delayed calls hold the view weakly, and
//   the view stops them when it goes away: a content view its owner only
//   removes from its superview is released with everything it runs.
// - Back at the spinner the new background goes behind the close button
//   (which stays), so the button can still be tapped.
// - The steps of a guide or game entry whose animation completes after the
//   view went back to the spinner do nothing.
// - Backgrounding is the application's transition: animations cut short by
//   it report finished = false, and the guide's steps go on anyway.
//
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "plugin-sdk/panel/loading/VmrStepRotationDoublePI.h"

namespace platform {
class DisplayLink;
class Timer;
}  // namespace platform
namespace platform::ui {
class Button;
class Label;
class ShapeLayer;
}  // namespace platform::ui
class VmrBlackBallView;
class VmrCircleRotationView;
class VmrHorizonStickView;
class VmrScoreCircleView;

// What the view shows.
enum class VmrLoadingState : int {
  Spinner = 0,  // loading
  Guide = 1,    // the game is offered
  Game = 2,     // the user plays
};

class VmrLoadingGameView : public platform::ui::View, public VmrStepRotationDoublePI {
 public:
  static constexpr long kCloseButtonTag = 13223;
  static constexpr const char* kEvent = "运营菊花";
  static constexpr const char* kTimeoutTitle = "网速不给力 点击重试";
  static constexpr const char* kLoadingText = "loading太慢太无聊,玩下游戏吧";
  static constexpr const char* kStartText = "点击屏幕开始游戏";
  static constexpr double kGuideDelay = 5.0;
  static constexpr double kDemonstrationDelay = 0.6;
  static constexpr int kBallCount = 3;

  // ---- the shared view
  // Hides the open page's close button; when a target is given and no shared
  // view exists, makes one with the target's size over it (with a close
  // button when asked) and records it in VmrGlobalVar.
  static void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton);
  // Once per shared view: the countdown bar when the page finished while the
  // user plays, else the view goes at once.
  static void hideLoadingGameView();
  // The retry bar on the shared view; its tap reloads the open page.
  static void showNetworkTimeoutFloatView();
  // Destroys the shared view and gives the open page its close button back
  // unless the page hid it.
  static void clearLoadingGameObjects();
  // The countdown bar's tap.
  static void clickLoadingCompleteLabel();
  // The play-time event of the shared view while it is in the game.
  static void trackGameDurationEvent();

  // ---- content views
  static std::shared_ptr<VmrLoadingGameView> initWithFrame(const platform::ui::Rect& frame, const std::string& content,
                                                          bool isNeedEnterGame);
  // Called when the user closes a content view in its spinner state.
  void setHiddenLoadingViewBlock(std::function<void()> block) { hiddenLoadingViewBlock_ = std::move(block); }

  explicit VmrLoadingGameView(const platform::ui::Rect& frame);
  ~VmrLoadingGameView() override;

  // ---- actions
  // The shared view's close button.
  void closeButtonClicked();
  // A content view's close button.
  void hiddenLoadingView();
  void networkTimeoutBtnClicked();
  // From the guide or the game back to the spinner.
  void enterChrysanthemumUI();
  // Stops a content view and removes it.
  void clearData();

  // ---- the game (...Game.cpp)
  void changeIndicatorRadius();
  void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  void enterGameUI();
  void startShoot();
  void endShoot();
  void resumeShoot();
  void moveBall();
  void resetBlackBall();
  static std::vector<std::shared_ptr<VmrBlackBallView>> cyclingExchange(
      const std::vector<std::shared_ptr<VmrBlackBallView>>& balls);
  void changeScoreAndSpeed();
  void stepDidRotationDoublePI() override;
  void stepWillRotationDoublePI() override;
  // Every frame: the track, then the ring.
  void displayLinkMove();

  // ---- state
  VmrLoadingState loadingState() const { return loadingState_; }
  bool isLoadingComplete() const { return isLoadingComplete_; }
  void setIsLoadingComplete(bool complete) { isLoadingComplete_ = complete; }
  bool isHiddenCalled() const { return isHiddenCalled_; }
  bool isNeedEnterGame() const { return isNeedEnterGame_; }
  bool preparedLeadingGameInterface() const { return preparedLeadingGameInterface_; }
  bool isGameInterface() const { return isGameInterface_; }
  bool isUserPlaying() const { return isUserPlaying_; }
  bool isHit() const { return isHit_; }
  bool exisitNetworkTimeoutButton() const { return exisitNetworkTimeoutButton_; }
  const std::string& pluginId() const { return pluginId_; }
  const std::string& tipsContent() const { return tipsContent_; }
  unsigned score() const { return score_; }
  unsigned maxScore() const { return maxScore_; }
  unsigned colorIndex() const { return colorIndex_; }
  int countTime() const { return countTime_; }
  double startPlayTime() const { return startPlayTime_; }
  double endPlayTime() const { return endPlayTime_; }

  // ---- views
  const std::shared_ptr<platform::ui::View>& leadBgView() const { return leadBgView_; }
  const std::shared_ptr<VmrCircleRotationView>& activityIndicator() const { return activityIndicator_; }
  const std::shared_ptr<VmrScoreCircleView>& scoreCircleView() const { return scoreCircleView_; }
  const std::shared_ptr<VmrHorizonStickView>& horizonStickBgView() const { return horizonStickBgView_; }
  const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<platform::ui::Label>& contentTipsLabel() const { return contentTipsLabel_; }
  const std::shared_ptr<platform::ui::Label>& loadingLabel() const { return loadingLabel_; }
  const std::shared_ptr<platform::ui::Label>& startLabel() const { return startLabel_; }
  const std::shared_ptr<platform::ui::Label>& doubleHitStringLabel() const { return doubleHitStringLabel_; }
  const std::shared_ptr<platform::ui::Label>& hitScoreLabel() const { return hitScoreLabel_; }
  const std::shared_ptr<platform::ui::Label>& maxDoubleHitLabel() const { return maxDoubleHitLabel_; }
  const std::shared_ptr<platform::ui::Label>& loadingCompleteLabel() const { return loadingCompleteLabel_; }
  const std::shared_ptr<platform::ui::Button>& networkTimeoutButton() const { return networkTimeoutButton_; }
  const std::vector<std::shared_ptr<VmrBlackBallView>>& balls() const { return balls_; }
  const std::vector<platform::ui::Rect>& ballFrame() const { return ballFrame_; }
  const std::shared_ptr<platform::ui::ShapeLayer>& arcLayer() const { return arcLayer_; }
  const std::shared_ptr<platform::DisplayLink>& displayLink() const { return displayLink_; }
  const std::shared_ptr<platform::DisplayLink>& moveBallDisplayLink() const { return moveBallDisplayLink_; }
  const std::shared_ptr<platform::Timer>& loadingCompleteTimer() const { return loadingCompleteTimer_; }
  // The nine disc colours.
  static const std::vector<platform::ui::Color>& ballColors();

 private:
  std::shared_ptr<VmrLoadingGameView> self();
  std::weak_ptr<VmrLoadingGameView> weakSelf();
  // Tells the view its background went.
  void appEnterBackground() { isEnterBackground_ = true; }
  // Builds the shared view's content.
  void createSubViews();
  // Builds a content view's content.
  void createLoadingViewSubViews();
  void createLeadBgView();
  void createChrysanthemum();
  void createScoreCircle();
  void createCloseButton(std::function<void()> action);
  void createContentTipsLabel();
  void startAnimating();
  // The guide's start 5 s on, on a screen of a device class.
  void scheduleGuide();
  static void closeWebviewController();
  void destroySubviews();
  // Pauses and releases both display links, the countdown and the delayed calls.
  void stopRunning();
  void track(const std::string& label) const;

  // ---- the bars (...Bars.cpp)
  void showLoadingCompleteLabel();
  void changeLoadingCompleteLabelText();
  static void slideDown(const std::shared_ptr<platform::ui::View>& bar, double viewHeight,
                        std::function<void(bool finished)> completion);

  // ---- the game (...Game.cpp)
  void createGameStartRemindLabel();
  void createBlackBallView();
  void createHorizonStickBgView();
  void createScoreRelationLabel();
  void drawCircle();
  static void drawLineAnimation(platform::ui::ShapeLayer& layer);
  void setRingSpeed(double degreesPerFrame);
  void pulseScoreCircle();
  // The step of an animation completion goes on: it finished, or the
  // application went to the background meanwhile, and the view has not gone
  // back to the spinner since it started.
  bool proceeds(bool finished, unsigned generation) const;

  VmrLoadingState loadingState_ = VmrLoadingState::Spinner;
  bool isLoadingComplete_ = false;
  bool isHiddenCalled_ = false;
  bool isNeedEnterGame_ = false;
  bool preparedLeadingGameInterface_ = false;
  bool isGameInterface_ = false;
  bool isUserPlaying_ = false;
  bool exisitNetworkTimeoutButton_ = false;
  bool isHit_ = false;
  bool isEnterBackground_ = false;
  unsigned generation_ = 0;
  std::function<void()> hiddenLoadingViewBlock_;
  std::string pluginId_;
  std::string tipsContent_;

  std::shared_ptr<platform::ui::Label> contentTipsLabel_;
  std::shared_ptr<platform::ui::View> leadBgView_;
  std::shared_ptr<VmrCircleRotationView> activityIndicator_;
  std::shared_ptr<VmrScoreCircleView> scoreCircleView_;
  std::shared_ptr<VmrHorizonStickView> horizonStickBgView_;
  std::shared_ptr<platform::ui::Button> closeButton_;
  std::shared_ptr<platform::ui::Label> loadingLabel_, startLabel_;
  std::shared_ptr<platform::ui::Label> doubleHitStringLabel_, hitScoreLabel_, maxDoubleHitLabel_;
  std::shared_ptr<platform::ui::Label> loadingCompleteLabel_;
  std::shared_ptr<platform::ui::Button> networkTimeoutButton_;
  std::vector<std::shared_ptr<VmrBlackBallView>> balls_;
  std::vector<platform::ui::Rect> ballFrame_;
  unsigned score_ = 0;
  unsigned maxScore_ = 0;
  unsigned colorIndex_ = 0;
  int countTime_ = 0;
  std::shared_ptr<platform::Timer> loadingCompleteTimer_;
  std::shared_ptr<platform::DisplayLink> displayLink_;
  std::shared_ptr<platform::DisplayLink> moveBallDisplayLink_;
  double startPlayTime_ = 0;
  double endPlayTime_ = 0;
  std::shared_ptr<platform::ui::ShapeLayer> arcLayer_;
};

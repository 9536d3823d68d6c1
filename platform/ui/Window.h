#pragma once
// Windows: the roots of view trees on the screen. The key window takes the
// application's keyboard and general events; touches go to the window under
// them. A window delivers a touch first to the gesture recognisers of the hit
// view and its ancestors, then to the hit view (a scroll view holds back
// touches meant for its content for a moment, to see whether they scroll).
#include <memory>
#include <set>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;
class GestureRecognizer;

class Window : public View {
 public:
  explicit Window(const Rect& frame = {});
  ~Window() override;
  // A window over the whole main screen.
  static std::shared_ptr<Window> create();
  static std::shared_ptr<Window> initWithFrame(const Rect& frame);

  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelStatusBar = 1000;
  static constexpr double kLevelAlert = 2000;
  double windowLevel() const { return windowLevel_; }
  void setWindowLevel(double level) { windowLevel_ = level; }

  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  virtual void becomeKeyWindow() {}
  virtual void resignKeyWindow() {}

  std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }

  // Delivers a touch event (Application::sendEvent routes it here).
  virtual void sendEvent(const Event& event);
  // Touches still down in this window.
  TouchSet activeTouches() const;

  // Screen and window coordinates (windows sit on the screen at their frames).
  Point convertPointToWindow(Point p, const Window* window) const;
  Point convertPointFromWindow(Point p, const Window* window) const;

  std::shared_ptr<Responder> nextResponder() const override;

  // Called by gesture recognisers through their window.
  bool recognizerMayBegin(GestureRecognizer& recognizer);
  void recognizerDidBegin(GestureRecognizer& recognizer);
  // Stops delivering a touch to its view, with touchesCancelled if it had begun.
  void cancelTouchForView(const std::shared_ptr<Touch>& touch);

 private:
  friend class Responder;
  friend class View;
  void setFirstResponder(const std::shared_ptr<Responder>& r) { firstResponder_ = r; }
  void forceResign();
  void deliverToView(TouchPhase phase, const TouchSet& touches, const Event& event);
  void deliverDelayed(const std::shared_ptr<Touch>& touch);
  void finishEvent(const Event& event);
  void installRootView();

  double windowLevel_ = kLevelNormal;
  std::shared_ptr<ViewController> rootViewController_;
  std::weak_ptr<Responder> firstResponder_;
  TouchSet active_;
  std::vector<std::pair<std::shared_ptr<Touch>, RunLoop::WorkId>> delayedWork_;
};

}  // namespace platform::ui

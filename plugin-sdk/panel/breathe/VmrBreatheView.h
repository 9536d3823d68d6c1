#pragma once
// The breathe bar: the 30-point strip at the edge of the panel that runs the
// one-line text carousel over a two-layer background whose upper layer
// breathes (brightens with a glow, fades out, returns to 0.6) in a 4.5 s
// cycle while the panel is slid up. A tap hands the link of the text on show
// to the delegate.
//
// The background layer (darkBreatheView, tag 20150714, which the main scroll
// view looks for to decide which touches the collapsed panel keeps) takes
// the colour stored under "VelmoraBreatheStartColor", the overlay (alpha 0.6)
// that under "VelmoraBreatheEndColor"; missing or empty, the fixed pair
// RGB(27, 121, 218) / RGB(77, 169, 252) and no glow colour. A stored text that
// is no colour leaves the layer without background and the glow without
// colour. The bar repaints on "VelmoraBreatheInfoNotification".
//
// startBreathe runs one cycle at once and schedules one repeating 4.5 s timer
// in the common modes (a second start keeps it); stopBreathe invalidates it
// and clears the glow; a cycle in flight runs to its end. The timer holds the
// bar only weakly, so a bar that goes away stops breathing.
//
// Main thread only.
#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "plugin-sdk/panel/breathe/VmrBreathViewDelegate.h"

namespace platform {
class Timer;
}
class VmrCarouselView;

class VmrBreatheView : public platform::ui::View {
 public:
  static constexpr int kBackgroundTag = 20150714;
  static constexpr double kHeight = 30;
  static constexpr double kBreathInterval = 4.5;
  static constexpr double kBreathStepDuration = 1.5;
  static constexpr double kRestingAlpha = 0.6;
  static constexpr const char* kBreatheInfoNotification = "VelmoraBreatheInfoNotification";
  static constexpr const char* kStartColorKey = "VelmoraBreatheStartColor";
  static constexpr const char* kEndColorKey = "VelmoraBreatheEndColor";
  static platform::ui::Color defaultStartColor() { return platform::ui::Color::rgb255(27, 121, 218); }
  static platform::ui::Color defaultEndColor() { return platform::ui::Color::rgb255(77, 169, 252); }

  static std::shared_ptr<VmrBreatheView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrBreatheView(const platform::ui::Rect& frame) : View(frame) {}
  ~VmrBreatheView() override;

  void startBreathe();
  void stopBreathe();
  void startCarouse();
  void stopCarouse();
  void setBreatheButtonEnabel(bool enabled);
  // (Re)reads both colours; also the handler of the colour notification.
  void configBreatheColor();
  // One breathing cycle: three chained 1.5 s steps (alpha 1 with the glow, 0, 0.6).
  void breathAnimation();
  // The button's action.
  void clickBreatheView();

  std::shared_ptr<VmrBreathViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrBreathViewDelegate>& delegate) { delegate_ = delegate; }
  bool isStartBreath() const { return isStartBreath_; }
  bool isStartCarouse() const { return isStartCarouse_; }

  const std::shared_ptr<platform::ui::View>& darkBreatheView() const { return darkBreatheView_; }
  const std::shared_ptr<platform::ui::View>& lightBreatheView() const { return lightBreatheView_; }
  const std::shared_ptr<VmrCarouselView>& carouseLabel() const { return carouseLabel_; }
  const std::shared_ptr<platform::ui::Button>& breathBtn() const { return breathBtn_; }
  const std::optional<platform::ui::Color>& startColor() const { return startColor_; }
  const std::optional<platform::ui::Color>& endColor() const { return endColor_; }
  const std::shared_ptr<platform::Timer>& breathTimer() const { return breathTimer_; }

 private:
  void drawBreathView();
  void breathAction();
  // The stored colour of `key`: nothing stored (or empty) gives `fallback`
  // with `stored` cleared; a stored text gives its colour, possibly none.
  static std::optional<platform::ui::Color> storedColor(const char* key, const platform::ui::Color& fallback,
                                                        std::optional<platform::ui::Color>& stored);
  std::weak_ptr<VmrBreatheView> weakSelf();

  std::shared_ptr<platform::ui::View> darkBreatheView_;
  std::shared_ptr<platform::ui::View> lightBreatheView_;
  std::optional<platform::ui::Color> startColor_;
  std::optional<platform::ui::Color> endColor_;
  std::shared_ptr<platform::Timer> breathTimer_;
  std::shared_ptr<VmrCarouselView> carouseLabel_;
  std::shared_ptr<platform::ui::Button> breathBtn_;
  bool isStartBreath_ = false;
  bool isStartCarouse_ = false;
  std::weak_ptr<VmrBreathViewDelegate> delegate_;
};

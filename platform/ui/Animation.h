#pragma once
// View animations in the platform's manner: animation blocks (with springs,
// keyframes and transitions) and the older begin/commit form.
//
// A block runs at once and changes the model: code that reads a frame right
// after the block sees the end value. Each animatable change of a view's layer
// made in the block (frame, bounds, centre, transform, alpha, background
// colour, corner radius) becomes a layer animation from the old value to the
// new one (LayerAnimation.h), which the renderer sees in presentationLayer().
// The block's completion runs with finished = true after delay plus duration
// (divided by the layer's speed; a block that animated nothing still waits its
// delay plus duration), or with finished = false when one of its animations is
// cut short: removed from the layer, replaced by a new animation of the same
// property with the begin-from-current-state option, or taken away because
// the application entered the background. Completions never run inside the
// call; they come from the main run loop. A block whose view (layer) is
// destroyed before the end never completes.
//
// A block inside another block inherits the enclosing block's duration and
// curve (unless it passes kOverrideInheritedDuration / kOverrideInheritedCurve)
// and starts with it (its delay is added to the enclosing one); each block's
// completion waits for its own animations only.
//
// Without the begin-from-current-state option, an animation of a property
// that is already animating runs alongside the old one (which still finishes
// normally), starting from the old model value; with it, it starts from the
// value on screen and replaces the old one, which reports finished = false.
//
// While a block animation runs without kAllowUserInteraction, touches to the
// animating view (and its subviews) are refused.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/LayerAnimation.h"

namespace platform::ui {

class View;

// The options of view animations (bits as on the platform).
namespace view_animation {
inline constexpr unsigned kLayoutSubviews = 1u << 0;
inline constexpr unsigned kAllowUserInteraction = 1u << 1;
inline constexpr unsigned kBeginFromCurrentState = 1u << 2;
inline constexpr unsigned kRepeat = 1u << 3;
inline constexpr unsigned kAutoreverse = 1u << 4;
inline constexpr unsigned kOverrideInheritedDuration = 1u << 5;
inline constexpr unsigned kOverrideInheritedCurve = 1u << 6;
inline constexpr unsigned kAllowAnimatedContent = 1u << 7;
inline constexpr unsigned kShowHideTransitionViews = 1u << 8;
inline constexpr unsigned kOverrideInheritedOptions = 1u << 9;

inline constexpr unsigned kCurveEaseInOut = 0u << 16;
inline constexpr unsigned kCurveEaseIn = 1u << 16;
inline constexpr unsigned kCurveEaseOut = 2u << 16;
inline constexpr unsigned kCurveLinear = 3u << 16;

// Transition styles; a plain animation block ignores them.
inline constexpr unsigned kTransitionNone = 0u << 20;
inline constexpr unsigned kTransitionFlipFromLeft = 1u << 20;
inline constexpr unsigned kTransitionFlipFromRight = 2u << 20;
inline constexpr unsigned kTransitionCurlUp = 3u << 20;
inline constexpr unsigned kTransitionCurlDown = 4u << 20;
inline constexpr unsigned kTransitionCrossDissolve = 5u << 20;
inline constexpr unsigned kTransitionFlipFromTop = 6u << 20;
inline constexpr unsigned kTransitionFlipFromBottom = 7u << 20;

// Keyframe blocks: how values between keyframes are worked out.
inline constexpr unsigned kCalculationModeLinear = 0u << 10;
inline constexpr unsigned kCalculationModeDiscrete = 1u << 10;
inline constexpr unsigned kCalculationModePaced = 2u << 10;
inline constexpr unsigned kCalculationModeCubic = 3u << 10;
inline constexpr unsigned kCalculationModeCubicPaced = 4u << 10;
}  // namespace view_animation

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
enum class AnimationTransition { None = 0, FlipFromLeft = 1, FlipFromRight = 2, CurlUp = 3, CurlDown = 4 };

// The platform's name of a curve's timing function ("easeInEaseOut", ...).
const char* timingFunctionName(AnimationCurve curve);

// The view animation class methods.
class ViewAnimation {
 public:
  using Animations = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  // ---- blocks ----
  static void animateWithDuration(double duration, Animations animations, Completion completion = nullptr);
  static void animateWithDuration(double duration, double delay, unsigned options, Animations animations,
                                  Completion completion = nullptr);
  // A spring: damping ratio (1 = no overshoot) and initial velocity (1 = the
  // whole distance in one second); the properties reach their end values when
  // delay plus duration has passed.
  static void animateWithDuration(double duration, double delay, double dampingRatio, double initialVelocity,
                                  unsigned options, Animations animations, Completion completion = nullptr);
  // Keyframes: changes made inside addKeyframeWithRelativeStartTime happen in
  // their share of the duration (start and length from 0 to 1); other changes
  // in the block take the whole duration.
  static void animateKeyframesWithDuration(double duration, double delay, unsigned options, Animations animations,
                                           Completion completion = nullptr);
  static void addKeyframeWithRelativeStartTime(double frameStartTime, double relativeDuration, Animations animations);

  // ---- transitions ----
  // The changes in `animations` show at once; the view's look changes with
  // the transition given in `options` (changes animate as well with
  // kAllowAnimatedContent).
  static void transitionWithView(const std::shared_ptr<View>& view, double duration, unsigned options,
                                 Animations animations, Completion completion = nullptr);
  // Puts `toView` in `fromView`'s place in its superview and removes
  // `fromView`; with kShowHideTransitionViews hides `fromView` and shows
  // `toView` instead. The transition runs on the superview.
  static void transitionFromView(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView,
                                 double duration, unsigned options, Completion completion = nullptr);

  // ---- switches ----
  static void performWithoutAnimation(Animations actions);
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();

  // ---- the begin/commit form ----
  // Changes between begin and commit animate with the settings made in
  // between (which also apply to the innermost block being built): duration
  // 0.2 s, no delay, ease-in-out, by default.
  static void beginAnimations(const std::string& animationID, void* context = nullptr);
  static void commitAnimations();
  static void setAnimationDuration(double duration);
  static void setAnimationDelay(double delay);
  static void setAnimationCurve(AnimationCurve curve);
  static void setAnimationRepeatCount(double repeatCount);
  static void setAnimationRepeatAutoreverses(bool autoreverses);
  static void setAnimationBeginsFromCurrentState(bool fromCurrentState);
  // The delegate is held weakly: once it is gone, its selectors are not called.
  static void setAnimationDelegate(const std::shared_ptr<void>& delegate);
  using WillStart = std::function<void(const std::string& animationID, void* context)>;
  using DidStop = std::function<void(const std::string& animationID, bool finished, void* context)>;
  // Called when the animations start (after the delay).
  static void setAnimationWillStartSelector(WillStart willStart);
  // Called when they have all stopped, with whether all finished.
  static void setAnimationDidStopSelector(DidStop didStop);
  static void setAnimationTransition(AnimationTransition transition, const std::shared_ptr<View>& view, bool cache);

  // The duration in force for a block being built (inherited or its own), 0 outside one.
  static double inheritedAnimationDuration();
};

}  // namespace platform::ui

#pragma once
// The panel's "tail": a translucent blue bar (RGB 38, 155, 224) with a
// semicircular right end, sticking out from the left panel's header into the
// main scroll view from its origin point (its left edge and top). Its
// anchor is its left edge's middle, so an x scale stretches it rightwards
// from the origin; its alpha is set as 1.3 - v (1 rests at 0.3, 0 is full
// colour). The bar is (V - U) - (t / 2 - 21r) long (not below 0; V the
// visible width, U the user-centre width, t the tile length, r the
// adaptRatio), the end a circle of diameter t centred on the bar's end.
// The panel's animation manager makes and drives it. Main thread.
#include <memory>

#include "platform/ui/View.h"

class VmrSemicircular : public platform::ui::View {
 public:
  static std::shared_ptr<VmrSemicircular> initWithOrigin(platform::ui::Point origin);
  explicit VmrSemicircular(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::View>& adapterBlock() const { return adapterBlock_; }
  const std::shared_ptr<platform::ui::View>& roundView() const { return roundView_; }

  void setSemicircularAlpha(double value);
  // The creation transform scaled by f in x.
  void setSemicircularTransform(double f);
  void recoverTransform();

  static platform::ui::Color tailColour(double alpha);

 private:
  void initTailUI();
  void drawAdapterBlock();
  void drawRound();
  void resetFrame();

  platform::ui::Point originPoint_;
  std::shared_ptr<platform::ui::View> adapterBlock_;
  std::shared_ptr<platform::ui::View> roundView_;
  platform::ui::AffineTransform defaultTransform_;
  platform::ui::Size defaultSize_;
};

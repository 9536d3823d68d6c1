#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ViewTest : public platform::testing::PlatformTest {};

std::shared_ptr<View> tagged(long tag, const Rect& frame = Rect(0, 0, 10, 10)) {
  auto v = View::initWithFrame(frame);
  v->setTag(tag);
  return v;
}

TEST_F(ViewTest, AnchorPointChangeKeepsPositionAndMovesFrame) {
  struct Case {
    Point anchor;
    Rect frame;
  };
  // A 100 x 40 view centred at (200, 100).
  const Case cases[] = {
      {{0.5, 0.5}, Rect(150, 80, 100, 40)},
      {{0, 0.5}, Rect(200, 80, 100, 40)},
      {{0, 0}, Rect(200, 100, 100, 40)},
      {{1, 1}, Rect(100, 60, 100, 40)},
  };
  for (const auto& c : cases) {
    auto v = View::initWithFrame(Rect(150, 80, 100, 40));
    v->layer().setAnchorPoint(c.anchor);
    EXPECT_EQ(v->layer().position(), (Point{200, 100}));
    EXPECT_EQ(v->center(), (Point{200, 100}));
    EXPECT_EQ(v->frame(), c.frame);
  }
  // Setting the frame afterwards places the anchor inside the new frame.
  auto v = View::initWithFrame(Rect(0, 0, 80, 80));
  v->layer().setAnchorPoint({0, 0.5});
  v->setFrame(Rect(0, 10, 80, 80));
  EXPECT_EQ(v->layer().position(), (Point{0, 50}));
}

TEST_F(ViewTest, FramesAfterTransforms) {
  struct Case {
    const char* name;
    Transform3D transform;
    Point anchor;
    Rect frame;
  };
  const Case cases[] = {
      {"scale about the centre", Transform3D::makeScale(2, 2, 1), {0.5, 0.5}, Rect(-50, -20, 200, 80)},
      {"quarter turn", Transform3D::makeRotation(kPi / 2, 0, 0, 1), {0.5, 0.5}, Rect(30, -30, 40, 100)},
      {"translation", Transform3D::makeTranslation(5, 7, 0), {0.5, 0.5}, Rect(5, 7, 100, 40)},
      // A tile turned about y, hinged on its left edge: its frame narrows to the cosine.
      {"turn about y from the left edge", Transform3D::makeRotation(kPi / 3, 0, 1, 0), {0, 0.5}, Rect(0, 0, 50, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = View::initWithFrame(Rect(0, 0, 100, 40));
    v->layer().setAnchorPoint(c.anchor);
    v->setFrame(Rect(0, 0, 100, 40));
    v->layer().setTransform(c.transform);
    EXPECT_TRUE(nearlyEqual(v->frame(), c.frame, 1e-9)) << toString(v->frame());
    // The bounds never change with the transform.
    EXPECT_EQ(v->bounds().size, (Size{100, 40}));
  }
  // Setting a frame under a scale resizes the bounds so the box fits the frame.
  auto v = View::initWithFrame(Rect(0, 0, 100, 40));
  v->setTransform(AffineTransform::makeScale(2, 2));
  v->setFrame(Rect(10, 10, 100, 100));
  EXPECT_TRUE(nearlyEqual(v->frame(), Rect(10, 10, 100, 100), 1e-9));
  EXPECT_TRUE(nearlyEqual(v->bounds().size, Size{50, 50}, 1e-9));
}

TEST_F(ViewTest, SubviewOrder) {
  auto parent = View::create();
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  parent->addSubview(a);
  parent->addSubview(b);
  parent->insertSubviewBelow(c, a);
  ASSERT_EQ(parent->subviews().size(), 3u);
  EXPECT_EQ(parent->subviews()[0], c);
  // A sibling that is not a subview: the view goes on top.
  auto stranger = tagged(9);
  parent->insertSubviewBelow(d, stranger);
  EXPECT_EQ(parent->subviews().back(), d);
  parent->insertSubviewAbove(stranger, nullptr);
  EXPECT_EQ(parent->subviews().back(), stranger);
  parent->insertSubview(a, 99);
  EXPECT_EQ(parent->subviews().back(), a);
  parent->sendSubviewToBack(a);
  EXPECT_EQ(parent->subviews().front(), a);
  parent->bringSubviewToFront(c);
  EXPECT_EQ(parent->subviews().back(), c);
  // The layers follow the views.
  const auto& layers = parent->layer().sublayers();
  ASSERT_EQ(layers.size(), parent->subviews().size());
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i], parent->subviews()[i]->layerPtr());
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(parent->subviews().size(), 4u);
  // Moving to another superview leaves the first one.
  auto other = View::create();
  other->addSubview(c);
  EXPECT_EQ(c->superview(), other);
  EXPECT_EQ(parent->subviews().size(), 3u);
}

TEST_F(ViewTest, ViewWithTagIsDepthFirstSelfIncluded) {
  auto root = tagged(5);
  auto first = tagged(1);
  auto deep = tagged(7);
  auto second = tagged(7);
  first->addSubview(deep);
  root->addSubview(first);
  root->addSubview(second);
  EXPECT_EQ(root->viewWithTag(5), root);
  EXPECT_EQ(root->viewWithTag(7), deep);  // inside the first subview before the second subview
  EXPECT_EQ(root->viewWithTag(42), nullptr);
  EXPECT_EQ(second->viewWithTag(7), second);
}

class HookView : public View {
 public:
  using View::View;
  std::vector<std::string>* log = nullptr;
  void willMoveToSuperview(View* s) override { log->push_back(s ? "willMoveToSuperview" : "willMoveToSuperview(nil)"); }
  void didMoveToSuperview() override { log->push_back("didMoveToSuperview"); }
  void willMoveToWindow(Window* w) override { log->push_back(w ? "willMoveToWindow" : "willMoveToWindow(nil)"); }
  void didMoveToWindow() override { log->push_back("didMoveToWindow"); }
  int layouts = 0;
  void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTest, MoveHooksAndLayoutOnTheNextTurn) {
  auto window = Window::create();
  window->makeKeyAndVisible();
  std::vector<std::string> log;
  auto v = std::make_shared<HookView>(Rect(0, 0, 10, 10));
  v->log = &log;
  window->addSubview(v);
  EXPECT_EQ(log, (std::vector<std::string>{"willMoveToSuperview", "willMoveToWindow", "didMoveToWindow",
                                           "didMoveToSuperview"}));
  EXPECT_EQ(v->window(), window);
  RunLoop::main().runUntilIdle();
  int before = v->layouts;
  v->setNeedsLayout();
  v->setNeedsLayout();
  EXPECT_EQ(v->layouts, before);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(v->layouts, before + 1);  // coalesced into one pass
  v->setNeedsLayout();
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, before + 2);
  log.clear();
  v->removeFromSuperview();
  EXPECT_EQ(log, (std::vector<std::string>{"willMoveToSuperview(nil)", "willMoveToWindow(nil)", "didMoveToWindow",
                                           "didMoveToSuperview"}));
  EXPECT_EQ(v->window(), nullptr);
}

TEST_F(ViewTest, ConvertPointThroughTransformsAndBoundsOrigin) {
  auto window = Window::initWithFrame(Rect(0, 0, 320, 480));
  auto a = View::initWithFrame(Rect(10, 20, 100, 100));
  auto b = View::initWithFrame(Rect(5, 5, 50, 50));
  window->addSubview(a);
  a->addSubview(b);
  EXPECT_EQ(b->convertPointToView(Point{0, 0}, nullptr), (Point{15, 25}));
  EXPECT_EQ(b->convertPointFromView(Point{15, 25}, nullptr), (Point{0, 0}));
  a->setBounds(Rect(0, 10, 100, 100));  // scrolled by 10
  EXPECT_EQ(b->convertPointToView(Point{0, 0}, window.get()), (Point{15, 15}));
  b->setTransform(AffineTransform::makeScale(2, 2));
  Point p = b->convertPointToView(Point{0, 0}, a.get());
  EXPECT_TRUE(nearlyEqual(p, Point{-20, -20}));
  EXPECT_TRUE(nearlyEqual(b->convertPointFromView(p, a.get()), Point{0, 0}));
  Rect r = b->convertRectToView(Rect(0, 0, 50, 50), a.get());
  EXPECT_TRUE(nearlyEqual(r, Rect(-20, -20, 100, 100)));
}

TEST_F(ViewTest, AutoresizingDistributesTheChange) {
  auto parent = View::initWithFrame(Rect(0, 0, 100, 100));
  auto flexW = View::initWithFrame(Rect(10, 10, 80, 20));
  flexW->setAutoresizingMask(autoresizing::kFlexibleWidth);
  auto pinnedRight = View::initWithFrame(Rect(70, 10, 20, 20));
  pinnedRight->setAutoresizingMask(autoresizing::kFlexibleLeftMargin | autoresizing::kFlexibleBottomMargin);
  auto centred = View::initWithFrame(Rect(40, 40, 20, 20));
  centred->setAutoresizingMask(autoresizing::kFlexibleLeftMargin | autoresizing::kFlexibleRightMargin);
  parent->addSubview(flexW);
  parent->addSubview(pinnedRight);
  parent->addSubview(centred);
  parent->setFrame(Rect(0, 0, 200, 100));
  EXPECT_EQ(flexW->frame(), Rect(10, 10, 180, 20));
  EXPECT_EQ(pinnedRight->frame(), Rect(170, 10, 20, 20));
  EXPECT_EQ(centred->frame(), Rect(90, 40, 20, 20));
  parent->setAutoresizesSubviews(false);
  parent->setFrame(Rect(0, 0, 300, 100));
  EXPECT_EQ(flexW->frame(), Rect(10, 10, 180, 20));
}

TEST_F(ViewTest, FrameObservationFiresForEverySetterCall) {
  auto v = View::initWithFrame(Rect(0, 0, 10, 10));
  std::vector<std::pair<Rect, Rect>> changes;
  int observer = 0;
  v->addObserver(&observer, "frame", [&](const KeyValueChange& c) {
    changes.emplace_back(std::get<Rect>(c.oldValue), std::get<Rect>(c.newValue));
  });
  v->setFrame(Rect(5, 5, 20, 20));
  v->setFrame(Rect(5, 5, 20, 20));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first, Rect(0, 0, 10, 10));
  EXPECT_EQ(changes[0].second, Rect(5, 5, 20, 20));
  v->removeObserver(&observer, "frame");
  v->setFrame(Rect(0, 0, 1, 1));
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ViewTest, PropertyChangesGoThroughOneFunnel) {
  std::vector<std::string> keys;
  Layer::setPropertyChangeHook([&](const LayerPropertyChange& c) { keys.push_back(c.keyPath); });
  auto v = View::initWithFrame(Rect(0, 0, 10, 10));
  keys.clear();
  v->setAlpha(0.5);
  v->setCenter({50, 50});
  v->layer().setCornerRadius(4);
  v->setAlpha(0.5);  // no change, no call
  EXPECT_EQ(keys, (std::vector<std::string>{"opacity", "position", "cornerRadius"}));
  EXPECT_DOUBLE_EQ(v->alpha(), 0.5);  // the model value changed at once
}

TEST_F(ViewTest, LayerTreeShapesAndGradients) {
  auto shape = ShapeLayer::layer();
  shape->setPath(BezierPath::withRoundedRect(Rect(0, 0, 40, 20), 5));
  shape->setStrokeEnd(0.5);
  EXPECT_TRUE(shape->path()->containsPoint({20, 10}));
  EXPECT_FALSE(shape->path()->containsPoint({0.2, 0.2}));  // cut by the rounded corner
  EXPECT_DOUBLE_EQ(shape->strokeEnd(), 0.5);
  auto gradient = GradientLayer::layer();
  gradient->setColors({Color::red(), Color::blue()});
  EXPECT_EQ(gradient->startPoint(), (Point{0.5, 0}));
  auto host = Layer::layer();
  host->addSublayer(gradient);
  host->insertSublayer(shape, 0);
  EXPECT_EQ(host->sublayers().front(), shape);
  EXPECT_EQ(shape->superlayer(), host);
  shape->removeFromSuperlayer();
  EXPECT_EQ(host->sublayers().size(), 1u);
  auto image = Image::create({100, 50}, 2);
  auto layer = Layer::layer();
  layer->setBounds(Rect(0, 0, 100, 100));
  layer->setContents(image);
  layer->setContentsGravity(Layer::ContentsGravity::ResizeAspect);
  EXPECT_EQ(layer->contentsFrame(), Rect(0, 25, 100, 50));
  layer->setContentsGravity(Layer::ContentsGravity::ResizeAspectFill);
  EXPECT_EQ(layer->contentsFrame(), Rect(-50, 0, 200, 100));
}

}  // namespace
}  // namespace platform::ui

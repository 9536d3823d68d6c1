/*
 * Builds small view trees, installs constraints on them and compares the frames that layout
 * produces with values worked out by hand. Most tests use the fixture's 320 by 480 root and ask
 * for layout themselves, while the one with a window lets the main run loop do it. Constraints are
 * held by an ancestor of the views they join, and that holder is the view asked to lay out. The
 * last two tests need no layout: they check where a constraint gets installed and which attribute
 * pairings can be made at all.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

using A = LayoutAttribute;
constexpr LayoutRelation kEqual = LayoutRelation::Equal;

class LayoutConstraintTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    root = View::initWithFrame(Rect(0, 0, 320, 480));
  }
  // Switching the translation off opens the view's frame to constraints; a view that keeps it on
  // holds its frame, as the conflict test shows. The start frame 1, 2, 3, 4 differs from the
  // solved frames expected in these tests, so finding it after layout means that nothing was
  // applied.
  static std::shared_ptr<View> constrained(const std::shared_ptr<View>& parent) {
    auto v = View::initWithFrame(Rect(1, 2, 3, 4));
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    return v;
  }
  // Reads as a.aa = m * b.ba + c. For a fixed size, b is null, ba is NotAnAttribute and m is 0,
  // which leaves c alone.
  static std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& a, A aa, const std::shared_ptr<View>& b,
                                                A ba, double m, double c) {
    return LayoutConstraint::constraintWithItem(a, aa, kEqual, b, ba, m, c);
  }
  std::shared_ptr<View> root;
};

TEST_F(LayoutConstraintTest, MultiplierOnAnotherViewsEdge) {
  // A strip with fixed frame; a button inside it placed by constraints held by the root.
  auto strip = View::initWithFrame(Rect(0, 380, 320, 100));
  root->addSubview(strip);
  auto button = constrained(strip);
  // Left is 0.1 * 320 = 32. Both sizes come from the strip's height, 0.35 * 100 = 35, and the
  // centre at 50 puts the top at 50 - 17.5 = 32.5.
  root->addConstraints({
      make(button, A::Left, strip, A::Right, 0.1, 0),
      make(button, A::CenterY, strip, A::CenterY, 1, 0),
      make(button, A::Width, strip, A::Height, 0.35, 0),
      make(button, A::Height, strip, A::Height, 0.35, 0),
  });
  EXPECT_EQ(root->constraints().size(), 4u);
  root->layoutIfNeeded();
  // Compared in the strip's own coordinates: its right edge is at 320.
  EXPECT_TRUE(nearlyEqual(button->frame(), Rect(32, 32.5, 35, 35)));

  // A ring placed against the strip from outside it (siblings in the root).
  auto ring = constrained(root);
  // The right edge is 320 - 35 = 285, so a width of 35 puts the left at 250. The strip's centre is
  // at 380 + 50 = 430 in the root, which gives a top of 412.5. The ring is both items of its
  // height constraint, so its height depends on its own solved width.
  root->addConstraints({
      make(ring, A::Right, strip, A::Right, 1, -35),
      make(ring, A::CenterY, strip, A::CenterY, 1, 0),
      make(ring, A::Width, nullptr, A::NotAnAttribute, 0, 35),
      make(ring, A::Height, ring, A::Width, 1, 0),
  });
  root->layoutIfNeeded();
  EXPECT_TRUE(nearlyEqual(ring->frame(), Rect(250, 412.5, 35, 35)));
}

TEST_F(LayoutConstraintTest, ChainOfConstraints) {
  auto b = constrained(root);
  auto a = constrained(root);
  // b has no width constraint: its edges at 20 and 300 give 280. a depends on that result, with a
  // width of 0.5 * 280 + 10 = 150. Centred on b at 160, 130 it starts at 85, 110.
  root->addConstraints({
      make(b, A::Left, root, A::Left, 1, 20),
      make(b, A::Right, root, A::Right, 1, -20),
      make(b, A::Top, root, A::Top, 1, 100),
      make(b, A::Height, nullptr, A::NotAnAttribute, 0, 60),
      make(a, A::Width, b, A::Width, 0.5, 10),
      make(a, A::CenterX, b, A::CenterX, 1, 0),
      make(a, A::CenterY, b, A::CenterY, 1, 0),
      make(a, A::Height, nullptr, A::NotAnAttribute, 0, 40),
  });
  root->layoutIfNeeded();
  EXPECT_TRUE(nearlyEqual(b->frame(), Rect(20, 100, 280, 60)));
  EXPECT_TRUE(nearlyEqual(a->frame(), Rect(85, 110, 150, 40)));

  // The root grows: the next layout follows.
  root->setFrame(Rect(0, 0, 420, 480));
  root->layoutIfNeeded();
  // With the root 420 wide, b runs from 20 to 400. a becomes 0.5 * 380 + 10 = 200 wide and,
  // centred at 210, starts at 110. No constraint was touched in between.
  EXPECT_TRUE(nearlyEqual(b->frame(), Rect(20, 100, 380, 60)));
  EXPECT_TRUE(nearlyEqual(a->frame(), Rect(110, 110, 200, 40)));
}

TEST_F(LayoutConstraintTest, DirectFramesStayUntilTheNextLayoutPass) {
  auto window = Window::initWithFrame(Rect(0, 0, 320, 480));
  window->makeKeyAndVisible();
  auto panel = View::initWithFrame(Rect(0, 0, 320, 100));
  window->addSubview(panel);
  auto pane = constrained(panel);
  // Kept in a variable because its constant is changed after it has been installed.
  auto rest = make(pane, A::Left, panel, A::Left, 1, 0);
  panel->addConstraints({rest, make(pane, A::Top, panel, A::Top, 1, 0),
                         make(pane, A::Width, panel, A::Width, 1, 0), make(pane, A::Height, panel, A::Height, 1, 0)});
  // This test never calls layoutIfNeeded; the views are in a visible window, and running the loop
  // until idle lays them out.
  RunLoop::main().runUntilIdle();  // the layout pass of the turn
  EXPECT_EQ(pane->frame(), Rect(0, 0, 320, 100));
  pane->setFrame(Rect(-320, 0, 320, 100));  // slid out by hand
  // Setting the pane's frame does not make the panel solve its constraints again, so the position
  // set by hand survives this turn.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(pane->frame(), Rect(-320, 0, 320, 100));
  // Marking the holder of the constraints is enough to have them solved again, and the frame set
  // by hand is lost. Code that slides a constrained view through its frame has to reckon with
  // this.
  panel->setNeedsLayout();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(pane->frame(), Rect(0, 0, 320, 100));
  // A new constant takes effect on the next pass.
  rest->setConstant(15);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(pane->frame(), Rect(15, 0, 320, 100));
}

TEST_F(LayoutConstraintTest, ConflictIsLoggedAndLeavesFrames) {
  // The conflict shows up as a log message, so the category is enabled and the capture started
  // before the layout that causes it.
  log::setEnabled("ui", true);
  log::Capture capture;
  auto v = constrained(root);
  // The width would have to be 50 and 320 at once. The left constraint could be met alone, giving
  // x = 5, yet x stays 1: nothing from the conflicting set is applied to the view.
  root->addConstraints({make(v, A::Width, nullptr, A::NotAnAttribute, 0, 50),
                        make(v, A::Width, root, A::Width, 1, 0), make(v, A::Left, root, A::Left, 1, 5)});
  root->layoutIfNeeded();
  EXPECT_EQ(v->frame(), Rect(1, 2, 3, 4));
  EXPECT_TRUE(capture.contains("unable to satisfy"));

  // A view that keeps its own frame cannot be moved by a constraint either.
  auto fixed = View::initWithFrame(Rect(0, 0, 10, 10));
  auto other = View::initWithFrame(Rect(0, 0, 10, 10));
  root->addSubview(fixed);
  root->addSubview(other);
  auto box = View::initWithFrame(Rect(0, 0, 100, 100));
  box->addSubview(fixed);
  box->addSubview(other);
  auto boxed = constrained(box);
  // Both fixed and other keep their frames, so a left edge at 0 can't meet a right edge at 10. The
  // width of 20 for boxed is unrelated and could be met, but the failure leaves that view alone
  // too.
  box->addConstraints({make(fixed, A::Left, other, A::Right, 1, 0),
                       make(boxed, A::Width, nullptr, A::NotAnAttribute, 0, 20)});
  box->layoutIfNeeded();
  EXPECT_EQ(boxed->frame(), Rect(1, 2, 3, 4));
  EXPECT_EQ(fixed->frame(), Rect(0, 0, 10, 10));
}

TEST_F(LayoutConstraintTest, WhatIsLeftOpenKeepsItsValue) {
  auto v = constrained(root);
  v->setFrame(Rect(7, 8, 30, 40));
  root->addConstraint(make(v, A::Width, nullptr, A::NotAnAttribute, 0, 90));
  // Not solved: a lower priority and an inequality.
  auto low = make(v, A::Height, nullptr, A::NotAnAttribute, 0, 10);
  low->setPriority(layout_priority::kDefaultHigh);
  root->addConstraint(low);
  root->addConstraint(
      LayoutConstraint::constraintWithItem(v, A::Left, LayoutRelation::GreaterThanOrEqual, root, A::Left, 1, 50));
  // The width alone changes, from 30 to 90. Applying the low-priority height would have turned 40
  // into 10, and the inequality would have moved x from 7 to at least 50.
  root->layoutIfNeeded();
  EXPECT_TRUE(nearlyEqual(v->frame(), Rect(7, 8, 90, 40)));
}

TEST_F(LayoutConstraintTest, ActiveFlagInstallsOnTheCommonAncestor) {
  auto group = View::initWithFrame(Rect(0, 0, 200, 200));
  root->addSubview(group);
  auto a = constrained(group);
  auto b = constrained(group);
  auto c = make(a, A::Left, b, A::Right, 1, 8);
  EXPECT_FALSE(c->isActive());
  // Both views also lie under root, but activation picks the nearest ancestor they share, which is
  // group.
  LayoutConstraint::activateConstraints({c});
  EXPECT_TRUE(c->isActive());
  EXPECT_EQ(c->holder(), group);
  EXPECT_EQ(group->constraints(), std::vector<std::shared_ptr<LayoutConstraint>>{c});
  c->setActive(false);
  EXPECT_TRUE(group->constraints().empty());
  EXPECT_EQ(c->holder(), nullptr);
  // Removing by hand turns it off as well.
  root->addConstraint(c);
  root->removeConstraint(c);
  EXPECT_FALSE(c->isActive());
  // Views in different trees have no common ancestor.
  auto stranger = View::initWithFrame(Rect(0, 0, 1, 1));
  auto lost = make(a, A::Left, stranger, A::Left, 1, 0);
  // With no shared ancestor there is nowhere to install the constraint, and the flag simply stays
  // false, so a caller has to read it back to notice.
  lost->setActive(true);
  EXPECT_FALSE(lost->isActive());
}

TEST_F(LayoutConstraintTest, InvalidPairingsAreRefused) {
  auto v = View::initWithFrame(Rect());
  auto w = View::initWithFrame(Rect());
  struct Case {
    const char* name;
    std::shared_ptr<View> first;
    A firstAttribute;
    std::shared_ptr<View> second;
    A secondAttribute;
    bool valid;
  };
  // Sizes may stand alone or refer to another size, even of the same view. Locations need a second
  // location on the same axis, and left can't be paired with leading although a centre can. The
  // two views are in no tree, so the pairing is judged when the constraint is made, before there
  // is a holder.
  const Case cases[] = {
      {"size to a constant", v, A::Width, nullptr, A::NotAnAttribute, true},
      {"aspect ratio", v, A::Width, v, A::Height, true},
      {"centre to leading", v, A::CenterX, w, A::Leading, true},
      {"location to a constant", v, A::Left, nullptr, A::NotAnAttribute, false},
      {"location to a size", v, A::Left, w, A::Width, false},
      {"across axes", v, A::Top, w, A::Left, false},
      {"left to leading", v, A::Left, w, A::Leading, false},
      {"second item without attribute", v, A::Left, w, A::NotAnAttribute, false},
      {"attribute without second item", v, A::Width, nullptr, A::Height, false},
      {"no first item", nullptr, A::Width, nullptr, A::NotAnAttribute, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = LayoutConstraint::constraintWithItem(c.first, c.firstAttribute, kEqual, c.second, c.secondAttribute, 1, 0);
    // A refused pairing comes back as a null pointer, which callers must check before they use the
    // result.
    EXPECT_EQ(made != nullptr, c.valid);
  }
}

}  // namespace
}  // namespace platform::ui

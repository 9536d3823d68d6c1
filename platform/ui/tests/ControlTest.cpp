/*
 * Drives buttons, labels, small controls and a text field, and checks the events, states and
 * frames that follow. The fixture gives each test its own key window; tests that need touches add
 * a view to it and steer a TouchDriver made for that window, while the layout and label tests call
 * the views directly. Target lambdas write to counters and strings on the test's stack, so those
 * must outlive the touches that fire them. Several tests reuse one window for a row of controls
 * and take each control out before adding the next at the same place.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class ControlTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the inherited one, so the base version has to be called by hand.
    PlatformTest::SetUp();
    window = Window::initWithFrame(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
  }
  std::shared_ptr<Window> window;
};

TEST_F(ControlTest, TouchUpInsideOnlyWhenTheTouchEndsInside) {
  struct Case {
    const char* name;
    std::vector<Point> path;  // down, moves, up at the last
    std::string events;
  };
  // The button covers x 100 to 200 and y 100 to 144, so 150,120 and 150,125 are inside and 150,300
  // is well below it.
  const Case cases[] = {
      {"tap", {{150, 120}}, "down upInside "},
      {"ends outside", {{150, 120}, {150, 300}}, "down dragExit upOutside "},
      {"out and back in", {{150, 120}, {150, 300}, {150, 125}}, "down dragExit dragEnter upInside "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setFrame(Rect(100, 100, 100, 44));
    window->addSubview(button);
    std::string events;
    // Each event appends its own word to one string, so the comparison below checks order and
    // repeats as well as presence.
    button->addTarget(this, [&](Control&) { events += "down "; }, control_event::kTouchDown);
    button->addTarget(this, [&](Control&) { events += "upInside "; }, control_event::kTouchUpInside);
    button->addTarget(this, [&](Control&) { events += "upOutside "; }, control_event::kTouchUpOutside);
    button->addTarget(this, [&](Control&) { events += "dragExit "; }, control_event::kTouchDragExit);
    button->addTarget(this, [&](Control&) { events += "dragEnter "; }, control_event::kTouchDragEnter);
    standin::TouchDriver driver(window);
    auto id = driver.touchDown(c.path.front());
    EXPECT_TRUE(button->isHighlighted());
    // Starts at 1 because the touch down used the first point; for the plain tap the loop does
    // nothing. The touch then goes up wherever the last move left it.
    for (size_t i = 1; i < c.path.size(); ++i) driver.touchMove(id, c.path[i]);
    driver.touchUp(id);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(button->isHighlighted());
    // The next case puts its button at the same place, and this one's lambdas refer to a string
    // that ends with the loop pass.
    button->removeFromSuperview();
  }
}

TEST_F(ControlTest, DisabledControlsAndRemovedTargetsGetNothing) {
  auto button = Button::buttonWithType(ButtonType::System);
  button->setFrame(Rect(0, 0, 100, 44));
  window->addSubview(button);
  int taps = 0;
  int other = 0;
  button->addTarget(this, [&](Control&) { ++taps; }, control_event::kTouchUpInside);
  // The address of the counter serves as the target's identity. It differs from this, so
  // removeTarget can take one action away and leave the other.
  button->addTarget(&other, [&](Control&) { ++other; }, control_event::kTouchUpInside);
  standin::TouchDriver driver(window);
  button->setEnabled(false);
  driver.tap(Point{50, 20});
  EXPECT_EQ(taps, 0);
  button->setEnabled(true);
  button->removeTarget(&other, control_event::kTouchUpInside);
  driver.tap(Point{50, 20});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(button->actionCount(control_event::kTouchUpInside), 1u);
}

TEST_F(ControlTest, ButtonKeepsItsTapFromAnAncestorsTapRecogniser) {
  auto container = View::initWithFrame(Rect(0, 0, 320, 480));
  window->addSubview(container);
  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(Rect(10, 10, 100, 44));
  container->addSubview(button);
  int buttonTaps = 0, backgroundTaps = 0;
  button->addTarget(this, [&](Control&) { ++buttonTaps; }, control_event::kTouchUpInside);
  // The first tap, at 50,30, lies in the button (10 to 110 by 10 to 54) and must not reach the
  // container's recogniser. The second hits only the container, so each counter ends at 1.
  container->addGestureRecognizer(TapGestureRecognizer::initWithTarget(this, [&](GestureRecognizer&) { ++backgroundTaps; }));
  standin::TouchDriver driver(window);
  driver.tap(Point{50, 30});
  driver.tap(Point{200, 300});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(backgroundTaps, 1);
}

TEST_F(ControlTest, ButtonStatesAndContentLayout) {
  auto button = Button::buttonWithType(ButtonType::Custom);
  button->setFrame(Rect(0, 0, 200, 40));
  button->setTitle("确定", control_state::kNormal);  // 2 wide units at 15 points: 30 wide, 18 high
  button->setTitle("按下", control_state::kHighlighted);
  button->setTitleColor(Color::red(), control_state::kNormal);
  EXPECT_EQ(button->currentTitle(), "确定");
  button->setHighlighted(true);
  EXPECT_EQ(button->titleLabel()->text(), "按下");
  EXPECT_EQ(button->currentTitleColor(), Color::red());  // falls back to the normal state
  button->setHighlighted(false);
  button->layoutIfNeeded();
  // Centred in 200 by 40: x is (200 - 30) / 2 = 85 and y is (40 - 18) / 2 = 11.
  EXPECT_EQ(button->titleLabel()->frame(), Rect(85, 11, 30, 18));
  // The content inset used to put a title at the left with its own width.
  button->setContentEdgeInsets(EdgeInsets{0, 0, 0, 170});
  // A right inset of 170 leaves 200 - 170 = 30 points, exactly the title's width, so centring it
  // gives x = 0.
  button->layoutIfNeeded();
  EXPECT_EQ(button->titleLabel()->frame().x(), 0);
  // An image with 6-point insets on every side of a 30-point button.
  auto close = Button::buttonWithType(ButtonType::Custom);
  close->setFrame(Rect(0, 0, 30, 30));
  close->setImageEdgeInsets(EdgeInsets{6, 6, 6, 6});
  close->setImage(Image::create({40, 40}), control_state::kNormal);
  close->layoutIfNeeded();
  // 30 - 6 - 6 = 18, so the 40-point image is scaled down to the inset area and does not keep its
  // own size.
  EXPECT_EQ(close->imageView()->frame(), Rect(6, 6, 18, 18));
}

// A button whose title goes where it says.
class PlacedButton : public Button {
 public:
  PlacedButton() : Button(ButtonType::Custom) {}
  // A strip 10 points high along the bottom, whatever the title measures: for a 60 by 60 button it
  // starts at y = 50.
  Rect titleRectForContentRect(const Rect& r) const override { return Rect(r.x(), r.maxY() - 10, r.width(), 10); }
};

TEST_F(ControlTest, TitleRectCanBeOverridden) {
  auto b = std::make_shared<PlacedButton>();
  b->setFrame(Rect(0, 0, 60, 60));
  b->setTitle("A", control_state::kNormal);
  b->layoutIfNeeded();
  EXPECT_EQ(b->titleLabel()->frame(), Rect(0, 50, 60, 10));
}

TEST_F(ControlTest, LabelMeasuresWithFixedMetrics) {
  auto label = Label::create();
  label->setFont(Font::systemFontOfSize(10));
  label->setText("ab中文");  // 2 x 5 + 2 x 10
  // An empty size sets no limit. The height is 1.2 times the font size, here 12.
  EXPECT_EQ(label->sizeThatFits({}), (Size{30, 12}));
  label->setFrame(Rect(0, 0, 20, 12));
  auto shown = label->displayedText();
  ASSERT_EQ(shown.layout.lines.size(), 1u);
  EXPECT_TRUE(shown.layout.lines[0].truncated);
  EXPECT_EQ(shown.layout.lines[0].text, "ab\u2026");  // 10 + the ellipsis 10
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.5);
  shown = label->displayedText();
  // The text needs 30 points and has 20, so it shrinks to two thirds. That is above the minimum of
  // 0.5, so nothing has to be cut off.
  EXPECT_NEAR(shown.fontScale, 20.0 / 30.0, 1e-9);
  EXPECT_FALSE(shown.layout.truncated);
  // Several lines wrap at words.
  auto multi = Label::create();
  multi->setFont(Font::systemFontOfSize(10));
  multi->setNumberOfLines(0);
  multi->setText("aaaa bbbb cccc");
  // "aaaa bbbb" is 9 x 5 = 45 wide and fits in 50; with " cccc" it would need 70. That makes two
  // lines of 12, and the width reported is that of the longest line, not the limit.
  EXPECT_EQ(multi->sizeThatFits({50, 0}), (Size{45, 24}));
  // Attributed text: a bigger font on one range.
  AttributedString text("abcdef");
  // The numbers are a start and a length: "cdef" gets the big font. The width is 2 x 5 + 4 x 10 =
  // 50, and the tallest font sets the height, 1.2 x 20 = 24.
  text.addFont(Font::systemFontOfSize(20), 2, 4);
  EXPECT_EQ(sizeOfAttributedString(text, {}, Font::systemFontOfSize(10)), (Size{50, 24}));
  // The measurer can be replaced.
  setTextMeasurer([](const TextLayoutRequest&) {
    TextLayout l;
    l.size = {7, 7};
    return l;
  });
  EXPECT_EQ(sizeWithFont("anything", Font::systemFontOfSize(30)), (Size{7, 7}));
}

TEST_F(ControlTest, SmallControlsSendValueChanged) {
  standin::TouchDriver driver(window);
  int changes = 0;
  // The frame has no size, yet the tap at 20,15 lands, because a switch brings its own size.
  auto sw = Switch::initWithFrame(Rect(0, 0, 0, 0));
  window->addSubview(sw);
  sw->addTarget(this, [&](Control&) { ++changes; }, control_event::kValueChanged);
  driver.tap(Point{20, 15});
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(changes, 1);
  sw->removeFromSuperview();

  auto seg = SegmentedControl::initWithItems({std::string("一"), std::string("二"), std::string("三")});
  seg->setFrame(Rect(0, 0, 300, 29));
  window->addSubview(seg);
  seg->addTarget(this, [&](Control&) { ++changes; }, control_event::kValueChanged);
  // Three segments share 300 points, 100 each, so x = 250 falls in the third, index 2.
  driver.tap(Point{250, 10});
  EXPECT_EQ(seg->selectedSegmentIndex(), 2);
  driver.tap(Point{250, 10});  // the same segment again
  // One change from the switch and one from the first segment tap; choosing the selected segment
  // again sends nothing.
  EXPECT_EQ(changes, 2);
  seg->removeFromSuperview();

  auto page = PageControl::initWithFrame(Rect(0, 0, 100, 37));
  page->setNumberOfPages(3);
  window->addSubview(page);
  // A tap on the right half moves one page on, from 0 to 1. It does not jump to the dot nearest
  // the finger.
  driver.tap(Point{80, 10});
  EXPECT_EQ(page->currentPage(), 1);
  page->removeFromSuperview();

  auto slider = Slider::initWithFrame(Rect(0, 0, 231, 31));
  slider->setMaximumValue(100);
  window->addSubview(slider);
  // The drag starts at 15.5, half of 31, where the thumb's centre is at value 0. The thumb can
  // travel 231 - 31 = 200 points, so 100 points give half of the maximum.
  driver.drag(Point{15.5, 15}, Point{115.5, 15}, 0.2, 4);
  EXPECT_NEAR(slider->value(), 50, 1e-9);
}

// Answers both questions itself: it turns down the text "x" only, and refuses each return while
// counting how often it was asked.
class Refusing : public TextFieldDelegate {
 public:
  std::optional<bool> shouldChangeCharactersInRange(TextField&, TextRange, const std::string& s) override {
    return s != "x";
  }
  std::optional<bool> textFieldShouldReturn(TextField&) override {
    ++returns;
    return false;
  }
  int returns = 0;
};

TEST_F(ControlTest, TextFieldAsksItsDelegate) {
  auto field = TextField::initWithFrame(Rect(0, 0, 200, 30));
  window->addSubview(field);
  auto delegate = std::make_shared<Refusing>();
  field->setDelegate(delegate);
  int edits = 0;
  field->addTarget(this, [&](Control&) { ++edits; }, control_event::kEditingChanged);
  EXPECT_FALSE(field->insertText("a"));  // not editing yet
  standin::TouchDriver driver(window);
  driver.tap(Point{10, 10});
  ASSERT_TRUE(field->isEditing());
  EXPECT_TRUE(field->isFirstResponder());
  field->insertText("中");
  EXPECT_FALSE(field->insertText("x"));
  field->insertText("b");
  field->deleteBackward();
  EXPECT_EQ(field->text(), "中");
  // The two accepted insertions and the deletion count; the refused "x" and the "a" typed before
  // editing do not.
  EXPECT_EQ(edits, 3);
  field->setSecureTextEntry(true);
  // One bullet for one character, though that character takes three bytes in UTF-8.
  EXPECT_EQ(field->displayedText(), "\u2022");
  field->returnKey();
  EXPECT_EQ(delegate->returns, 1);
  window->endEditing(true);
  EXPECT_FALSE(field->isEditing());
}

}  // namespace
}  // namespace platform::ui

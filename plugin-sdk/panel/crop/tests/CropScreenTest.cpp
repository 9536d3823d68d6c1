// The crop screen: the frame by the wanted size, the shade, the photo's fit,
// zoom limits and insets, quarter turns, the cut and its buttons.
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/user/TouchDriver.h"
#include "plugin-sdk/core/neighbours/VmrCropViewControllerDelegate.h"
#include "plugin-sdk/panel/crop/VmrCropRectView.h"
#include "plugin-sdk/panel/crop/VmrCropView.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/panel/crop/tests/CropPhotos.h"
#include "testing/support/PlatformTest.h"

using crop_testing::quarteredPhoto;
using platform::ui::Image;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// Writes the callbacks into one list in the order they arrive, so a test can check both which ones
// came and their sequence. The last image handed over stays in cut, and a later cancel does not
// clear it.
class Recorder : public VmrCropViewControllerDelegate {
 public:
  void cropViewControllerBackToImagePicker(platform::ui::ViewController&) override { calls.push_back("back"); }
  void cropViewControllerDidCancel(platform::ui::ViewController&) override { calls.push_back("cancel"); }
  void cropViewController(platform::ui::ViewController&, const std::shared_ptr<Image>& image) override {
    calls.push_back("cut");
    cut = image;
  }
  std::vector<std::string> calls;
  std::shared_ptr<Image> cut;
};

class CropScreenTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::ui::render::installGraphics();
  }
  // A crop view of `area` showing `photo` under a frame for `wanted`, laid out.
  static std::shared_ptr<VmrCropView> cropView(Size area, std::shared_ptr<Image> photo, Size wanted) {
    auto view = VmrCropView::initWithFrame(Rect{{0, 0}, area});
    view->setImage(std::move(photo));
    view->setImageCropSize(wanted);
    // Forces the layout at once, because the tests read frames, insets and zoom limits straight
    // after this helper returns.
    view->layoutIfNeeded();
    return view;
  }
  // The tolerance is needed because expected values such as 213.33 and 177.33 are thirds rounded
  // to two decimals.
  static bool near(const Rect& a, const Rect& b) { return platform::ui::nearlyEqual(a, b, 0.01); }
};

// In an area 320 points wide the longer side of the frame is 300 and the other follows the wanted
// ratio: 120 x 90 gives 300 x 300 * 90 / 120 = 225. A zero or negative side has no usable ratio,
// and the frame is then a 300-point square.
TEST_F(CropScreenTest, TheFrameHasTheWantedProportions) {
  struct Case {
    Size wanted;
    Size frame;
  } cases[] = {
      {{600, 400}, {300, 200}}, {{400, 600}, {200, 300}}, {{500, 500}, {300, 300}},
      {{120, 90}, {300, 225}},  {{0, 100}, {300, 300}},   {{-4, 100}, {300, 300}},
  };
  for (const auto& c : cases) {
    auto view = cropView({320, 568}, quarteredPhoto(60, 40, Image::Orientation::Up), c.wanted);
    const Rect frame = view->cropRectView()->frame();
    EXPECT_EQ(frame.size, c.frame) << c.wanted.width << " x " << c.wanted.height;
    EXPECT_EQ(frame.center(), platform::ui::Point(160, 284)) << "centred";
    // The shade: left, right, above and below the frame, nothing inside it.
    const std::vector<Rect> shade = {
        {0, 0, frame.minX(), 568},
        {frame.maxX(), 0, 320 - frame.maxX(), 568},
        {0, 0, 320, frame.minY()},
        {0, frame.maxY(), 320, 568 - frame.maxY()},
    };
    // For 600 x 400 the frame spans x 10 to 310 and y 184 to 384. The side bands are then 10 wide
    // and 568 high, and the bands above and below are 320 wide and 184 high. The bands overlap in
    // the corners, and both their order and their exact values are compared.
    EXPECT_EQ(view->shadeRects(), shade);
    EXPECT_TRUE(view->overlayView()->layer().mask());
  }
  auto none = VmrCropView::initWithFrame(Rect{0, 0, 320, 568});
  none->setImageCropSize({600, 400});
  none->layoutIfNeeded();
  EXPECT_EQ(none->cropRectView()->frame(), Rect()) << "no frame without a photo";
}

TEST_F(CropScreenTest, ThePhotoIsFittedWithItsZoomLimits) {
  struct Case {
    const char* name;
    Size photo;
    Size wanted;
    Rect fit;
    double minimumZoom;
    platform::ui::EdgeInsets insets;
  } cases[] = {
      {"wide photo, square frame", {3000, 2000}, {1, 1}, {0, 177.33, 320, 213.33}, 1, {0, 10, 0, 10}},
      {"square photo, wide frame", {1000, 1000}, {3, 2}, {0, 124, 320, 320}, 0.9375, {60, 10, 60, 10}},
      {"tall photo", {400, 1000}, {1, 1}, {46.4, 0, 227.2, 568}, 1.3204, {134, -36.4, 134, -36.4}},
  };
  for (const auto& c : cases) {
    auto view = cropView({320, 568}, Image::create(c.photo), c.wanted);
    auto scroll = view->scrollView();
    EXPECT_TRUE(near(scroll->frame(), c.fit)) << c.name << " " << platform::ui::toString(scroll->frame());
    EXPECT_TRUE(platform::ui::nearlyEqual(scroll->contentSize(), c.fit.size, 0.01)) << c.name;
    // The minimum never exceeds 1, so a photo that does not cover the frame when fitted still
    // starts at zoom 1. The tall photo would need 300 / 227.2 = 1.3204, and 1 is expected instead.
    EXPECT_NEAR(scroll->minimumZoomScale(), c.minimumZoom < 1 ? c.minimumZoom : 1, 1e-3) << c.name;
    EXPECT_EQ(scroll->maximumZoomScale(), 10);
    const auto insets = scroll->contentInset();
    // The inset is the frame's edge less the photo's edge: 184 - 124 = 60 for the square photo.
    // The tall photo is narrower than the frame, so its left inset is negative, 10 - 46.4 = -36.4.
    // In the wide row the top inset is 0, although the photo there is lower than the frame.
    EXPECT_NEAR(insets.top, c.insets.top, 0.01) << c.name;
    EXPECT_NEAR(insets.left, c.insets.left, 0.01) << c.name;
    EXPECT_EQ(insets.bottom, insets.top);
    EXPECT_EQ(insets.right, insets.left);
    EXPECT_EQ(view->zoomingView()->superview(), scroll);
    EXPECT_EQ(view->imageView()->contentMode(), platform::ui::ContentMode::ScaleAspectFit);
  }
}

TEST_F(CropScreenTest, QuarterTurns) {
  auto view = cropView({320, 568}, quarteredPhoto(600, 400, Image::Orientation::Up), {1, 1});
  const Image::Orientation cycle[] = {Image::Orientation::Right, Image::Orientation::Down, Image::Orientation::Left,
                                      Image::Orientation::Up};
  for (auto expected : cycle) {
    // Zoom and offset are moved off their defaults before every turn; otherwise the checks for 1
    // and (0, 0) below would pass even if rotateImage reset nothing.
    view->scrollView()->setZoomScale(2);
    view->scrollView()->setContentOffset({30, 20});
    view->rotateImage();
    view->layoutIfNeeded();
    EXPECT_EQ(view->image()->imageOrientation(), expected);
    EXPECT_EQ(view->scrollView()->zoomScale(), 1);
    EXPECT_EQ(view->scrollView()->contentOffset(), platform::ui::Point(0, 0));
    // A quarter turn to either side exchanges width and height, while Up and Down keep 600 x 400.
    // The four turns end at Up again, so the cycle closes.
    const bool swapped = expected == Image::Orientation::Right || expected == Image::Orientation::Left;
    EXPECT_EQ(view->image()->size(), swapped ? Size(400, 600) : Size(600, 400));
  }
  // A mirrored photo is not turned: its orientation stays UpMirrored, yet the zoom of 3 still goes
  // back to 1.
  auto mirrored = cropView({320, 568}, quarteredPhoto(600, 400, Image::Orientation::UpMirrored), {1, 1});
  mirrored->scrollView()->setZoomScale(3);
  mirrored->rotateImage();
  EXPECT_EQ(mirrored->image()->imageOrientation(), Image::Orientation::UpMirrored) << "only a reset";
  EXPECT_EQ(mirrored->scrollView()->zoomScale(), 1);
}

TEST_F(CropScreenTest, TheCutIsWhatLiesUnderTheFrame) {
  // 1500 x 1000 fitted to 320 wide: 4.6875 pixels a point; the 300-point
  // square frame covers 1406.25 pixels across and more than the photo's
  // height, which bounds the cut.
  auto view = cropView({320, 568}, quarteredPhoto(1500, 1000, Image::Orientation::Up), {1, 1});
  auto cut = view->croppedImage();
  ASSERT_TRUE(cut);
  // The fraction of 1406.25 is dropped, as an image has whole pixels.
  EXPECT_EQ(cut->pixelWidth(), 1406);
  EXPECT_EQ(cut->pixelHeight(), 1000) << "only the part on the photo";
  EXPECT_EQ(cut->imageOrientation(), Image::Orientation::Up);
  EXPECT_EQ(cut->scale(), 1);

  // At zoom 2, the frame over the middle of the photo.
  view->scrollView()->setZoomScale(2);
  // At zoom 2 the content is 640 x 426.67, so half of what exceeds the 320 x 213.33 scroll view is
  // (160, 106.67), which centres the photo. Both content sides now exceed the 300-point frame,
  // which makes the cut square: 300 * 4.6875 / 2 = 703.1 pixels.
  view->scrollView()->setContentOffset({160, 106.67});
  cut = view->croppedImage();
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->pixelWidth(), 703, 1) << "twice the zoom, half the pixels";
  EXPECT_NEAR(cut->pixelHeight(), 703, 1);

  view->scrollView()->setZoomScale(1);
  // At zoom 1 the content is only 320 wide, so an offset of 2000 moves the photo wholly out from
  // under the frame. The result is then null, not an empty image.
  view->scrollView()->setContentOffset({2000, 0});
  EXPECT_FALSE(view->croppedImage()) << "nothing of the photo under the frame";
}

TEST_F(CropScreenTest, ADragOnTheFramePansThePhoto) {
  auto window = platform::ui::Window::initWithFrame(Rect{0, 0, 320, 568});
  auto view = cropView({320, 568}, quarteredPhoto(1500, 1000, Image::Orientation::Up), {3, 2});
  window->addSubview(view);
  window->makeKeyAndVisible();
  // Zooming in first gives the photo room to move in both directions.
  view->scrollView()->setZoomScale(2);
  const auto before = view->scrollView()->contentOffset();
  const platform::ui::Point start = view->cropRectView()->frame().center();
  // The touch starts in the middle of the crop frame, which lies over the photo. The view hit must
  // be the scroll view or something inside it, or the drag could not pan.
  auto hit = window->hitTest(start, nullptr);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->isDescendantOfView(view->scrollView().get())) << "the frame takes no touch";
  standin::TouchDriver(window).drag(start, {start.x - 60, start.y - 40}, 0.3);
  // Runs the loop well past the 0.3 s drag before the offset is read. Only a change of offset is
  // checked, not its direction or distance.
  platform::RunLoop::main().advance(2);
  EXPECT_NE(view->scrollView()->contentOffset(), before);
}

TEST_F(CropScreenTest, TheScreenAndItsButtons) {
  struct Case {
    double screenWidth;
    // The button's x is the screen width less 77: 320 gives 243 and 375 gives 298. The widest case
    // gives 337, which is 414 - 77, so the button stops following the edge on wide screens.
    double confirmX;
  } cases[] = {{320, 243}, {375, 298}, {1024, 337}};
  for (const auto& c : cases) {
    useScreen(c.screenWidth, 568);
    // A new recorder and screen for each width keep the expected list of calls free of those from
    // the round before.
    auto recorder = std::make_shared<Recorder>();
    auto screen = VmrCropViewController::create();
    screen->setDelegate(recorder);
    screen->setImage(quarteredPhoto(600, 400, Image::Orientation::Up));
    screen->setImageCropSize({4, 3});
    screen->view()->setFrame(Rect{0, 0, c.screenWidth, 568});
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(screen->view()->backgroundColor(), platform::ui::Color::colorWithWhite(0.2));
    EXPECT_EQ(screen->backButton()->frame(), Rect(5, 23, 44, 44));
    EXPECT_EQ(screen->rotateButton()->frame(), Rect(33, 12, 44, 46));
    EXPECT_EQ(screen->confirmButton()->frame(), Rect(c.confirmX, 12, 44, 45)) << c.screenWidth;
    EXPECT_EQ(screen->confirmButton()->titleForState(platform::ui::control_state::kNormal), "确定");
    EXPECT_EQ(screen->toolView()->frame().size.height, 70);

    screen->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    screen->closeButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    // Turning is handled inside the screen and reaches no delegate method, which is why the list
    // below has three entries for four taps.
    screen->rotateButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    EXPECT_EQ(screen->cropView()->image()->imageOrientation(), Image::Orientation::Right);
    screen->confirmButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"back", "cancel", "cut"}));
    ASSERT_TRUE(recorder->cut);
    // The cut is in whole pixels, so its ratio can only come close to 4:3.
    EXPECT_NEAR(recorder->cut->size().width / recorder->cut->size().height, 4.0 / 3, 0.01);

    // Nothing of the photo under the frame ends as giving up.
    screen->cropView()->scrollView()->setContentOffset({5000, 0});
    screen->confirmButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    // The last entry was "cut" until now, so finding "cancel" proves that this second tap on
    // confirm added a call of its own.
    EXPECT_EQ(recorder->calls.back(), "cancel");
  }
}

}  // namespace

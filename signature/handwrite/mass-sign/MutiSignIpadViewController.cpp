/*
 * Builds one drawing cell per commitment character, pages the grid of cells and hands the finished
 * drawings to the shared storeResult. initWithCommitment must run before viewDidLoad, which builds
 * the views around the cells it made. The grid slides behind a fixed button bar, and its y is the
 * negative of the strip's content offset: the arrows go through page, which sets both, and
 * scrolling goes through scrollViewDidScroll. A successful confirm and a cancel both end in
 * cancel, which empties the cells and posts the closing notice.
 */
#include "signature/handwrite/mass-sign/MutiSignIpadViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"

namespace ui = platform::ui;

namespace {
int statusBar() { return static_cast<int>(ui::Application::shared().statusBarOrientation()); }
}  // namespace

MutiSignIpadViewController::~MutiSignIpadViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Integer division counts whole cells and the remainders are kept. For 768 by 1024 and 40
// characters: 3 columns with 78 over, 4 rows with 104 over, and 40 / 12 + 1 = 4 pages. A screen
// too small for one cell counts as one page instead of dividing by zero.
MutiSignIpadViewController::Geometry MutiSignIpadViewController::geometryFor(double width, double height, std::size_t n) {
  Geometry g;
  const int sw = static_cast<int>(width), sh = static_cast<int>(height);
  g.C = sw / static_cast<int>(kCell);
  g.RW = sw % static_cast<int>(kCell);
  g.R = sh / static_cast<int>(kCell);
  g.RH = sh % static_cast<int>(kCell);
  g.pages = (g.R * g.C > 0 ? static_cast<int>(n) / (g.R * g.C) : 0) + 1;
  return g;
}

// The cells take colour, stroke width, echo store and echo flag at this moment, so the setters
// have to be called first. Clearing myArray_ keeps it one to one with characters_ when another
// commitment is given.
void MutiSignIpadViewController::initWithCommitment(const std::optional<std::string>& commitment) {
  useCommitment(commitment);
  myArray_.clear();
  for (std::size_t i = 0; i < characters_.size(); ++i) {
    auto cell = CheckTableViewController::initIndex(static_cast<int>(i), color_.value_or(ui::Color::black()), strockWidth_, saveMyImage_);
    cell->setIsEcho(isEcho_);
    myArray_.push_back(cell);
  }
}

void MutiSignIpadViewController::viewDidLoad() {
  myOrientation_ = statusBar();
  const ui::Rect r = DeviceInfo().getXssScreenOri(0, myOrientation_);
  myWidth_ = static_cast<int>(r.width());
  myHeight_ = static_cast<int>(r.height());
  view()->setFrame(ui::Rect(0, view()->frame().y(), myWidth_, myHeight_));
  backviewbackground_ = ui::ImageView::initWithFrame({});
  if (auto picture = sign_bundle::picture("mutiBK_down.png")) backviewbackground_->setImage(ui::render::imageFor(*picture));
  view()->addSubview(backviewbackground_);
  mutiView_ = ui::View::initWithFrame({});
  view()->addSubview(mutiView_);
  mainView_ = ui::ScrollView::initWithFrame({});
  mainView_->setShowsVerticalScrollIndicator(true);
  mainView_->setShowsHorizontalScrollIndicator(true);
  mainView_->setDelegate(std::static_pointer_cast<MutiSignIpadViewController>(shared_from_this()));
  mainView_->setDirectionalLockEnabled(true);
  mainView_->setPagingEnabled(false);
  mainView_->setAlwaysBounceVertical(true);
  mainView_->setBounces(false);
  view()->addSubview(mainView_);
  for (std::size_t i = 0; i < myArray_.size(); ++i) {
    myArray_[i]->setIndex(static_cast<int>(i), characters_[i]);
    mutiView_->addSubview(myArray_[i]->view());
  }
  // Added after the grid and opaque, so it hides the top of the next page's cells, which lie
  // directly below the page's last row.
  barView_ = ui::View::initWithFrame({});
  barView_->setBackgroundColor(ui::Color::rgb255(218, 221, 226));
  barView_->setOpaque(true);
  lineView_ = ui::View::initWithFrame({});
  lineView_->setBackgroundColor(ui::Color::gray());
  barView_->addSubview(lineView_);
  view()->addSubview(barView_);
  std::weak_ptr<MutiSignIpadViewController> weak = std::static_pointer_cast<MutiSignIpadViewController>(shared_from_this());
  auto button = [&](std::shared_ptr<ui::View> parent, const char* normal, const char* pressed, bool background,
                    void (MutiSignIpadViewController::*action)()) {
    std::shared_ptr<ui::Button> b;
    if (background) {
      b = ui::Button::buttonWithType(ui::ButtonType::Custom);
      b->setBackgroundImage(sign_bundle::image(normal), ui::control_state::kNormal);
      b->setBackgroundImage(sign_bundle::image(pressed), ui::control_state::kHighlighted);
      b->layer().setCornerRadius(5);
    } else {
      b = sign_bundle::imageButton(normal, pressed);
    }
    b->addTarget(this, [weak, action](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*action)();
    }, ui::control_event::kTouchUpInside);
    parent->addSubview(b);
    return b;
  };
  saveImage_ = button(barView_, "ok_red.png", "ok_red_pressed.png", true, &MutiSignIpadViewController::saveMutiImage);
  cancelImage_ = button(barView_, "cancel_red.png", "cancel_red_pressed.png", true, &MutiSignIpadViewController::cancelMutiImage);
  pageUp_ = button(view(), "lans1.png", "lans2.png", false, &MutiSignIpadViewController::prevDone);
  pageDown_ = button(view(), "lanx1.png", "lanx2.png", false, &MutiSignIpadViewController::nextDone);
  const ui::Rect b = ui::Screen::mainScreen().bounds();
  layOut(b.width(), b.height());
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->notifyChange(n);
      },
      weak);
}

void MutiSignIpadViewController::layOut(double SW, double SH) {
  const Geometry g = geometryFor(SW, SH, characters_.size());
  const double gridW = kCell * g.C, gridH = kCell * g.R * g.pages;
  backviewbackground_->setFrame(ui::Rect(0, 0, SW, SH));
  mutiView_->setFrame(ui::Rect(0, 0, gridW, gridH));
  mainView_->setFrame(ui::Rect(gridW, 0, gridW, SH));
  mainView_->setContentSize({SW - gridW, gridH});
  barView_->setFrame(ui::Rect(0, kCell * g.R, gridW, g.RH));
  lineView_->setFrame(ui::Rect(0, 0, gridW, 1));
  // Two buttons of 144 leave three equal gaps: for a grid 690 wide, (690 - 288) / 3 = 134, which
  // puts them at 134 and 412.
  const double gap = (gridW - 288) / 3;
  saveImage_->setFrame(ui::Rect(gap, g.RH / 2 - 18, 144, 36));
  cancelImage_->setFrame(ui::Rect(2 * gap + 144, g.RH / 2 - 18, 144, 36));
  pageUp_->setFrame(ui::Rect(0.932 * SW, 0.25 * SH, 0.04 * SW, 0.04 * SW));
  pageDown_->setFrame(ui::Rect(0.932 * SW, 0.7 * SH, 0.04 * SW, 0.04 * SW));
}

// Cuts the target back to a cell edge before moving the grid. fmod keeps the target's sign, so the
// cut goes towards 0: -1000 leaves -80 and becomes -920. The strip gets the opposite offset, which
// scrollViewDidScroll would turn back into the same y.
void MutiSignIpadViewController::page(double target) {
  const double r = std::fmod(std::trunc(target), kCell);
  if (r != 0) target -= r;
  const ui::Rect f = mutiView_->frame();
  auto grid = mutiView_;
  ui::ViewAnimation::animateWithDuration(kPagingSeconds, [grid, f, target] { grid->setFrame(ui::Rect(f.x(), target, f.width(), f.height())); });
  mainView_->setContentOffset({0, -target});
}

// y runs from 0 down to P - h, where the last page shows. With P = 920 and h = 2760 the stops are
// 0, -920 and -1840; from -1150, reached by scrolling, max holds the move at -1840 instead of
// -2070. prevDone mirrors this with min and 0.
void MutiSignIpadViewController::nextDone() {
  const ui::Rect f = mutiView_->frame();
  const double P = pageHeight(), y = f.y(), h = f.height();
  if (h <= P || !(y > P - h)) return;
  page(std::max(y - P, P - h));
}

void MutiSignIpadViewController::prevDone() {
  const ui::Rect f = mutiView_->frame();
  const double P = pageHeight(), y = f.y(), h = f.height();
  if (h <= P || !(y < h) || y == 0) return;
  page(std::min(y + P, 0.0));
}

// Unlike page, this does no rounding: the grid may rest between cells until an arrow aligns it.
// Negative offsets are ignored.
void MutiSignIpadViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double y = scrollView.contentOffset().y;
  if (y < 0 || !mutiView_) return;
  const ui::Rect f = mutiView_->frame();
  mutiView_->setFrame(ui::Rect(f.x(), -y, f.width(), f.height()));
}

// All drawings are collected first, so an empty cell ends the method before the echo store is
// touched. The screen stays open after that alert and when storeResult fails.
void MutiSignIpadViewController::saveMutiImage() {
  std::vector<std::shared_ptr<ui::Image>> images;
  for (std::size_t i = 0; i < myArray_.size(); ++i) {
    auto image = myArray_[i]->getImage();
    if (!image) {
      sign_bundle::alert(" " + characters_[i] + " 字没有手写！", "OK");
      return;
    }
    images.push_back(image);
  }
  if (saveMyImage_) {
    saveMyImage_->clearxxImage();
    saveMyImage_->clearRander();
    for (std::size_t i = 0; i < myArray_.size(); ++i) {
      saveMyImage_->savexxImage(images[i], std::to_string(i));
      saveMyImage_->saveRander(myArray_[i]->getRenderRect(), std::to_string(i));
    }
  }
  if (!storeResult(images)) return;
  cancel();
}

void MutiSignIpadViewController::cancel() {
  if (closed_) return;
  closed_ = true;
  // Removing the view and posting the notice may release the last owner; this reference keeps the
  // object alive to the end.
  auto keep = shared_from_this();
  view()->removeFromSuperview();
  while (!myArray_.empty()) {
    if (myArray_.back()->isViewLoaded()) myArray_.back()->view()->removeFromSuperview();
    myArray_.pop_back();
  }
  noticeRemove();
}

void MutiSignIpadViewController::noticeRemove() {
  sign_notice::post("removeView", platform::Json{{"viewType", "ViewMuti"}}, nullptr, this);
}

// The orientation is read first because pageHeight depends on it. When two layouts run, the second
// replaces the frames of the first, with the sides swapped. layOut puts the grid back at y = 0, so
// the strip's offset is reset to match.
void MutiSignIpadViewController::notifyChange(const platform::Notification&) {
  myOrientation_ = statusBar();
  const ui::Rect b = ui::Screen::mainScreen().bounds();
  layOut(b.width(), b.height());
  if (DeviceInfo::compareNumerically(DeviceInfo().getIosVersion(), "9") >= 0) layOut(b.height(), b.width());
  mainView_->setContentOffset({0, 0});
  for (auto& cell : myArray_) cell->setFrame2();
}

/*
 * Keeps one popup and prepares it afresh for each showing. The caller takes it from
 * sharedManager(), gives it a frame and a record and adds it to a window; didMoveToWindow() then
 * runs the rise, and a tap runs close(). Card and close image stay at fixed places and are moved
 * only by their transforms, so identity means the resting place. Touches are turned on at the end
 * of the rise and off again by close().
 */
#include "share-module/recommend/popup/JQtwoDimenCodeView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Screen.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/overlay/JQScreenEffects.h"

using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

Color grey(double value) { return Color::colorWithRed(value / 255, value / 255, value / 255, 1); }
// 247 points at a screen width of 320, in proportion elsewhere: about 289.5 at 375.
double cardWidth() { return 247 * platform::ui::Screen::mainScreen().bounds().size.width / 320; }

void moveCard(const std::shared_ptr<platform::ui::View>& card, const std::shared_ptr<platform::ui::View>& close,
              double cardY, double closeY) {
  // Each call replaces the transform instead of adding to it, so the distances count from the
  // resting place; negative is up.
  card->setTransform(AffineTransform::makeTranslation(0, cardY));
  close->setTransform(AffineTransform::makeTranslation(0, closeY));
}

}  // namespace

std::shared_ptr<JQtwoDimenCodeView> JQtwoDimenCodeView::sharedManager() {
  static platform::ProcessInstance<JQtwoDimenCodeView> instance;
  bool made = false;
  auto view = instance.get([] { return std::make_shared<JQtwoDimenCodeView>(); }, &made);
  // Built once, after make_shared, because build() needs weak_from_this().
  if (made) view->build();
  // Takes the popup off in case it is still showing, which has to happen before the screen's
  // picture is taken below. It also makes the next addSubview() a real move into the window, which
  // starts the rise.
  view->removeFromSuperview();
  view->backView_->setTransform(AffineTransform::identity());
  view->cancelButton_->setTransform(AffineTransform::identity());
  view->blurredView_->setImage(JQScreenEffects::blurredScreen(0.11, 0.99));
  return view;
}

void JQtwoDimenCodeView::build() {
  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height, cw = cardWidth();
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  // Held weakly because the recognizers that keep this closure belong to views this one owns; a
  // strong pointer would form a cycle.
  auto closer = [weak](platform::ui::GestureRecognizer&) {
    if (auto self = std::static_pointer_cast<JQtwoDimenCodeView>(weak.lock())) self->close();
  };
  setBackgroundColor(Color::white());
  blurredView_ = platform::ui::ImageView::initWithFrame(platform::ui::Screen::mainScreen().bounds());
  addSubview(blurredView_);
  rootView_ = platform::ui::View::initWithFrame(Rect(0, 0, w, h));
  rootView_->setBackgroundColor(grey(172));
  rootView_->setAlpha(0.85);
  rootView_->addGestureRecognizer(platform::ui::TapGestureRecognizer::initWithTarget(this, closer));
  addSubview(rootView_);
  backView_ = platform::ui::View::initWithFrame(Rect(40, h, cw, 303.5 * h / 568));
  backView_->setBackgroundColor(grey(250));
  backView_->layer().setCornerRadius(10);
  backView_->setClipsToBounds(true);
  // A sibling of the dimmed view, not its child: the 0.85 alpha does not reach the card, and a tap
  // on the card does not close the popup.
  addSubview(backView_);

  const Rect logoFrame(20, 20, 40, 40);
  const double logoMaxX = logoFrame.origin.x + logoFrame.size.width;
  // The logo has the same inset on the left and at the top, so its right edge, 60, is also its
  // bottom edge. The text runs from 80 to 130, and the code starts 20 below it, at 150.
  const Rect textFrame(20, logoMaxX + 20, cw - 40, 50);
  qrcode_ = platform::ui::ImageView::initWithFrame(
      Rect(75, textFrame.origin.y + textFrame.size.height + 20, cw - 150, cw - 150));
  backView_->addSubview(qrcode_);
  title_ = platform::ui::Label::initWithFrame(Rect(logoMaxX + 30, 20, cw - logoMaxX - 30, 40));
  title_->setTextColor(grey(138));
  title_->setFont(platform::ui::Font::boldSystemFontOfSize(18));
  backView_->addSubview(title_);
  recomend_ = platform::ui::Label::initWithFrame(textFrame);
  recomend_->setNumberOfLines(0);
  recomend_->setTextColor(grey(109));
  recomend_->setFont(platform::ui::Font::boldSystemFontOfSize(13));
  backView_->addSubview(recomend_);
  logo_ = platform::ui::ImageView::initWithFrame(logoFrame);
  logo_->layer().setCornerRadius(5);
  logo_->setClipsToBounds(true);
  backView_->addSubview(logo_);

  cancelButton_ = platform::ui::ImageView::initWithFrame({});
  cancelButton_->setImage(platform::ui::Image::imageNamed("sharejqsdk_cancel"));
  // Image views ignore touches by default, so the tap would not arrive without this.
  cancelButton_->setUserInteractionEnabled(true);
  cancelButton_->addGestureRecognizer(platform::ui::TapGestureRecognizer::initWithTarget(this, closer));
  addSubview(cancelButton_);
}

void JQtwoDimenCodeView::setModer(const std::shared_ptr<JQappModer>& record) {
  moder_ = record;
  if (!record) return;
  auto cache = platform::ui::ImageCache::shared();
  // The view is shared, so the last app's code is cleared first; otherwise it could stand under
  // the new app's name when the record has no code picture.
  qrcode_->setImage(nullptr);
  for (const auto& picture : record->imgs) {
    if (picture.imgType == JQImage::kLogo)
      cache->setImage(logo_, picture.imgUrl, JQShareBundle::placeholderOf(*record, JQImage::kLogo));
    else if (picture.imgType == JQImage::kQRCode)
      cache->setImage(qrcode_, picture.imgUrl, JQShareBundle::placeholderOf(*record, JQImage::kQRCode));
  }
  // An empty name or description falls back to the record's placeholder text.
  title_->setText(record->appName.empty() ? record->appNamePlaceholder : record->appName);
  recomend_->setText(record->companyDescription.empty() ? record->companyDescriptionPlaceholder
                                                        : record->companyDescription);
}

void JQtwoDimenCodeView::didMoveToWindow() {
  View::didMoveToWindow();
  // Leaving the window also ends up here, with no window, and must not start a rise.
  if (!window()) return;
  setUserInteractionEnabled(false);
  const double h = platform::ui::Screen::mainScreen().bounds().size.height;
  auto card = backView_;
  auto closeImage = cancelButton_;
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  // The second step starts in the first one's completion and brings both parts back by 20 points.
  // On a 568 high screen the card then spans 120 to 423.5 and the close image starts at 427. The
  // closures hold the two views themselves, so the moves do not depend on the popup staying alive.
  platform::ui::ViewAnimation::animateWithDuration(
      0.2, [card, closeImage, h] { moveCard(card, closeImage, -(h - 100), -100); },
      [weak, card, closeImage, h](bool) {
        platform::ui::ViewAnimation::animateWithDuration(
            0.1, [card, closeImage, h] { moveCard(card, closeImage, -(h - 120), -80); },
            [weak](bool) {
              if (auto self = std::static_pointer_cast<JQtwoDimenCodeView>(weak.lock())) self->setUserInteractionEnabled(true);
            });
      });
}

void JQtwoDimenCodeView::close() {
  // Keeps a second tap from starting another close while the card is on its way down.
  setUserInteractionEnabled(false);
  const double h = platform::ui::Screen::mainScreen().bounds().size.height;
  auto card = backView_;
  auto closeImage = cancelButton_;
  platform::ui::ViewAnimation::animateWithDuration(
      0.1, [card, closeImage, h] { moveCard(card, closeImage, -(h - 100), -100); },
      [card, closeImage](bool) {
        // From 100 points below the top back to the resting place under the bottom edge.
        platform::ui::ViewAnimation::animateWithDuration(0.1, [card, closeImage] {
          card->setTransform(AffineTransform::identity());
          closeImage->setTransform(AffineTransform::identity());
        });
      });
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  // Removal runs on its own clock, not on the animation's completion. The two steps take 0.1 + 0.1
  // = 0.2 s, so kCloseDelay has to stay above that or the card would vanish on its way.
  platform::dispatchAfterOnMain(kCloseDelay, [weak] {
    if (auto self = std::static_pointer_cast<JQtwoDimenCodeView>(weak.lock())) self->dismiss();
  });
}

void JQtwoDimenCodeView::layoutSubviews() {
  View::layoutSubviews();
  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height;
  blurredView_->setFrame(platform::ui::Screen::mainScreen().bounds());
  // Its place (the rise is its transform): bounds and centre, so a layout
  // while it is risen keeps the transform on top of the place.
  cancelButton_->setBounds(Rect(0, 0, 25, 25));
  // The 25-point image ends 36 × H ÷ 568 above the bottom edge: at 568 it spans 507 to 532, with
  // its centre at 519.5.
  cancelButton_->setCenter({w / 2, h - 36 * h / 568 - 25 + 12.5});
}

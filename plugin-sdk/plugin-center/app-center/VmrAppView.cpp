/*
 * Builds a download center card, fills in its pictures and flips it between its two faces. A
 * redraw clears the state flags, makes both faces from the record, starts the local picture loads
 * and subscribes to the notifications that renew them. The remote loads are given those same
 * notification names, so a renewal leads back into the local loads. The flags for final pictures
 * decide what is still fetched, and the flag for the shown face decides which way a flip goes.
 * Callbacks hold the card weakly.
 */
#include "plugin-sdk/plugin-center/app-center/VmrAppView.h"

#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/ui/Animation.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/tiles/VmrTextCut.h"

using namespace platform::ui;

namespace {

std::shared_ptr<VmrScreenAdaptation> metrics() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

// After these two sources no better picture is expected, so the card stops asking the remote
// loader. A picture from another source is shown but can still be replaced.
bool isFinal(VmrImageSourceType source) {
  return source == VmrImageSourceType::Downloaded || source == VmrImageSourceType::NoUrl;
}

}  // namespace

// Needs the card to be owned by a shared_ptr already, so it can't be used in the constructor or
// destructor. That is why the content is built from initWithFrame.
std::shared_ptr<VmrAppView> VmrAppView::self() { return std::static_pointer_cast<VmrAppView>(shared_from_this()); }
std::weak_ptr<VmrAppView> VmrAppView::weakSelf() { return self(); }

std::shared_ptr<VmrAppView> VmrAppView::initWithFrame(const Rect& frame, std::shared_ptr<VmrAppListItem> appListItem,
                                                      int dimension, long tag,
                                                      std::weak_ptr<VmrAppViewFlippedNotify> delegate) {
  auto card = std::make_shared<VmrAppView>(frame);
  card->setTag(tag);
  card->animationDelegate_ = std::move(delegate);
  // A missing record becomes an empty one, so the rest of the card can use appListItem_ without a
  // null check.
  card->appListItem_ = appListItem ? std::move(appListItem) : std::make_shared<VmrAppListItem>();
  card->originalFrame_ = frame;
  card->dimension_ = dimension;
  // Comes last, since drawing reads the record, the dimension and the original frame set above.
  card->reDrawAppView();
  return card;
}

VmrAppView::~VmrAppView() {
  observers_.clear();
  cancelTimers();
}

void VmrAppView::cancelTimers() {
  if (hideBtnTimer_) hideBtnTimer_->invalidate();
  if (resetBtnTimer_) resetBtnTimer_->invalidate();
  hideBtnTimer_.reset();
  resetBtnTimer_.reset();
}

// A record without a package name counts as not installed, and the download center isn't asked.
bool VmrAppView::appDownloadState() const {
  return !appListItem_->iosPkg.empty() && VmrDownloadCenterViewManager::isAppInstall(appListItem_->iosPkg);
}

void VmrAppView::reDrawAppView() {
  // Cleared before the content is built: a logo flag left over from the last record would make
  // loadAppLocalLogoImage return at once and leave the new logo views empty.
  isLogoImageUpdated_ = false;
  isBGImageUpdated_ = false;
  hadFlipped_ = false;
  isDownload_ = appDownloadState();
  if (foreGroundView_) foreGroundView_->removeFromSuperview();
  if (backGroundView_) backGroundView_->removeFromSuperview();
  if (tapButton_) tapButton_->removeFromSuperview();
  initAppContent();
  // The content is built with the front face showing. As hadFlipped_ was just cleared, this call
  // goes to the back face, and without animation it is complete on return.
  if (isDownload_) flipAnimation(false);
}

Color VmrAppView::labelTextColor() const { return isDownload_ ? Color::white() : Color::white().withAlpha(0.5); }

// ---- content

std::shared_ptr<View> VmrAppView::makeFace(std::shared_ptr<ImageView>& picture) {
  auto face = View::initWithFrame(bounds());
  // The reference parameter stores the picture view in the caller's member, so that later picture
  // loads can reach it.
  picture = ImageView::initWithFrame(bounds());
  picture->setBackgroundColor(Color::clear());
  picture->setUserInteractionEnabled(true);
  picture->setClipsToBounds(true);
  picture->setTag(kBackgroundImageTag);
  face->addSubview(picture);
  return face;
}

// With 11 characters to a line and 2.5 lines the capacity is 27.5: a text of 27 stays whole, one
// of 28 becomes 27 characters and the ellipsis. Length is counted in UTF-16 units, so a character
// outside the basic plane takes two.
std::string VmrAppView::cutDesString(const std::string& text, float lines) const {
  if (text.empty()) return "";
  const double width = std::trunc(bounds().width() - 2 * metrics()->downloadCenterLabelGap());
  const double font = metrics()->downloadCenterSmallFont();
  // Guards the division below; without a usable font size the text is left uncut.
  if (!(font > 0)) return text;
  const double capacity = lines * std::trunc(width / font);
  const std::size_t length = platform::text::utf8ToUtf16Lossy(text).size();
  if (static_cast<double>(length) <= capacity) return text;
  // Clamped at zero, since a card narrower than one character has no capacity and would give -1.
  const double keep = std::max(0.0, std::ceil(capacity) - 1);
  return VmrTextCut::prefix(text, static_cast<std::size_t>(keep)) + "…";
}

void VmrAppView::makeTexts(const std::shared_ptr<View>& face, bool front) {
  auto m = metrics();
  const double gap = m->downloadCenterLabelGap(), big = m->downloadCenterBigFont(), small = m->downloadCenterSmallFont();
  const double width = bounds().width() - 2 * gap;
  const Color colour = front ? Color::white().withAlpha(0.5) : Color::white();

  auto name = Label::initWithFrame(Rect(gap, m->downloadCenterUpPad(), width, big));
  name->setBackgroundColor(Color::clear());
  name->setFont(Font::systemFontOfSize(big));
  name->setText(appListItem_->appName);
  name->setAdjustsFontSizeToFitWidth(true);
  // Lets a long name shrink by two points at most: a font of 14 may go down to 12/14 of its size.
  // A size of zero would otherwise divide by zero.
  name->setMinimumScaleFactor(big > 0 ? (big - 2) / big : 0);
  name->setTextColor(colour);
  if (!front) name->setTextAlignment(TextAlignment::Left);
  face->addSubview(name);

  // The label gets whole lines but the text only enough characters for the fraction. On a long
  // card that is three lines of room for two and a half lines of text, which leaves slack for
  // uneven line breaks.
  const float lines = dimension_ == 1 ? 2.5f : 1.5f;
  auto description = Label::initWithFrame(
      Rect(gap, name->frame().maxY() + m->downloadCenterInterPad(), width, (small + 2) * std::ceil(lines)));
  description->setNumberOfLines(static_cast<int>(std::ceil(lines)));
  description->setBackgroundColor(Color::clear());
  description->setFont(Font::systemFontOfSize(small));
  description->setText(cutDesString(appListItem_->description, lines));
  description->setTextColor(colour);
  face->addSubview(description);

  (front ? unInstallAppNameLabel_ : installAppNameLabel_) = name;
  (front ? unInstallAppDesBGView_ : installAppDesLabel_) = description;
}

std::shared_ptr<ImageView> VmrAppView::makeLogo(const std::shared_ptr<View>& face) {
  auto m = metrics();
  const double pad = m->downloadCenterLogoPad(), side = m->downloadCenterLogoSide();
  const Rect b = bounds();
  // Sits in the bottom right corner: on a card 150 wide with a pad of 8 and a side of 30, the left
  // edge is at 112. Both faces use the same place.
  auto logo = ImageView::initWithFrame(Rect(b.width() - pad - side, b.height() - pad - side, side, side));
  logo->setTag(kLogoTag);
  face->addSubview(logo);
  return logo;
}

// Makes views only and removes none, so reDrawAppView has to take the old ones off first. The
// faces come before their contents, and the picture loads come after the views they fill.
void VmrAppView::initAppContent() {
  setClipsToBounds(true);
  foreGroundView_ = makeFace(foreBGImageView_);
  addSubview(foreGroundView_);
  backGroundView_ = makeFace(backBGImageView_);
  backGroundView_->setHidden(true);
  insertSubviewBelow(backGroundView_, foreGroundView_);

  const std::optional<Color> colour = VmrTools::colorWithColorString(appListItem_->bgColor, 1);
  if (appListItem_->bgColor.empty()) foreGroundView_->setOpaque(false);
  foreGroundView_->setBackgroundColor(colour);
  backGroundView_->setBackgroundColor(colour);

  makeTexts(foreGroundView_, true);
  makeTexts(backGroundView_, false);
  foreLogoImageView_ = makeLogo(foreGroundView_);
  backLogoImageView_ = makeLogo(backGroundView_);
  // Both logo views have to exist by now, because the loader's callback writes to them unchecked.
  loadAppLocalLogoImage();

  maskView_ = View::initWithFrame(bounds());
  maskView_->setBackgroundColor(Color::black().withAlpha(0.7));
  // Added last, the mask covers the picture, the logo and the texts. Only the two labels are then
  // raised above it, so the logo stays darkened.
  foreGroundView_->addSubview(maskView_);
  foreGroundView_->bringSubviewToFront(unInstallAppNameLabel_);
  foreGroundView_->bringSubviewToFront(unInstallAppDesBGView_);

  tapButton_ = Button::initWithFrame(bounds());
  tapButton_->setBackgroundColor(Color::clear());
  tapButton_->setTag(kTapButtonTag);
  // The card owns the button and the button owns this handler, so a strong reference here would
  // keep the card alive forever.
  std::weak_ptr<VmrAppView> weak = weakSelf();
  tapButton_->addTarget(this, [weak](Control&) {
    if (auto card = weak.lock()) card->clickAppView();
  }, control_event::kTouchUpInside);
  addSubview(tapButton_);

  getBackgroundImageForView();
  registerObservers();
}

// Runs on each redraw, as the record may then have another app id and so other notification names.
// The old tokens are dropped first.
void VmrAppView::registerObservers() {
  observers_.clear();
  // The app id at the end limits a renewal to cards of that app. loadAppRemoteImageSources passes
  // the same string to the loader, so the two have to match.
  logoNotification_ = std::string(kRenewLogoImageNotification) + "-" + appListItem_->appId;
  bgNotification_ = std::string(kRenewBgImageNotification) + "-" + appListItem_->appId;
  std::weak_ptr<VmrAppView> weak = weakSelf();
  auto& center = platform::NotificationCenter::defaultCenter();
  auto on = [&](const std::string& name, void (VmrAppView::*handler)()) {
    observers_.push_back(center.addObserverForName(name, nullptr, [weak, handler](const platform::Notification&) {
      if (auto card = weak.lock()) ((*card).*handler)();
    }));
  };
  on(kDownloadImageSourceNotification, &VmrAppView::loadAppRemoteImageSources);
  on(logoNotification_, &VmrAppView::loadAppLocalLogoImage);
  on(bgNotification_, &VmrAppView::getBackgroundImageForView);
}

// ---- pictures

void VmrAppView::loadAppLocalLogoImage() {
  // Once a final logo is in place, further renewals are ignored until a redraw clears the flag.
  if (isLogoImageUpdated_) return;
  const long side = static_cast<long>(metrics()->downloadCenterLogoSide());
  std::weak_ptr<VmrAppView> weak = weakSelf();
  VmrLocalImageLoader::loadLocalImageWithsequenceId(
      appListItem_->appId, appListItem_->picSrc, side, side, "png",
      [weak](std::shared_ptr<Image> image, VmrImageSourceType source) {
        auto card = weak.lock();
        if (!card) return;
        card->foreLogoImageView_->setImage(image);
        card->backLogoImageView_->setImage(image);
        if (isFinal(source)) card->isLogoImageUpdated_ = true;
      });
}

// Uses the first picture of the record only. Unlike the logo load it doesn't look at its final
// flag, so each renewal loads again. A record without pictures ends here and doesn't reach the
// bundle fallback either.
void VmrAppView::getBackgroundImageForView() {
  if (appListItem_->bgImgs.empty()) return;
  const VmrAppBgImgItem& picture = appListItem_->bgImgs.front();
  const long side = static_cast<long>(2 * originalFrame_.width());
  std::weak_ptr<VmrAppView> weak = weakSelf();
  VmrLocalImageLoader::loadLocalImageWithsequenceId(
      appListItem_->appId + picture.imgId, picture.imgUrl, side, side, "png",
      [weak](std::shared_ptr<Image> image, VmrImageSourceType source) {
        if (auto card = weak.lock()) card->loadLocalImageCallbackFuncWithImage(image, isFinal(source));
      });
}

void VmrAppView::loadLocalImageCallbackFuncWithImage(const std::shared_ptr<Image>& image, bool final) {
  // Set even when no image came: a record without an address is final too, so the remote loader
  // isn't asked while the bundle picture stands in.
  if (final) isBGImageUpdated_ = true;
  if (image) {
    setAppBGImage(image);
    return;
  }
  std::weak_ptr<VmrAppView> weak = weakSelf();
  VmrTools::imageFromBundle(kBundleBackgroundPrefix + appListItem_->appId, [weak](std::shared_ptr<Image> fallback) {
    auto card = weak.lock();
    if (card && fallback) card->setAppBGImage(fallback);
  });
}

void VmrAppView::setAppBGImage(const std::shared_ptr<Image>& image) {
  // Cut once, and both faces share the result.
  auto cut = getCutImage(image);
  foreBGImageView_->setImage(cut);
  backBGImageView_->setImage(cut);
}

// A card of 200 x 100 has the aspect 2, so a portrait of 300 x 400 is cut to 300 x 150, and at
// scale 2 that is 600 x 300 pixels. For a square card a landscape of 400 x 300 keeps its height
// and becomes 300 x 300. If the bitmap can't be had or cut, the image is returned whole.
std::shared_ptr<Image> VmrAppView::getCutImage(const std::shared_ptr<Image>& image) const {
  const Rect b = bounds();
  if (!image || !(b.width() > 0) || !(b.height() > 0)) return image;
  auto bitmap = render::bitmapFor(*image);
  if (!bitmap) return image;
  const double aspect = b.width() / b.height();
  const Size size = image->size();
  const Size cut = size.width > size.height ? Size{size.height * aspect, size.height}
                                            : Size{size.width, size.width / aspect};
  const double scale = image->scale();
  auto part = bitmap->upright()->croppedToPixelRect(Rect(0, 0, cut.width * scale, cut.height * scale));
  return part ? render::imageFor(*part) : image;
}

// Asks only for pictures that aren't final yet, at the same sizes as the local loads.
void VmrAppView::loadAppRemoteImageSources() {
  auto loader = VmrRemoteImageLoader::sharedVmrRemoteImageLoader();
  if (!isLogoImageUpdated_) {
    const long side = static_cast<long>(metrics()->downloadCenterLogoSide());
    loader->loadRemoteImageWithURL(appListItem_->picSrc, side, side, "png", logoNotification_);
  }
  if (!isBGImageUpdated_ && !appListItem_->bgImgs.empty()) {
    const long side = static_cast<long>(2 * originalFrame_.width());
    loader->loadRemoteImageWithURL(appListItem_->bgImgs.front().imgUrl, side, side, "png", bgNotification_);
  }
}

// ---- flip

void VmrAppView::flipAnimation(bool animated) {
  // The direction follows hadFlipped_, the face now showing, and not the install state, so each
  // completed call toggles the card. isDownload_ changes at once, whereas hadFlipped_ waits for
  // the end of an animated flip. Interaction is off meanwhile, so no tap lands mid-flip.
  onFlippingBack_ = true;
  setUserInteractionEnabled(false);
  if (hadFlipped_) {
    isDownload_ = false;
    backGroundView_->setHidden(true);
    doFlipBackAnimation();
  } else {
    isDownload_ = true;
    backGroundView_->setHidden(false);
    doFlipAnimation(animated);
  }
  bringSubviewToFront(tapButton_);
}

void VmrAppView::transitionFaces(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, bool flipped) {
  std::weak_ptr<VmrAppView> weak = weakSelf();
  ViewAnimation::transitionFromView(from, to, kFlipDuration, view_animation::kTransitionFlipFromLeft,
                                    [weak, flipped](bool finished) {
                                      auto card = weak.lock();
                                      if (!card) return;
                                      // After an unfinished flip hadFlipped_ keeps its old value,
                                      // so the next flipAnimation goes in the same direction
                                      // again.
                                      if (finished) {
                                        card->onFlippingBack_ = false;
                                        card->hadFlipped_ = flipped;
                                      }
                                      card->setUserInteractionEnabled(true);
                                      // Raised again in case the transition has put the incoming
                                      // face above the button, which would then miss its taps.
                                      card->bringSubviewToFront(card->tapButton_);
                                    });
}

void VmrAppView::doFlipBackAnimation() { transitionFaces(backGroundView_, foreGroundView_, false); }

// Only the way to the back face can skip the animation; the way back is always animated.
void VmrAppView::doFlipAnimation(bool animated) {
  if (animated) {
    transitionFaces(foreGroundView_, backGroundView_, true);
    return;
  }
  // No completion runs on this path, so the end state is set by hand. The front face isn't hidden,
  // only covered.
  insertSubviewAbove(backGroundView_, foreGroundView_);
  onFlippingBack_ = false;
  hadFlipped_ = true;
  setUserInteractionEnabled(true);
}

/*
 * Builds a panel tile from its plug-in record and keeps its pictures, icon and texts current. The
 * factory creates the subviews in a fixed order, because later steps read the frames of earlier
 * ones, and registers the notification handlers once the views they touch exist. Pictures come
 * from the local loader first; a remote load is given the tile's own notification name, and that
 * notification runs the local load again until a flag marks the picture as settled. Whether the
 * icon shows depends on the record and on values kept in the user defaults under the plug-in id.
 * Callbacks hold the tile weakly, so they end with it.
 */
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SafePath.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/plugin-center/tiles/VmrTextCut.h"

using namespace platform::ui;
using platform::text::equalsIgnoreCase;

namespace {

std::shared_ptr<VmrScreenAdaptation> metrics() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

}  // namespace

// The operation page's delegate: shows the page once loaded and lets it go
// only to files inside the installed package.
class VmrPluginView::PageDelegate : public platform::web::WebViewDelegate {
 public:
  // The tile owns this delegate, so the pointer back is weak; a strong one would keep both alive
  // forever.
  explicit PageDelegate(std::weak_ptr<VmrPluginView> tile) : tile_(std::move(tile)) {}

  std::optional<bool> shouldStartLoadWithRequest(platform::web::WebView&, const platform::web::WebRequest& request,
                                                 platform::web::WebViewNavigationType) override {
    auto url = platform::Url::parse(request.url);
    if (!url || !url->isFileUrl()) return false;
    // The closing slash makes the prefix test match whole folder names: with the folder /a/res,
    // the path /a/res2/x is refused.
    const std::string folder = VmrOperationPluginTools::htmlResourcePath() + "/";
    const std::string path = url->path();
    if (path.rfind(folder, 0) != 0) return false;
    // A matching prefix does not rule out steps such as ".." further on, so the remainder is
    // checked by itself.
    return platform::safepath::isSafeRelativePath(path.substr(folder.size()));
  }
  void webViewDidFinishLoad(platform::web::WebView& webView) override {
    // The web view stays hidden from its creation until this point. After a failed load it is
    // never shown, and the picture and labels beneath remain visible.
    if (tile_.lock()) webView.setHidden(false);
  }
  void didFailLoadWithError(platform::web::WebView&, const platform::net::NetError& error) override {
    VMR_LOG_WARNING("运营磁贴WebView加载网页出错：" + std::to_string(error.code));
  }

 private:
  std::weak_ptr<VmrPluginView> tile_;
};

Rect VmrPluginView::getPluginViewFrameBaseModel(const VmrPluginListItem& item) {
  const double length = metrics()->pluginLength(), gap = metrics()->pluginGap();
  const int n = platform::value::intValue(item.colSpan);
  // The span includes the gaps it bridges: with a side of 100 and a gap of 10, a colSpan of 2
  // gives a width of 210.
  return Rect(0, 0, length * n + gap * (n - 1), length);
}

double VmrPluginView::getConfigDataWithKey(unsigned key) {
  if (key == 0) return metrics()->pluginGap();
  if (key == 1) return metrics()->pluginLength();
  return 0;
}

double VmrPluginView::logoRightDistanceForShape(const std::string& shape) {
  // Shapes compare without regard to case, and an unknown or empty shape takes the normal edge.
  if (equalsIgnoreCase(shape, "RoundedCorner")) return metrics()->pluginLogoRoundedCornerEdge();
  if (equalsIgnoreCase(shape, "Circular")) return 5.0;
  return metrics()->pluginLogoNormalEdge();
}

double VmrPluginView::getPluginViewLogoRightDistance() const {
  return logoRightDistanceForShape(pluginListItem_ ? pluginListItem_->shape : std::string());
}

// Reads the record without a null check, relying on initWithPluginListItem to have set it.
bool VmrPluginView::isCircular() const { return equalsIgnoreCase(pluginListItem_->shape, "Circular"); }
bool VmrPluginView::isCircularSingle() const { return isCircular() && platform::value::intValue(pluginListItem_->colSpan) == 1; }

// The building steps run here and not in the constructor because several call shared_from_this,
// which works only once a shared_ptr owns the tile.
std::shared_ptr<VmrPluginView> VmrPluginView::initWithPluginListItem(std::shared_ptr<VmrPluginListItem> item, long tag,
                                                                     unsigned viewType) {
  // An empty record replaces a null one, so the building steps can read pluginListItem_ unchecked.
  if (!item) item = std::make_shared<VmrPluginListItem>();
  auto tile = std::make_shared<VmrPluginView>(getPluginViewFrameBaseModel(*item));
  tile->setTag(tag);
  tile->viewType_ = viewType;
  tile->pluginListItem_ = std::move(item);
  tile->setClipsToBounds(true);
  // Local and remote picture loads both take their size from this frame, so they keep asking for
  // the same size after a layout resizes the tile.
  tile->originalFrame_ = tile->frame();
  tile->bgNotification_ = "VelmoraRenewPluginViewBGImageNotification-" + tile->pluginListItem_->pluginUid;
  tile->logoNotification_ = "VelmoraRenewPluginViewLogoImageNotification-" + tile->pluginListItem_->pluginUid;

  tile->contentView_ = View::initWithFrame(tile->bounds());
  // Shaping must precede the pictures and labels: it can shrink the content view, and they are
  // placed by its bounds.
  tile->shapeContentView();
  tile->addSubview(tile->contentView_);
  tile->contentView_->setBackgroundColor(VmrTools::colorWithColorString(tile->pluginListItem_->iconColor, 1));
  tile->createImageViews();
  tile->createLabels();
  tile->createRedPoint();
  tile->renewPluginContent();
  tile->initOperationPluginWebView();
  tile->createTestEnvironmentLabel();
  // Registered after the pictures, labels and red point are made, since a notification may run a
  // handler at any time from here on.
  tile->registerObservers();
  // Added last so that it lies above the other subviews, the operation page included, and receives
  // the taps.
  tile->createTapButton();
  return tile;
}

// The observers go first, so no notification starts new work during destruction; the web view then
// loses its delegate, so it reports nothing more even if something else still holds it.
VmrPluginView::~VmrPluginView() {
  observers_.clear();
  if (operationWebView_) {
    operationWebView_->stopLoading();
    operationWebView_->setDelegate({});
  }
}

void VmrPluginView::shapeContentView() {
  const std::string& shape = pluginListItem_->shape;
  if (equalsIgnoreCase(shape, "Circular")) {
    const Rect b = bounds();
    // A 100 by 100 tile gets a 95 by 95 content view with a corner radius of 47.5, a full circle.
    // The radius follows the height, so a double-width tile becomes a capsule.
    contentView_->setFrame(Rect(2.5, 2.5, b.width() - 5, b.height() - 5));
    contentView_->layer().setCornerRadius(contentView_->frame().height() / 2);
    contentView_->setClipsToBounds(true);
  } else if (equalsIgnoreCase(shape, "RoundedCorner")) {
    contentView_->layer().setCornerRadius(20.0);
    contentView_->setClipsToBounds(true);
  }
}

// ---- pictures

void VmrPluginView::createImageViews() {
  pluginBGIcon_ = ImageView::initWithFrame(Rect(0, 0, bounds().width(), bounds().height()));
  pluginBGIcon_->setContentMode(ContentMode::ScaleToFill);
  contentView_->addSubview(pluginBGIcon_);
  loadLocalBgImage();

  // Without an icon address pluginLogoIcon_ stays null, which is why the icon methods test it
  // first.
  if (pluginListItem_->iconImg.empty()) return;
  const double s = metrics()->pluginLogoWidth();
  const double e = equalsIgnoreCase(pluginListItem_->shape, "RoundedCorner") ? metrics()->pluginLogoRoundedCornerEdge()
                                                                               : metrics()->pluginLogoNormalEdge();
  const Rect c = contentView_->bounds();
  // Puts the icon in the lower right corner: in a 100 by 100 content view, an edge of 8 and a side
  // of 30 give the origin (62, 62).
  pluginLogoIcon_ = ImageView::initWithFrame(Rect(c.width() - e - s, c.height() - e - s, s, s));
  contentView_->addSubview(pluginLogoIcon_);
  loadPluginLocalLogoImage();
}

void VmrPluginView::loadLocalBgImage() {
  // Once the flag is set, both this method and the remote load leave the background alone, so
  // repeated notifications cost nothing.
  if (isBgImageHasUpdate_) return;
  std::weak_ptr<VmrPluginView> weak = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  VmrLocalImageLoader::loadLocalImageWithsequenceId(
      pluginListItem_->pluginUid, pluginListItem_->firstBgImg(), static_cast<long>(originalFrame_.width()),
      static_cast<long>(originalFrame_.height()), "png",
      [weak](std::shared_ptr<Image> image, VmrImageSourceType source) {
        auto tile = weak.lock();
        if (!tile) return;
        // Only these two sources settle the picture. With any other source the flag stays false,
        // so a later notification can still replace what is shown now.
        if (source == VmrImageSourceType::Downloaded || source == VmrImageSourceType::NoUrl)
          tile->isBgImageHasUpdate_ = true;
        // A null image keeps the current background.
        if (image) tile->pluginBGIcon_->setImage(getScaleImage(image, tile->pluginBGIcon_->frame()));
      });
}

void VmrPluginView::loadPluginLocalLogoImage() {
  if (isLogoImageHasUpdate_ || !pluginLogoIcon_) return;
  std::weak_ptr<VmrPluginView> weak = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  const long side = static_cast<long>(metrics()->pluginLogoWidth());
  VmrLocalImageLoader::loadLocalImageWithsequenceId(
      "", pluginListItem_->iconImg, side, side, "png", [weak](std::shared_ptr<Image> image, VmrImageSourceType source) {
        auto tile = weak.lock();
        if (!tile || !tile->pluginLogoIcon_) return;
        if (source == VmrImageSourceType::Downloaded || source == VmrImageSourceType::NoUrl)
          tile->isLogoImageHasUpdate_ = true;
        // Unlike the background, a null image is set too and empties the icon view.
        tile->pluginLogoIcon_->setImage(image);
        // The rule is applied again after each load, so a new picture does not by itself make an
        // icon visible that should be hidden.
        tile->checkIconShowTime();
      });
}

// Asks only for pictures not yet settled that have an address. Nothing is set here: the
// notification name passed along leads back to the matching local load through registerObservers.
void VmrPluginView::loadRemoteImageSources() {
  auto loader = VmrRemoteImageLoader::sharedVmrRemoteImageLoader();
  if (!isBgImageHasUpdate_ && !pluginListItem_->firstBgImg().empty())
    loader->loadRemoteImageWithURL(pluginListItem_->firstBgImg(), static_cast<long>(originalFrame_.width()),
                                   static_cast<long>(originalFrame_.height()), "png", bgNotification_);
  if (!isLogoImageHasUpdate_ && !pluginListItem_->iconImg.empty()) {
    const long side = static_cast<long>(metrics()->pluginLogoWidth());
    loader->loadRemoteImageWithURL(pluginListItem_->iconImg, side, side, "png", logoNotification_);
  }
}

std::shared_ptr<Image> VmrPluginView::getScaleImage(const std::shared_ptr<Image>& image, const Rect& frame) {
  // Written as a negated comparison so that a NaN height is turned away as well as zero or less;
  // it would spoil the division below.
  if (!image || !(frame.height() > 0)) return image;
  auto bitmap = render::bitmapFor(*image);
  if (!bitmap) return image;
  const Size size = image->size();
  // Keeps the image height and takes the width from the frame's aspect. For a 210 by 100 frame, a
  // 400 by 100 image gets a 210 wide canvas and loses 190 on the right; a 300 by 200 image gets a
  // 420 wide canvas with 120 left empty. ScaleToFill then fits the result without distortion.
  const Size target{frame.width() / frame.height() * size.height, size.height};
  if (!(target.width > 0) || !(target.height > 0)) return image;
  auto context = GraphicsContext::createBitmap(target, image->scale());
  if (!context) return image;
  context->drawImage(*bitmap, Rect(0, 0, size.width, size.height));
  auto made = context->makeImage();
  return made ? render::imageFor(*made) : image;
}

// ---- icon rules

double VmrPluginView::getTimeIntervalWithTimeString(const std::string& text) {
  return platform::date::parse(text, "yyyy-MM-dd HH:mm:ss").value_or(0);
}

void VmrPluginView::checkIconShowTime() {
  if (!pluginLogoIcon_ || pluginListItem_->iconImg.empty()) return;
  // A record without an icon type has no rule, so its icon is shown.
  if (pluginListItem_->iconType.empty()) {
    pluginLogoIcon_->setHidden(false);
    return;
  }
  const std::string& id = pluginListItem_->pluginUid;
  const auto storedVersion = VmrUserDefaultsConfig::getStrData(kIconVersionKey + id);
  std::string startTime = VmrUserDefaultsConfig::getStrData(kIconStartTimeKey + id).value_or("");
  // A new icon version, or none stored yet, restarts the rule: the old start time is dropped, and
  // for type "0" the clicked mark goes back to "NO". With an unchanged version the stored state
  // carries over to later tiles of the same plug-in id.
  if (!storedVersion || !equalsIgnoreCase(*storedVersion, pluginListItem_->iconVersion)) {
    VmrUserDefaultsConfig::setStrData(pluginListItem_->iconVersion, kIconVersionKey + id);
    startTime.clear();
    if (pluginListItem_->iconType == "0") VmrUserDefaultsConfig::setStrData("NO", kIconClickedKey + id);
  }
  applyIconRule(startTime);
}

void VmrPluginView::applyIconRule(const std::string& storedStart) {
  const std::string& type = pluginListItem_->iconType;
  const std::string& id = pluginListItem_->pluginUid;
  const double now = platform::clock::wallNow();
  // Type "0" shows the icon only while the stored mark reads "NO"; a missing mark hides it.
  if (equalsIgnoreCase(type, "0")) {
    const auto clicked = VmrUserDefaultsConfig::getStrData(kIconClickedKey + id);
    pluginLogoIcon_->setHidden(!(clicked && equalsIgnoreCase(*clicked, "NO")));
  } else if (equalsIgnoreCase(type, "1")) {
    std::string start = storedStart;
    // Type "1" counts from the first check of this icon version, so the start is stored once and
    // later checks reuse it.
    if (start.empty()) {
      char text[64];
      std::snprintf(text, sizeof text, "%f", now);
      VmrUserDefaultsConfig::setStrData(text, kIconStartTimeKey + id);
      start = VmrUserDefaultsConfig::getStrData(kIconStartTimeKey + id).value_or("");
    }
    // The span is given in hours: with a start of 1000000 and a span of "2", the icon shows until
    // just before 1007200.
    const double span = platform::value::doubleValue(pluginListItem_->iconTimeSpan) * 3600;
    pluginLogoIcon_->setHidden(!(now < platform::value::doubleValue(start) + span));
  } else if (equalsIgnoreCase(type, "2")) {
    // Both ends of the type "2" window are included. An unreadable time counts as 0, so a bad end
    // hides the icon and a bad start leaves only the end to limit it. Types other than the three
    // leave the visibility as it was.
    const double from = getTimeIntervalWithTimeString(pluginListItem_->iconStartTime);
    const double to = getTimeIntervalWithTimeString(pluginListItem_->iconEndTime);
    pluginLogoIcon_->setHidden(!(from <= now && now <= to));
  }
}

// ---- labels, red point, operation page, test label

std::string VmrPluginView::cutText(const std::string& text, const Label& label, bool circularSingle) const {
  const Rect c = contentView_->bounds();
  // A single circular tile measures both texts against the content width less 4 and the title's
  // height. Other tiles use the room from the label's left edge to the content's right edge: 90
  // for a label at 10 in a width of 100.
  const Size box = circularSingle ? Size{c.width() - 4, titleLab_->frame().height()}
                                  : Size{c.width() - label.frame().x(), label.frame().height()};
  const int units = VmrTypeSet::getLengthOfVisibleString(text, box, label.font().size);
  // A negative count is raised to 0 first, since the cast would turn it into a huge length.
  return VmrTextCut::prefix(text, static_cast<std::size_t>(std::max(0, units)));
}

void VmrPluginView::createLabels() {
  auto m = metrics();
  const Rect c = contentView_->bounds();
  const double titleFont = m->pluginTitleFont();
  const bool circularSingle = isCircularSingle();
  double x = m->pluginTitleLeftInset(), y = m->pluginTitleUpInset();
  TextAlignment alignment = TextAlignment::Left;
  if (circularSingle) {
    alignment = TextAlignment::Center;
    x = 0;
    // With a content height of 95 and a title font of 15, a title alone starts at 38, near the
    // centre; with a subtitle it starts at 34.5, which leaves the lower half for the second line.
    y = pluginListItem_->detail.empty() ? (c.height() - titleFont) / 2 - 2 : c.height() / 2 - titleFont + 2;
  } else if (isCircular()) {
    // Moves the text in from the rounded end of a wider circular tile: 23.75 for a height of 95.
    x = c.height() / 4;
    y = c.height() / 2 - titleFont + 2;
  }
  // Uses the alignment chosen above, so that choice has to come first. An unreadable colour falls
  // back to white.
  auto make = [&](const Rect& frame, double font, const std::string& colour) {
    auto label = Label::initWithFrame(frame);
    label->setBackgroundColor(Color::clear());
    label->setLineBreakMode(LineBreakMode::Clipping);
    label->setFont(Font::systemFontOfSize(font));
    label->setTextAlignment(alignment);
    label->setTextColor(VmrTools::colorWithColorString(colour, 1).value_or(Color::white()));
    contentView_->addSubview(label);
    return label;
  };
  titleLab_ = make(Rect(x, y, c.width(), titleFont), titleFont, pluginListItem_->titleColor);
  detailLabel_ = make(Rect(x, y + titleFont + m->pluginTitleGap(), c.width(), m->pluginSubTitleFont()),
                      m->pluginSubTitleFont(), pluginListItem_->detailColor);
  // The text is set only now because cutText reads the finished label's frame and font.
  titleLab_->setText(cutText(pluginListItem_->title, *titleLab_, circularSingle));
  detailLabel_->setText(cutText(pluginListItem_->detail, *detailLabel_, circularSingle));
}

void VmrPluginView::changeTitleStr(const std::string& title) {
  // An empty title leaves the shown one in place, so this cannot be used to clear the label.
  if (title.empty()) return;
  titleLab_->setText(cutText(title, *titleLab_, isCircularSingle()));
}

void VmrPluginView::changeDetailStr(const std::string& detail) {
  if (detail.empty()) return;
  detailLabel_->setText(cutText(detail, *detailLabel_, isCircularSingle()));
}

void VmrPluginView::createRedPoint() {
  const Rect c = contentView_->bounds();
  const bool parent = VmrPluginListManager::isParentPluginWithParentPluginUid(pluginListItem_->pluginUid);
  redPoint_ = VmrRedPointView::initWithFrame(Rect(0, 0, c.width(), c.height() - 12), !parent);
  contentView_->addSubview(redPoint_);
}

void VmrPluginView::initOperationPluginWebView() {
  // Needs a record marked "Y", the show time and an installed index page. If one is missing,
  // operationWebView_ stays null and the tile shows its ordinary content.
  if (!equalsIgnoreCase(pluginListItem_->isOperationMagnet, "Y") || !VmrPluginListView::isOperationPluginAtShowTime())
    return;
  const std::string page = VmrOperationPluginTools::indexHtmlPath();
  if (!platform::FileManager::fileExistsAtPath(page)) return;
  operationWebView_ = platform::web::WebView::initWithFrame(bounds());
  operationWebView_->setScalesPageToFit(false);
  operationWebView_->scrollView()->setScrollEnabled(false);
  operationWebView_->setReadAccessFolder(VmrOperationPluginTools::htmlResourcePath());
  pageDelegate_ = std::make_shared<PageDelegate>(std::static_pointer_cast<VmrPluginView>(shared_from_this()));
  // Set before loadRequest so that the delegate's path check also covers the first navigation.
  operationWebView_->setDelegate(pageDelegate_);
  operationWebView_->setHidden(true);
  contentView_->addSubview(operationWebView_);
  operationWebView_->loadRequest(platform::net::URLRequest(platform::Url::fileUrl(page).absoluteString()));
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  // Recorded when loading starts, not when the page appears, so a page that fails to load still
  // counts as showing here.
  state->setIsOperationPluginShowing(true);
  state->setOperationPluginDataVersion(VmrOperationPluginTools::installedVersion());
}

void VmrPluginView::createTestEnvironmentLabel() {
  const unsigned env = VmrEnvTools::sharedVmrEnvTools()->envFlag();
  // Reads the tag and view type, so both must be set before this step; later changes to them
  // neither add nor remove the label.
  if ((env != 1 && env != 2) || tag() != 1 || viewType_ != 0) return;
  const Rect c = contentView_->bounds();
  auto holder = View::initWithFrame(Rect(5, c.height() - 30, c.width() - 5, 30));
  holder->setBackgroundColor(Color::clear());
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const std::string texts[2] = {state->velMoraSdkVersion() + "-" + (env == 1 ? "stg1" : "stg2"),
                                state->velMoraSdkReleaseDate()};
  for (int i = 0; i < 2; ++i) {
    // Two lines of 15 fill the holder's height of 30: the version at 0, the release date at 15.
    auto label = Label::initWithFrame(Rect(1, 15 * i, holder->bounds().width(), 15));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Font::systemFontOfSize(metrics()->pluginSubTitleFont()));
    label->setText(texts[i]);
    holder->addSubview(label);
  }
  contentView_->addSubview(holder);
}

void VmrPluginView::registerObservers() {
  std::weak_ptr<VmrPluginView> weak = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  // Ties a notification name to a member function. The tokens collect in observers_, and the weak
  // pointer covers a notification that arrives while the tile is going away.
  auto on = [&](const std::string& name, void (VmrPluginView::*handler)()) {
    observers_.push_back(center.addObserverForName(name, nullptr, [weak, handler](const platform::Notification&) {
      if (auto tile = weak.lock()) ((*tile).*handler)();
    }));
  };
  on(bgNotification_, &VmrPluginView::loadLocalBgImage);
  on(logoNotification_, &VmrPluginView::loadPluginLocalLogoImage);
  on(kCheckIconTimeNotification, &VmrPluginView::checkIconShowTime);
  on(kDownloadImageSourceNotification, &VmrPluginView::loadRemoteImageSources);
  on("VelmoraRenewPluginContentNotification", &VmrPluginView::renewPluginContent);
  // isFromTop is read once, at creation; a later change does not add or remove this observer.
  if (!VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) on("VmrNewPluginAnimation_" + pluginListItem_->pluginUid, &VmrPluginView::newPluginShakeAnimation);
}

void VmrPluginView::createTapButton() {
  tapButton_ = Button::initWithFrame(bounds());
  tapButton_->setBackgroundColor(Color::clear());
  tapButton_->setAccessibilityLabel(pluginListItem_->pluginUid);
  tapButton_->setExclusiveTouch(true);
  // The tile owns the button and the button keeps this callback, so a strong capture would form a
  // cycle.
  std::weak_ptr<VmrPluginView> weak = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  tapButton_->addTarget(this, [weak](Control&) {
    if (auto tile = weak.lock()) tile->clickPluginView();
  }, control_event::kTouchUpInside);
  contentView_->addSubview(tapButton_);
}

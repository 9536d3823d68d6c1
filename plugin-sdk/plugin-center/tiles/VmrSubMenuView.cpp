#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/blur/VmrGuaussFilter.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrTextCut.h"

using namespace platform::ui;
using platform::text::equalsIgnoreCase;

namespace {

double gap() { return VmrPluginView::getConfigDataWithKey(0); }
double side() { return VmrPluginView::getConfigDataWithKey(1); }

}  // namespace

double VmrSubMenuView::viewWidthForGaussianImageViewFrame() { return gap() + 2 * side(); }

std::shared_ptr<VmrSubMenuView> VmrSubMenuView::menuView() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (!state->menuView()) {
    auto menu = std::make_shared<VmrSubMenuView>(Rect(0, 0, viewWidthForGaussianImageViewFrame(), 0));
    menu->setAlpha(0);
    state->setMenuView(menu);
  }
  return state->menuView();
}

void VmrSubMenuView::setPluginView(const std::shared_ptr<VmrPluginView>& pluginView,
                                   const std::shared_ptr<VmrSubMenuViewDelegate>& delegate) {
  auto menu = VmrGlobalVar::sharedVmrGlobalVar()->menuView();
  if (!menu || menu->isAnimationing_) return;
  menu->delegate_ = delegate;
  menu->setPluginView(pluginView);
}

void VmrSubMenuView::menuViewEnter(bool animated) {
  auto menu = VmrGlobalVar::sharedVmrGlobalVar()->menuView();
  if (menu && !menu->isAnimationing_ && menu->alpha() < 1 && menu->pluginView()) menu->enter(animated);
}

void VmrSubMenuView::menuViewExitAndDestory(bool animated) {
  auto menu = VmrGlobalVar::sharedVmrGlobalVar()->menuView();
  if (menu && menu->alpha() > 0) menu->exit(animated);
}

VmrSubMenuView::~VmrSubMenuView() { platform::RunLoop::main().cancelPerforms(this); }

void VmrSubMenuView::setPluginView(const std::shared_ptr<VmrPluginView>& pluginView) {
  if (isAnimationing_ || !pluginView) return;
  if (!pluginView->superview()) {
    // A tile outside a holder has no place on the panel: the menu lets go of
    // the previous tile and opens nowhere rather than at that tile's anchor.
    VMR_LOG("子菜单的磁贴不在容器中，不打开子菜单");
    pluginView_.reset();
    menuArray_.clear();
    childIds_.clear();
    removeFromSuperview();
    setAlpha(0);
    return;
  }
  pluginView_ = pluginView;
  initMenuData();
  getMenuViewPositionAndDirection();
  calculateEndFrame();
  addSelfToSuperView();
  initBGGaussianImageView();
  initWithNameBtns();
  observeTile();
}

void VmrSubMenuView::initMenuData() {
  menuArray_.clear();
  childIds_.clear();
  auto tile = pluginView();
  if (!tile) return;
  for (const auto& child : VmrPluginListManager::getSubPluginListByParentPluginUid(tile->pluginListItem()->pluginUid)) {
    const std::string& alias = child->alias;
    menuArray_.push_back(platform::text::utf16Length(alias) >= 7 ? VmrTextCut::prefix(alias, 6) : alias);
    childIds_.push_back(child->pluginUid);
  }
}

void VmrSubMenuView::getMenuViewPositionAndDirection() {
  auto tile = pluginView();
  auto holder = tile ? tile->superview() : nullptr;
  if (!holder) return;
  const double page = VmrScreenAdaptation::panelWidth();
  double offset = 0;
  if (auto scroll = std::dynamic_pointer_cast<ScrollView>(holder->superview())) offset = scroll->contentOffset().x;
  const Rect b = holder->frame();
  const double m = b.x() - offset;
  double x;
  if (std::abs(m) <= page / 2) {
    directionType_ = 0;
    x = m < 0 ? page : page + m;
  } else {
    directionType_ = 1;
    x = m + b.width() <= page ? page + m - side() - gap() : 2 * page - viewWidthForGaussianImageViewFrame();
  }
  auto main = VmrPanelSeam::shared()->mainScrollView();
  const double mainHeight = main ? main->frame().height() : 0;
  double y;
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) {
    y = b.y();
  } else {
    auto second = holder->superview();
    auto third = second ? second->superview() : nullptr;
    if (std::dynamic_pointer_cast<VmrCoverWallViewRight>(third))
      y = mainHeight - (2 * gap() + 3 * side()) + b.y();
    else
      y = mainHeight - b.height();
  }
  position_ = Point{x, y};
}

void VmrSubMenuView::calculateEndFrame() {
  const double h = Screen::mainScreen().bounds().height();
  if (h >= 736 || h < 480) {
    singleLineHeight_ = 50, fontSize_ = 21, leftAndRightEgdeWidth_ = 36.666668;
  } else if (h >= 667) {
    singleLineHeight_ = 45, fontSize_ = 19, leftAndRightEgdeWidth_ = 33;
  } else {
    singleLineHeight_ = 38, fontSize_ = 16, leftAndRightEgdeWidth_ = 28;
  }
  auto tile = pluginView();
  const double height = static_cast<double>(menuArray_.size()) * singleLineHeight_ + 4;
  const double tileHeight = tile ? tile->frame().height() : 0;
  const double y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? position_.y + gap() + tileHeight : position_.y - height - gap();
  openFrameInSuperview_ = Rect(position_.x, y, viewWidthForGaussianImageViewFrame(), height);
}

void VmrSubMenuView::addSelfToSuperView() {
  removeFromSuperview();
  const Rect open = openFrameInSuperview_;
  setFrame(Rect(open.x() - 10, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? open.y() : open.y() - 10, open.width() + 20, open.height() + 10));
  setBackgroundColor(Color::clear());
  setAlpha(0);
  setClipsToBounds(true);
  openFrameInMenu_ = Rect(10, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : 10, frame().width() - 20, frame().height() - 10);
  auto main = VmrPanelSeam::shared()->mainScrollView();
  menuSuperView_ = main;
  if (main) main->addSubview(std::static_pointer_cast<View>(shared_from_this()));
}

void VmrSubMenuView::initBGGaussianImageView() {
  if (!gaussianImageView_) {
    gaussianImageView_ = ImageView::initWithFrame(openFrameInMenu_);
    gaussianImageView_->setClipsToBounds(false);
    gaussianImageView_->setUserInteractionEnabled(true);
    Layer& layer = gaussianImageView_->layer();
    layer.setShadowColor(Color::black().withAlpha(0.5));
    layer.setShadowOffset(Size{0, 0});
    layer.setShadowOpacity(1.0);
    layer.setShadowRadius(3.0);
    auto border = View::initWithFrame(gaussianImageView_->bounds());
    border->setBackgroundColor(Color::clear());
    border->layer().setBorderWidth(2.0);
    border->layer().setBorderColor(Color::white().withAlpha(0.23));
    border->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
    gaussianImageView_->addSubview(border);
    addSubview(gaussianImageView_);
  }
  gaussianImageView_->setFrame(openFrameInMenu_);
  const Rect b = gaussianImageView_->bounds();
  const Rect shadow = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? Rect(-1, 0, b.width() + 2, b.height() + 1) : Rect(-1, -1, b.width() + 2, b.height() + 1);
  gaussianImageView_->layer().setShadowPath(BezierPath::withRect(shadow));
  renewMenuViewBgImage();
}

void VmrSubMenuView::renewMenuViewBgImage() {
  if (!gaussianImageView_) return;
  gaussianImageView_->setImage(nullptr);
  gaussianImageView_->setBackgroundColor(Color::clear());
  auto tile = pluginView();
  if (!tile) return;
  if (auto picture = tile->pluginBGIcon()->image()) {
    const Size panel = gaussianImageView_->bounds().size;
    const Size size = picture->size();
    auto bitmap = render::bitmapFor(*picture);
    if (bitmap && size.width > 0 && size.height > 0 && panel.width > 0 && panel.height > 0) {
      const double s = std::max(panel.width / size.width, panel.height / size.height);
      auto context = GraphicsContext::createBitmap(panel, 1);
      if (context) {
        const double top = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : size.height * s - panel.height;
        context->drawImage(*bitmap, Rect(0, -top, size.width * s, size.height * s));
        if (auto cut = context->makeImage())
          gaussianImageView_->setImage(VmrGuaussFilter::getVmrGuaussBlurImageWithRadius(5.0, render::imageFor(*cut)));
      }
    }
  }
  gaussianImageView_->setBackgroundColor(VmrTools::colorWithColorString(tile->pluginListItem()->iconColor, 1));
}

Rect VmrSubMenuView::getNameBtnFrameWithTag(long tag) const {
  const double i = static_cast<double>(tag - kEntryTag);
  return Rect(leftAndRightEgdeWidth_, i * singleLineHeight_ + 2,
              viewWidthForGaussianImageViewFrame() - 4 - leftAndRightEgdeWidth_, singleLineHeight_);
}

std::vector<std::shared_ptr<Button>> VmrSubMenuView::entryButtons() const {
  std::vector<std::shared_ptr<Button>> buttons;
  if (!gaussianImageView_) return buttons;
  for (const auto& view : gaussianImageView_->subviews())
    if (auto button = std::dynamic_pointer_cast<Button>(view)) buttons.push_back(button);
  return buttons;
}

void VmrSubMenuView::initWithNameBtns() {
  for (const auto& button : entryButtons()) button->removeFromSuperview();
  for (std::size_t i = 0; i < menuArray_.size(); ++i) createMenuNameUI(i);
  resetMsgCount();
}

void VmrSubMenuView::createMenuNameUI(std::size_t index) {
  const long tag = kEntryTag + static_cast<long>(index);
  const std::string& text = menuArray_[index];
  auto button = Button::initWithFrame(getNameBtnFrameWithTag(tag));
  const double tw = VmrTypeSet::getStringWidth(text, singleLineHeight_, fontSize_);
  const double width = button->frame().width();
  button->setContentEdgeInsets(EdgeInsets{0, 0, 0, width - tw});
  button->setBackgroundColor(Color::clear());
  button->setTag(tag);
  button->setExclusiveTouch(true);
  button->titleLabel()->setFont(Font::systemFontOfSize(fontSize_));
  button->titleLabel()->setTextAlignment(TextAlignment::Left);
  button->setTitle(text, control_state::kNormal);
  button->setTitleColor(Color::white(), control_state::kNormal);
  std::weak_ptr<VmrSubMenuView> weak = std::static_pointer_cast<VmrSubMenuView>(shared_from_this());
  button->addTarget(this, [weak](Control& sender) {
    if (auto menu = weak.lock()) menu->nameBtnClick(static_cast<Button&>(sender));
  }, control_event::kTouchUpInside);
  auto count = Label::initWithFrame(Rect(tw + 4, button->frame().height() / 2, width - tw, fontSize_ / 2));
  count->setBackgroundColor(Color::clear());
  count->setFont(Font::systemFontOfSize(fontSize_ / 2));
  count->setTextColor(Color::white());
  count->setTag(kEntryTag);
  button->addSubview(count);
  gaussianImageView_->addSubview(button);
}

void VmrSubMenuView::observeTile() {
  auto tile = pluginView();
  if (!tile) return;
  std::weak_ptr<VmrSubMenuView> weak = std::static_pointer_cast<VmrSubMenuView>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  pictureObserver_ = center.addObserverForName(tile->renewPluginViewBGImageNotification(), nullptr,
                                               [weak](const platform::Notification&) {
                                                 if (auto menu = weak.lock()) menu->renewMenuViewBgImage();
                                               });
  if (!contentObserver_)
    contentObserver_ = center.addObserverForName("VelmoraRenewPluginContentNotification", nullptr,
                                                 [weak](const platform::Notification&) {
                                                   if (auto menu = weak.lock()) menu->resetMsgCount();
                                                 });
}

void VmrSubMenuView::resetMsgCount() {
  auto tile = pluginView();
  const platform::Json& contents = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic();
  if (!tile || !contents.is_object() || contents.empty()) return;
  const auto buttons = entryButtons();
  for (const auto& [key, entry] : contents.items()) {
    (void)key;
    const platform::Json* code = platform::value::find(entry, "resultCode");
    if (!code || !code->is_string() || !equalsIgnoreCase(code->get<std::string>(), "0")) continue;
    const std::string id = platform::value::getString(entry, "pluginUid");
    if (id.empty()) continue;
    auto record = VmrPluginListManager::getPluginListItemPluginId(id);
    if (!record || record->parentPluginUid.empty()) continue;
    for (const auto& button : buttons) {
      const long index = button->tag() - kEntryTag;
      if (index < 0 || static_cast<std::size_t>(index) >= childIds_.size() ||
          !equalsIgnoreCase(childIds_[static_cast<std::size_t>(index)], id))
        continue;
      const platform::Json bizData = platform::value::getObject(entry, "bizData");
      const platform::Json* count = platform::value::find(bizData, "disMsgCount");
      if (count && count->is_string() && !count->get<std::string>().empty() &&
          !equalsIgnoreCase(count->get<std::string>(), "0")) {
        for (const auto& view : button->subviews())
          if (auto label = std::dynamic_pointer_cast<Label>(view); label && label->tag() == kEntryTag)
            label->setText("( " + count->get<std::string>() + " )");
      }
      break;
    }
  }
}

Rect VmrSubMenuView::panelStartFrame() const {
  const Rect open = openFrameInMenu_;
  const double h = open.height();
  return Rect(open.x(), VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? open.y() - h - 2 : open.y() + h, open.width(), h);
}

double VmrSubMenuView::closedEntryY() const {
  return VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? -singleLineHeight_ : static_cast<double>(menuArray_.size()) * singleLineHeight_;
}

void VmrSubMenuView::showClosedState() {
  if (gaussianImageView_) gaussianImageView_->setFrame(panelStartFrame());
  setAlpha(0);
  for (const auto& button : entryButtons()) {
    Rect frame = getNameBtnFrameWithTag(button->tag());
    frame.origin.y = closedEntryY();
    button->setFrame(frame);
  }
}

void VmrSubMenuView::showOpenState() {
  if (gaussianImageView_) gaussianImageView_->setFrame(openFrameInMenu_);
  setAlpha(1);
  for (const auto& button : entryButtons()) button->setFrame(getNameBtnFrameWithTag(button->tag()));
}

void VmrSubMenuView::enter(bool animated) {
  ViewAnimation::performWithoutAnimation([this] { showClosedState(); });
  isAnimationing_ = true;
  if (!animated) {
    showOpenState();
    isAnimationing_ = false;
    return;
  }
  auto self = std::static_pointer_cast<VmrSubMenuView>(shared_from_this());
  std::weak_ptr<VmrSubMenuView> weak = self;
  ViewAnimation::animateWithDuration(0.2, [self] {
    if (self->gaussianImageView_) self->gaussianImageView_->setFrame(self->openFrameInMenu_);
    self->setAlpha(1);
  });
  ViewAnimation::animateWithDuration(
      0.5,
      [self] {
        for (const auto& button : self->entryButtons()) button->setFrame(self->getNameBtnFrameWithTag(button->tag()));
      },
      [weak](bool) {
        if (auto menu = weak.lock()) menu->isAnimationing_ = false;
      });
}

void VmrSubMenuView::exit(bool animated) {
  ViewAnimation::performWithoutAnimation([this] { showOpenState(); });
  isAnimationing_ = true;
  if (!animated) {
    showClosedState();
    isAnimationing_ = false;
    return;
  }
  auto self = std::static_pointer_cast<VmrSubMenuView>(shared_from_this());
  std::weak_ptr<VmrSubMenuView> weak = self;
  ViewAnimation::animateWithDuration(0.2, [self] {
    for (const auto& button : self->entryButtons()) {
      Rect frame = self->getNameBtnFrameWithTag(button->tag());
      frame.origin.y = self->closedEntryY();
      button->setFrame(frame);
    }
  });
  ViewAnimation::animateWithDuration(
      0.5,
      [self] {
        if (self->gaussianImageView_) self->gaussianImageView_->setFrame(self->panelStartFrame());
        self->setAlpha(0);
      },
      [weak](bool) {
        auto menu = weak.lock();
        if (!menu) return;
        menu->isAnimationing_ = false;
        menu->removeFromSuperview();
        auto state = VmrGlobalVar::sharedVmrGlobalVar();
        if (state->menuView() == menu) state->setMenuView(nullptr);
      });
}

void VmrSubMenuView::nameBtnClick(Button& button) {
  const long tag = button.tag();
  auto highlight = View::initWithFrame(Rect(2, button.frame().y(), viewWidthForGaussianImageViewFrame() - 4,
                                            button.frame().height()));
  highlight->setBackgroundColor(Color::black());
  highlight->setAlpha(0.2);
  highlight->setTag(tag);
  gaussianImageView_->addSubview(highlight);
  std::weak_ptr<VmrSubMenuView> weak = std::static_pointer_cast<VmrSubMenuView>(shared_from_this());
  platform::RunLoop::main().performAfter(this, "removeSelectViewWhenMenuViewExit:", 0.1, [weak, tag] {
    if (auto menu = weak.lock()) menu->removeSelectViewWhenMenuViewExit(tag);
  });
}

void VmrSubMenuView::removeSelectViewWhenMenuViewExit(long tag) {
  if (gaussianImageView_)
    for (const auto& view : gaussianImageView_->subviews())
      if (view->tag() == tag && !std::dynamic_pointer_cast<Button>(view)) {
        view->removeFromSuperview();
        break;
      }
  menuViewExitAndDestory(false);
  auto delegate = delegate_.lock();
  auto tile = pluginView();
  if (!delegate || !tile) return;
  const auto children = VmrPluginListManager::getSubPluginListByParentPluginUid(tile->pluginListItem()->pluginUid);
  const long index = tag - kEntryTag;
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return;
  delegate->menuView(*this, children[static_cast<std::size_t>(index)]->pluginUid);
}

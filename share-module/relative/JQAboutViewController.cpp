/*
 * Builds the help page once, when its view loads: first the bar with its back button, then a
 * scrolling column of texts and pictures. Each item is placed at the bottom edge of the one before
 * it, so the order of creation is the order on the page, and a changed height moves everything
 * below it. Going back switches the enclosing tab bar controller to its first tab.
 */
#include "share-module/relative/JQAboutViewController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/overlay/JQModuleBar.h"

using platform::ui::Rect;

namespace {
double maxY(const platform::ui::View& view) { return view.frame().origin.y + view.frame().size.height; }

std::shared_ptr<platform::ui::Label> text(const Rect& frame, const std::string& words, platform::ui::Font font) {
  auto label = platform::ui::Label::initWithFrame(frame);
  label->setText(words);
  label->setFont(font);
  // Zero lets the words wrap over as many lines as they need. The frame stays as given, so a
  // longer text needs a taller frame from the caller.
  label->setNumberOfLines(0);
  return label;
}
}  // namespace

void JQAboutViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupBarItem();
  setupHelpViews();
}

void JQAboutViewController::setupBarItem() {
  // The button is kept by this controller, so a strong pointer in its action would keep both alive
  // for good.
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  backButton_ = JQModuleBar::setupBarItem(*this, "帮助说明", [weak] {
                  if (auto self = std::static_pointer_cast<JQAboutViewController>(weak.lock())) self->back();
                }).backButton;
}

void JQAboutViewController::back() {
  // Outside a tab bar controller there is nothing to switch and the call does nothing.
  if (auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

void JQAboutViewController::setupHelpViews() {
  const Rect screen = platform::ui::Screen::mainScreen().bounds();
  const double w = screen.size.width, h = screen.size.height;
  scroll_ = platform::ui::ScrollView::initWithFrame(view()->bounds());
  scroll_->setBackgroundColor(platform::ui::Color::colorWithRed(254.0 / 255, 244.0 / 255, 235.0 / 255, 1));
  scroll_->setShowsVerticalScrollIndicator(false);
  view()->addSubview(scroll_);

  band_ = platform::ui::View::initWithFrame(Rect(0, 0, w, h / 12 + 4));
  band_->setBackgroundColor(platform::ui::Color::white());
  scroll_->addSubview(band_);
  band_->addSubview(text(Rect(30, 2, w - 60, h / 12), "要使用分享塔维分享功能，首先要打开iPhone的Aridrop功能",
                         platform::ui::Font::systemFontOfSize(15)));
  auto second = text(Rect(30, maxY(*band_), w - 60, 7 * h / 96),
                     "开启AriDrop功能:只需从手机底部用手指向上滑动，即可上拉出菜单",
                     platform::ui::Font::boldSystemFontOfSize(13));
  scroll_->addSubview(second);
  first_ = platform::ui::ImageView::initWithFrame(Rect((w - 240) / 2, maxY(*second), 240, 360));
  first_->setImage(JQShareBundle::imagesNamedFromCustomBundle("image0"));
  scroll_->addSubview(first_);
  auto third = text(Rect(30, maxY(*first_), w - 60, 7 * h / 96),
                    "控制中心找到AirDrop,点击AirDrop把它打开。选择“所有人”即可使用分享功能。",
                    platform::ui::Font::boldSystemFontOfSize(13));
  scroll_->addSubview(third);
  second_ = platform::ui::ImageView::initWithFrame(Rect((w - 240) / 2, maxY(*third), 240, 270));
  second_->setImage(JQShareBundle::imagesNamedFromCustomBundle("image02"));
  scroll_->addSubview(second_);
  // On 320x568: 51.33 + 41.42 + 360 + 41.42 + 270 + 120 = 884.17, the last 120 being free space
  // under the second picture.
  scroll_->setContentSize({w, maxY(*second_) + 120});
}

#include "share-module/recommend/popup/JQtwoDimenCodeView.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "standin/user/TouchDriver.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/testing/ShareCatalogueTest.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace {

using platform::ui::Rect;
using standin::ShareCatalogueServer;

class JQtwoDimenCodeViewTest : public sharetest::ShareCatalogueTest {
 protected:
  void SetUp() override {
    ShareCatalogueTest::SetUp();
  }
  std::shared_ptr<JQappModer> app(const std::string& id) {
    auto record = JQappModer::fromDictionary(catalogue_->appWithPictures(id, "应用" + id, "金融", "恒信", "介绍"));
    record->companyDescription = "介绍";
    record->imasPlaceholer = {JQImage{"p", JQImage::kLogo, "app1_logo", ""}, JQImage{"q", JQImage::kQRCode, "app1_qrcode", ""}};
    return record;
  }
  // As a tile shows it.
  std::shared_ptr<JQtwoDimenCodeView> show(const std::shared_ptr<JQappModer>& record) {
    // The same object comes back on each call, so whatever an earlier record left in it must be
    // replaced by setModer. Tests count the entrance from the return of this function.
    auto popup = JQtwoDimenCodeView::sharedManager();
    popup->setFrame(platform::ui::Screen::mainScreen().bounds());
    popup->setModer(record);
    window_->addSubview(popup);
    return popup;
  }
  static double cardTop(const std::shared_ptr<JQtwoDimenCodeView>& popup) { return popup->backView()->frame().origin.y; }

  std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(JQtwoDimenCodeViewTest, TheCardSettlesAt120AndTheCodeFitsItOnBothScreens) {
  struct Case {
    platform::DeviceProfile::Preset device;
    double w, h;
  };
  for (const Case& c : {Case{platform::DeviceProfile::Preset::Phone320x568, 320, 568},
                        Case{platform::DeviceProfile::Preset::Phone375x667, 375, 667}}) {
    // The framework has already run SetUp once and will run TearDown once more at the end, so this
    // order keeps the pairs balanced while giving each device a fresh catalogue.
    TearDown();
    SetUp();
    useDevice(c.device);
    window_ = showKeyWindow();
    auto popup = show(app("a1"));
    // The card scales with the screen: 247 by 303.5 on 320x568, about 289.45 by 356.39 on 375x667.
    // Its left edge at 40 and its settled top at 120 do not scale.
    const double cw = 247 * c.w / 320;
    EXPECT_DOUBLE_EQ(popup->backView()->bounds().size.width, cw);
    EXPECT_DOUBLE_EQ(popup->backView()->bounds().size.height, 303.5 * c.h / 568);
    EXPECT_DOUBLE_EQ(popup->backView()->frame().origin.x, 40);
    // The code is a square inset 75 from each side of the card, so its side is 97 on the small
    // screen.
    EXPECT_EQ(popup->qrcode()->frame(), Rect(75, 150, cw - 150, cw - 150));
    platform::RunLoop::main().advance(0.35);
    EXPECT_DOUBLE_EQ(cardTop(popup), 120);
    // On the small screen this is 568 - 36 - 25 - 80 = 427.
    EXPECT_DOUBLE_EQ(popup->cancelButton()->frame().origin.y, c.h - 36 * c.h / 568 - 25 - 80);
    EXPECT_TRUE(popup->isUserInteractionEnabled());
    popup->tap();
    platform::RunLoop::main().advance(0.31);
    EXPECT_EQ(popup->superview(), nullptr);
  }
}

TEST_F(JQtwoDimenCodeViewTest, TapsWhileItComesOrGoesDoNothingAndItLeavesAfter300ms) {
  useDevice(platform::DeviceProfile::Preset::Phone320x568);
  window_ = showKeyWindow();
  standin::TouchDriver touch(window_);
  auto popup = show(app("a1"));
  touch.tap({10, 10});  // on the dimmed background, during the entrance
  platform::RunLoop::main().advance(0.3);
  EXPECT_EQ(popup->superview(), window_);
  touch.tap({10, 10});  // now it closes
  EXPECT_FALSE(popup->isUserInteractionEnabled());
  touch.tap({10, 10});  // each tap takes 0.05 s: the close began 0.05 s ago
  // 0.05 + 0.2 = 0.25 s into the close the popup is still there, and at 0.31 s it is gone. Had the
  // last tap restarted the close, it would still be showing at the second check.
  platform::RunLoop::main().advance(0.2);
  EXPECT_EQ(popup->superview(), window_);
  platform::RunLoop::main().advance(0.06);
  EXPECT_EQ(popup->superview(), nullptr);

  // The next showing starts below the edge again.
  auto again = show(app("a2"));
  EXPECT_EQ(again, popup);
  // The card's top edge lies exactly on the screen's bottom edge: centre 719.75 less half of 303.5
  // is 568.
  EXPECT_DOUBLE_EQ(again->backView()->center().y - again->backView()->bounds().size.height / 2, 568);
  again->willDissmiss();
  platform::RunLoop::main().advance(0.4);
}

TEST_F(JQtwoDimenCodeViewTest, PicturesArriveOverTheirPlaceholdersAndEmptyFieldsFallBack) {
  useDevice(platform::DeviceProfile::Preset::Phone320x568);
  window_ = showKeyWindow();
  // The delay leaves time to see the placeholder before the real picture replaces it.
  catalogue_->setPictureDelay("a1_qrcode.png", 0.3);
  auto record = app("a1");
  auto popup = show(record);
  auto placeholder = popup->qrcode()->image();
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->name(), "app1_qrcode");
  EXPECT_EQ(popup->title()->text(), "应用a1");
  EXPECT_EQ(popup->recomend()->text(), "介绍");
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return popup->qrcode()->image() && popup->qrcode()->image() != placeholder; }, 10));
  popup->tap();
  platform::RunLoop::main().advance(0.4);

  // No code picture: an empty code area; no name or description: the shipped ones.
  auto bare = JQappModer::create();
  bare->appNamePlaceholder = "保单管家";
  bare->companyDescriptionPlaceholder = "家庭保单统一管理。";
  popup = show(bare);
  EXPECT_FALSE(popup->qrcode()->image());
  EXPECT_EQ(popup->title()->text(), "保单管家");
  EXPECT_EQ(popup->recomend()->text(), "家庭保单统一管理。");
  popup->tap();
  platform::RunLoop::main().advance(0.4);
}

}  // namespace

/*
 * These tests drive a single card, 80 points wide, through its life: layout and text, the flip
 * between its faces, the download button, and its pictures. Taps and presses are made by calling
 * the card's methods or sending a control event, then time is advanced to just before or just
 * after a step is due. Pictures are loaded when the download notification is posted, so those
 * tests post it and poll until the card reports them as final. Expected sizes are computed from
 * the shared screen metrics instead of being written as fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/ui/Image.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/app-center/tests/VmrAppCenterTestSupport.h"

namespace {

using platform::Json;
using namespace platform::ui;

std::shared_ptr<VmrScreenAdaptation> metrics() { return VmrScreenAdaptation::sharedVmrScreenAdaptation(); }

// Characters a description of the test card (80 wide) holds on n lines.
double capacity(double lines) {
  // The text width is cut to whole points and then to whole characters, while the line count may
  // be fractional. With a gap of 5 and a font of 10, a line holds 70 / 10 = 7 characters, and 2.5
  // lines hold 17.5.
  return lines * std::trunc(std::trunc(80 - 2 * metrics()->downloadCenterLabelGap()) / metrics()->downloadCenterSmallFont());
}

std::string repeat(const std::string& unit, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += unit;
  return text;
}

// Length is counted in UTF-16 code units: "保" counts 1 and an emoji such as "😀" counts 2, although
// they take 3 and 4 bytes in UTF-8.
std::size_t units(const std::string& text) { return platform::text::utf8ToUtf16Lossy(text).size(); }

TEST_F(VmrAppCenterTest, TheDescriptionIsCutToItsCapacity) {
  struct Case {
    int dimension;
    double lines;
  } cases[] = {{1, 2.5}, {0, 1.5}};
  for (const auto& c : cases) {
    const double cap = capacity(c.lines);
    // One place is kept for the ellipsis. A capacity of 17.5 keeps 17 characters and shows 18 with
    // the ellipsis; a capacity of exactly 17 keeps 16 and shows 17.
    const int keep = static_cast<int>(std::ceil(cap)) - 1;
    const std::string longText = repeat("保", static_cast<int>(cap) + 3);
    // The longest text that still fits whole: 17 characters for a capacity of 17.5, shown without
    // an ellipsis.
    const std::string shortText = repeat("保", static_cast<int>(std::floor(cap)));
    auto view = card(app("a", {{"description", longText}}), 100, c.dimension);
    EXPECT_EQ(view->unInstallAppDesBGView()->text(), repeat("保", keep) + "…") << c.lines;
    EXPECT_EQ(view->installAppDesLabel()->text(), repeat("保", keep) + "…");
    // The label needs whole lines, so 2.5 lines become 3 and 1.5 become 2; the half line is kept
    // free by the character limit alone.
    EXPECT_EQ(view->unInstallAppDesBGView()->numberOfLines(), static_cast<int>(std::ceil(c.lines)));
    EXPECT_EQ(card(app("a", {{"description", shortText}}), 100, c.dimension)->unInstallAppDesBGView()->text(), shortText);
    EXPECT_EQ(card(app("a", {{"description", ""}}), 100, c.dimension)->unInstallAppDesBGView()->text(), "");
  }
  // A cut never splits a surrogate pair: the kept part holds whole characters only.
  const double cap = capacity(2.5);
  // As many emoji as the capacity has units make a text about twice too long, so it has to be cut.
  auto emoji = card(app("e", {{"description", repeat("😀", static_cast<int>(cap))}}));
  const std::string shown = emoji->unInstallAppDesBGView()->text();
  // These three bytes are U+FFFD in UTF-8, the character a lossy conversion puts in place of half
  // a surrogate pair.
  EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos);
  // An upper bound instead of an exact length, since dropping half a pair can leave the text one
  // unit shorter than the capacity allows.
  EXPECT_LE(units(shown), static_cast<std::size_t>(std::ceil(cap)));
  // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the string.
  EXPECT_EQ(shown.substr(shown.size() - 3), "…");
}

TEST_F(VmrAppCenterTest, FacesAndTexts) {
  auto m = metrics();
  auto view = card(app("a", {{"appName", "很长很长的应用名称"}}));
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_FALSE(view->foreGroundView()->isHidden());
  EXPECT_TRUE(view->backGroundView()->isHidden());
  // back face below the front face, the tap button on top
  const auto& subs = view->subviews();
  // This must be fatal, as the lines below index the three subviews.
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0], view->backGroundView());
  EXPECT_EQ(subs[1], view->foreGroundView());
  EXPECT_EQ(subs[2], view->tapButton());
  EXPECT_EQ(view->tapButton()->tag(), VmrAppView::kTapButtonTag);
  EXPECT_EQ(view->foreBGImageView()->tag(), VmrAppView::kBackgroundImageTag);
  EXPECT_EQ(view->backBGImageView()->tag(), VmrAppView::kBackgroundImageTag);
  EXPECT_EQ(view->foreLogoImageView()->tag(), VmrAppView::kLogoTag);
  const double side = m->downloadCenterLogoSide(), pad = m->downloadCenterLogoPad();
  // The logo sits in the bottom right corner of the 80 by 100 card, `pad` away from both edges.
  EXPECT_EQ(view->backLogoImageView()->frame(), Rect(80 - pad - side, 100 - pad - side, side, side));
  EXPECT_DOUBLE_EQ(view->maskView()->backgroundColor()->a, 0.7);
  // the dimmed texts lie in front of the mask
  const auto& front = view->foreGroundView()->subviews();
  // Subviews are drawn in order, so the last ones are in front; counting from the end leaves the
  // order behind the mask open.
  EXPECT_EQ(front[front.size() - 1], view->unInstallAppDesBGView());
  EXPECT_EQ(front[front.size() - 2], view->unInstallAppNameLabel());
  EXPECT_EQ(front[front.size() - 3], view->maskView());
  EXPECT_DOUBLE_EQ(view->unInstallAppNameLabel()->textColor().a, 0.5);
  EXPECT_DOUBLE_EQ(view->installAppNameLabel()->textColor().a, 1);
  const double big = m->downloadCenterBigFont();
  EXPECT_TRUE(view->unInstallAppNameLabel()->adjustsFontSizeToFitWidth());
  // A long name may shrink by two points at most: with a font of 12 the scale stops at 10 / 12.
  EXPECT_DOUBLE_EQ(view->unInstallAppNameLabel()->minimumScaleFactor(), (big - 2) / big);
  const Rect name = view->unInstallAppNameLabel()->frame();
  EXPECT_DOUBLE_EQ(name.x(), m->downloadCenterLabelGap());
  EXPECT_DOUBLE_EQ(name.y(), m->downloadCenterUpPad());
  EXPECT_NEAR(name.width(), 80 - 2 * m->downloadCenterLabelGap(), 1e-4);
  EXPECT_DOUBLE_EQ(name.height(), big);
  EXPECT_DOUBLE_EQ(view->unInstallAppDesBGView()->frame().y(),
                   m->downloadCenterUpPad() + big + m->downloadCenterInterPad());
  EXPECT_DOUBLE_EQ(view->labelTextColor().a, 0.5);
  // the background colour, and a face without one
  EXPECT_EQ(view->foreGroundView()->backgroundColor(), VmrTools::colorWithColorString("10,20,30", 1));
  // With no colour to fill it, the face must not claim to be opaque, or what lies behind it might
  // not be drawn.
  auto plain = card(app("p", {{"bgColor", ""}}));
  EXPECT_FALSE(plain->foreGroundView()->isOpaque());
}

TEST_F(VmrAppCenterTest, AnInstalledAppShowsItsBackFaceAndOpensItsScheme) {
  store(Json::array({app("a")}));
  install("pkga");
  auto view = card(app("a"));
  EXPECT_TRUE(view->isDownload());
  // The card starts on its back face without a flip, because the app was in the installed list
  // before the card was built.
  EXPECT_TRUE(view->hadFlipped());
  EXPECT_FALSE(view->backGroundView()->isHidden());
  EXPECT_EQ(view->subviews().back(), view->tapButton());
  EXPECT_DOUBLE_EQ(view->labelTextColor().a, 1);
  // The second tap must act like the first: both open the app and are counted, and neither brings
  // up a download button.
  for (int tap = 0; tap < 2; ++tap) {
    view->clickAppView();
    advance(0.5);
    EXPECT_FALSE(view->downloadButton());
  }
  const auto& opened = Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened.back(), "pkga://");
  EXPECT_EQ(events("已下载点击"), 2);
  EXPECT_EQ(events("未下载点击"), 0);
}

TEST_F(VmrAppCenterTest, TheFlipTurnsTheCardBetweenItsFaces) {
  auto view = card(app("a"));
  view->flipAnimation();
  // flipAnimation turns `isDownload` over at once, whether or not the app is installed;
  // `hadFlipped` follows when the animation has ended.
  EXPECT_TRUE(view->isDownload());
  EXPECT_FALSE(view->isUserInteractionEnabled());
  EXPECT_EQ(transitions(view.get()), 1);
  // The two steps bracket the flip's end: at 0.89 s it still runs, at 0.91 s it is over and the
  // card takes touches again.
  advance(0.89);
  EXPECT_FALSE(view->hadFlipped());
  advance(0.02);
  EXPECT_TRUE(view->hadFlipped());
  EXPECT_TRUE(view->isUserInteractionEnabled());
  // The tap button has to be back on top after a flip in either direction, otherwise a face would
  // cover it.
  EXPECT_EQ(view->subviews().back(), view->tapButton());
  view->flipAnimation();
  EXPECT_FALSE(view->isDownload());
  // On the way back the face is hidden as soon as the flip starts, before `hadFlipped` changes.
  EXPECT_TRUE(view->backGroundView()->isHidden());
  advance(0.91);
  EXPECT_FALSE(view->hadFlipped());
  EXPECT_EQ(transitions(view.get()), 2);
  EXPECT_EQ(view->subviews().back(), view->tapButton());
}

TEST_F(VmrAppCenterTest, AFlipCutShortLeavesTheCardTappable) {
  auto view = card(app("a"));
  view->flipAnimation();
  Application::shared().simulateEnterBackground();  // takes the running animations away
  advance(1);
  // The flip switched touches off, so its ending must switch them on again even when it was
  // interrupted; `hadFlipped` stays false because the turn was not completed.
  EXPECT_TRUE(view->isUserInteractionEnabled());
  EXPECT_FALSE(view->hadFlipped());
}

TEST_F(VmrAppCenterTest, TheDownloadButtonAppearsOnceAndShrinksAwayAfterThreeSeconds) {
  auto view = card(app("a", {{"appSize", ""}}));
  view->clickAppView();
  auto button = view->downloadButton();
  ASSERT_TRUE(button);
  EXPECT_TRUE(view->isBtnOnAnimation());
  EXPECT_FALSE(view->isUserInteractionEnabled());
  EXPECT_EQ(button->downloadTitleLabel()->text(), "下载");
  EXPECT_EQ(button->sizeLabel()->text(), "");
  // The middle of the 80 by 100 card.
  EXPECT_EQ(button->center(), Point(40, 50));
  // A radius of half the side makes the button a circle.
  EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), metrics()->downloadButtonButtonSize() / 2);
  const auto springs = AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Spring);
  ASSERT_EQ(springs.size(), 1u);
  EXPECT_DOUBLE_EQ(springs[0].duration, 0.3);
  EXPECT_DOUBLE_EQ(springs[0].damping, 0.6);
  EXPECT_DOUBLE_EQ(springs[0].velocity, 15);
  // a second tap while it appears does nothing
  view->clickAppView();
  // Called directly as well, since the guard has to hold without the tap's own check; neither call
  // adds an event or a second spring.
  view->showDownloadButton();
  EXPECT_EQ(view->downloadButton(), button);
  EXPECT_EQ(events("未下载点击"), 1);
  EXPECT_EQ(AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Spring).size(), 1u);

  // Just past the 0.3 s spring, after which the 3 s wait begins, so the button starts to leave at
  // about 3.3 s.
  advance(0.31);
  EXPECT_TRUE(view->isShowDownloadBtn());
  EXPECT_FALSE(view->isBtnOnAnimation());
  EXPECT_EQ(button->transform(), AffineTransform::identity());
  advance(2.9);  // 3.21 s
  EXPECT_EQ(button->transform(), AffineTransform::identity());
  advance(0.15);  // the 3 s timer fired: 0.1 s up to 1.2
  // The transform reads as the animation's target from the moment a stage starts, so 1.2 is seen
  // here at 3.36 s although that stage ends at about 3.4 s.
  EXPECT_EQ(button->transform(), AffineTransform::makeScale(1.2, 1.2));
  EXPECT_TRUE(view->isBtnOnAnimation());
  advance(0.1);  // then 0.2 s down to 0.01
  EXPECT_EQ(button->transform(), AffineTransform::makeScale(0.01, 0.01));
  // The button stays in place until the second stage has ended, at about 3.6 s.
  EXPECT_TRUE(view->downloadButton());
  advance(0.2);
  EXPECT_FALSE(view->downloadButton());
  EXPECT_FALSE(view->isShowDownloadBtn());
  std::vector<double> durations;
  // The spring that brought the button in is recorded for the same view, so it is filtered out by
  // kind.
  for (const auto& record : AnimationRecorder::shared().recordsForView(button.get()))
    if (record.kind == AnimationRecord::Kind::Block) durations.push_back(record.duration);
  EXPECT_EQ(durations, (std::vector<double>{0.1, 0.2}));
  EXPECT_TRUE(view->isUserInteractionEnabled());
}

TEST_F(VmrAppCenterTest, TheDownloadButtonOpensOnlyAStoreAddress) {
  // Registering the scheme as the application's own makes the "agentapp" case one the system could
  // open, yet the card still has to refuse it.
  Application::shared().setOwnURLSchemes({"agentapp"});
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {{"https://store.example/a", true},  {"http://store.example/a", true},
               {"itms-apps://store.example/a", true}, {"javascript:alert(1)", false},
               {"agentapp://open?x=1", false},     {"unknownscheme://a", false},
               {"", false}};
  for (const auto& c : cases) {
    // Opened addresses add up over the loop, so each case compares with the count before it.
    const std::size_t before = Application::shared().openedURLs().size();
    auto view = card(app("a", {{"iosUrl", c.url}}));
    view->clickAppView();
    advance(0.31);
    // The button appears even for an empty or refused address; the address is judged when the
    // button is pressed.
    ASSERT_TRUE(view->downloadButton()) << c.url;
    view->downloadButton()->sendActionsForControlEvents(control_event::kTouchUpInside);
    const auto& opened = Application::shared().openedURLs();
    EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0)) << c.url;
    if (c.opens) {
      EXPECT_EQ(opened.back(), c.url);
    }
    EXPECT_EQ(notice(), c.opens ? "" : VmrAppView::kWrongAddressMessage) << c.url;
    // the button goes at once, greyed, and is removed after 0.5 s
    EXPECT_DOUBLE_EQ(view->downloadButton()->backgroundColor()->a, 0.5);
    // 0.49 s and then 0.51 s after the press lie on either side of the 0.5 s removal.
    advance(0.49);
    EXPECT_TRUE(view->downloadButton());
    advance(0.02);
    EXPECT_FALSE(view->downloadButton());
    advance(3);  // the notice fades away; no timer is left to hide a button
    EXPECT_EQ(notice(), "");
  }
  // The press is counted before or regardless of the address check, so refused addresses count
  // too.
  EXPECT_EQ(events("下载按钮点击"), static_cast<int>(std::size(cases)));
}

TEST_F(VmrAppCenterTest, OfflineTheButtonShowsTheNoNetworkNotice) {
  offline();
  auto view = card(app("a"));
  view->clickAppView();
  advance(0.31);
  // The card has a usable https address by default, so it is the missing network that keeps it
  // from being opened.
  view->clickDownloadBtn();
  EXPECT_EQ(notice(), "您的网络无法连接，请稍后重试");
  EXPECT_TRUE(Application::shared().openedURLs().empty());
}

TEST_F(VmrAppCenterTest, ADestroyedCardLeavesNoWorkBehind) {
  // Weak pointers show whether a timer or animation still owns a card after the test drops its own
  // reference at the end of the inner scope.
  std::weak_ptr<VmrAppView> gone;
  {
    auto view = card(app("a"));
    view->clickAppView();
    advance(0.31);
    gone = view;
  }
  EXPECT_TRUE(gone.expired());
  advance(5);  // the 3 s timer was cancelled with the card
  std::weak_ptr<VmrAppView> reset;
  {
    auto view = card(app("b"));
    view->clickAppView();
    advance(0.31);
    // This time the card is destroyed while the 0.5 s removal after a press is pending, not the 3
    // s wait.
    view->clickDownloadBtn();
    reset = view;
  }
  EXPECT_TRUE(reset.expired());
  // Running past the removal time lets a leftover callback show itself by touching the destroyed
  // card.
  advance(1);
}

TEST_F(VmrAppCenterTest, PicturesComeFromTheServerAndTheBundle) {
  const std::string logo = tiles->tileUrl("logo", "png");
  const std::string back = tiles->tileUrl("back", "png");
  auto view = card(app("a", {{"picSrc", logo}, {"bgImgs", Json::array({{{"imgId", "7"}, {"imgUrl", back}}})}}), 40);
  // Building the card does not fetch the logo: after the drain in `card` it is still missing, and
  // it waits for the notification below.
  EXPECT_FALSE(view->isLogoImageUpdated());
  EXPECT_FALSE(view->foreLogoImageView()->image());
  platform::NotificationCenter::defaultCenter().post(VmrAppView::kDownloadImageSourceNotification);
  // Each poll drains, because a picture arriving on a worker reaches the card through the main
  // loop.
  ASSERT_TRUE(waitFor([&] {
    drain();
    return view->isLogoImageUpdated() && view->isBGImageUpdated();
  }));
  ASSERT_TRUE(view->foreLogoImageView()->image());
  EXPECT_EQ(view->foreLogoImageView()->image(), view->backLogoImageView()->image());
  // The background (asked for at twice the card's width, squared) is cut to the card's aspect.
  auto picture = view->foreBGImageView()->image();
  ASSERT_TRUE(picture);
  EXPECT_NEAR(picture->size().width / picture->size().height, 80.0 / 40, 0.02);
  // Both faces share one picture, so the logo is requested once and not once for each face.
  EXPECT_EQ(tiles->requestsFor("logo", "png"), 1u);
  // A final picture is not asked for again.
  platform::NotificationCenter::defaultCenter().post(VmrAppView::kDownloadImageSourceNotification);
  drain();
  EXPECT_EQ(tiles->requestsFor("logo", "png"), 1u);
}

TEST_F(VmrAppCenterTest, ARedrawForANewAppFetchesItsPicturesAgain) {
  auto view = card(app("a", {{"bgImgs", Json::array({{{"imgId", "1"}, {"imgUrl", ""}}})}}));
  EXPECT_TRUE(view->isBGImageUpdated());  // no address: nothing more to fetch
  // `app` sets no `picSrc`, so the logo too has nothing to wait for and counts as final.
  EXPECT_TRUE(view->isLogoImageUpdated());
  const std::string back = tiles->tileUrl("other", "png");
  view->setAppListItem(VmrAppListItem::getInstanceFromJSONDictionary(
      app("b", {{"bgImgs", Json::array({{{"imgId", "2"}, {"imgUrl", back}}})}})));
  // The redraw has to clear the final state left by the first app; otherwise the next notification
  // would skip the new background.
  view->reDrawAppView();
  drain();
  EXPECT_FALSE(view->isBGImageUpdated());
  // The name ends in the app's id, so it must follow the card to app "b".
  EXPECT_EQ(view->renewAppViewBgImageNotification(), "VelmoraRenewAppViewBgImageNotification-b");
  platform::NotificationCenter::defaultCenter().post(VmrAppView::kDownloadImageSourceNotification);
  ASSERT_TRUE(waitFor([&] {
    drain();
    return view->isBGImageUpdated();
  }));
  EXPECT_EQ(tiles->requestsFor("other", "png"), 1u);
}

TEST_F(VmrAppCenterTest, CutPicturesKeepTheCardsAspect) {
  auto view = card(app("a"), 160);  // aspect 0.5
  // The cut starts at the top-left corner and stays inside the picture.
  struct Case {
    Size image;
    Size cut;
  } cases[] = {{{200, 100}, {50, 100}}, {{100, 100}, {100, 100}}, {{100, 300}, {100, 200}}};
  // A card of 80 by 160 has the aspect 0.5. A 200 by 100 picture keeps its height and is cut to
  // 100 * 0.5 = 50 wide; a 100 by 300 picture keeps its width and is cut to 100 / 0.5 = 200 high.
  for (const auto& c : cases) {
    // The buffer holds four bytes a pixel, so 200 by 100 needs 80000 bytes.
    platform::Data pixels(static_cast<std::size_t>(c.image.width * c.image.height * 4), 0xFF);
    auto cut = view->getCutImage(Image::create(c.image, 1, Image::Orientation::Up, pixels));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), c.cut) << c.image.width << "x" << c.image.height;
  }
}

}  // namespace

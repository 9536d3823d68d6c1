/*
 * Drives single tiles built from a stored catalogue and checks what they show: frames, cut titles,
 * the red point, the icon and the embedded operation page. A test stores its plug-ins first,
 * because a tile is built from the stored item, then replaces the content dictionary and calls
 * renewPluginContent so that the tile reads it. Event and animation records are shared, so they
 * are compared with an earlier count or matched by view. Time moves by advancing the main run
 * loop, which also decides when icons expire.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/ui/LayerAnimation.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/plugin-center/operation/VmrOperationPluginTools.h"
#include "plugin-sdk/plugin-center/tiles/tests/VmrTileTestSupport.h"

namespace {

using platform::Json;
using namespace platform::ui;

// Matches by view pointer, so flips of other tiles in the shared recorder do not count. The view
// must still be alive, or a new one could have the same address.
int flips(const View* view) {
  int n = 0;
  for (const auto& record : AnimationRecorder::shared().recordsOfKind(AnimationRecord::Kind::Transition))
    if (record.view == view && record.name == "flipFromLeft") ++n;
  return n;
}

// All expected values are computed from side() and gap(), so the test holds for any screen size
// the configuration gives.
TEST_F(VmrTileTest, ShapesAndMetrics) {
  store(Json::array({plugin("double", {{"colSpan", "2"}, {"shape", "circular"}}),
                     plugin("single", {{"shape", "Circular"}}), plugin("sub", {{"shape", "Circular"}, {"detail", "d"}}),
                     plugin("rounded", {{"shape", "RoundedCorner"}})}));
  const double l = side(), g = gap();
  auto capsule = tile("double");
  // A tile of colSpan 2 covers two cells and the gap between them. Its content view is inset by
  // 2.5 on each edge, which is where the 5 taken off the width and height comes from.
  EXPECT_DOUBLE_EQ(capsule->frame().width(), 2 * l + g);
  EXPECT_EQ(capsule->contentView()->frame(), Rect(2.5, 2.5, 2 * l + g - 5, l - 5));
  // Half the content height makes the short ends full semicircles; the title then starts a quarter
  // of that height in, clear of the curve.
  EXPECT_DOUBLE_EQ(capsule->contentView()->layer().cornerRadius(), (l - 5) / 2);
  EXPECT_DOUBLE_EQ(capsule->titleLabel()->frame().x(), (l - 5) / 4);

  const double font = VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginTitleFont();
  auto single = tile("single");
  // Without a detail the title line is centred in the content height and raised by 2. With a
  // detail, below, it moves up so that its top is one font height less 2 above the middle, leaving
  // room for the second line.
  EXPECT_DOUBLE_EQ(single->titleLabel()->frame().y(), (l - 5 - font) / 2 - 2);
  EXPECT_EQ(single->titleLabel()->textAlignment(), TextAlignment::Center);
  auto withDetail = tile("sub");
  EXPECT_DOUBLE_EQ(withDetail->titleLabel()->frame().y(), (l - 5) / 2 - font + 2);
  EXPECT_DOUBLE_EQ(withDetail->detailLabel()->frame().y(),
                   withDetail->titleLabel()->frame().maxY() +
                       VmrScreenAdaptation::sharedVmrScreenAdaptation()->pluginTitleGap());
  EXPECT_DOUBLE_EQ(tile("rounded")->contentView()->layer().cornerRadius(), 20);
  // The tap button is on top of everything.
  EXPECT_EQ(single->contentView()->subviews().back(), single->tapButton());
  EXPECT_EQ(single->tapButton()->accessibilityLabel(), "single");
}

// The title must be shortened, yet still be the beginning of the original: rfind with position 0
// can match only at the start, so 0 means a true prefix.
TEST_F(VmrTileTest, TitlesAreCutAtWholeCharacters) {
  store(Json::array({plugin("long", {{"title", "保险客户管理中心保险客户管理中心"}}), plugin("emoji", {{"title", "😀😀😀😀😀😀😀😀😀😀😀"}})}));
  auto view = tile("long");
  const std::string shown = view->titleLabel()->text();
  EXPECT_LT(shown.size(), std::string("保险客户管理中心保险客户管理中心").size());
  EXPECT_EQ(std::string("保险客户管理中心保险客户管理中心").rfind(shown, 0), 0u);
  const std::string emoji = tile("emoji")->titleLabel()->text();
  EXPECT_EQ(emoji.find("\xEF\xBF\xBD"), std::string::npos);  // no half of a pair
  // Each of these emoji takes four bytes in UTF-8 and two units in UTF-16, so a length divisible
  // by four means that no partial character is left over.
  EXPECT_EQ(emoji.size() % 4, 0u);
}

// The cases run on one tile and their order matters: the null count comes last, after "12", and
// must leave both the visible point and its number as they were.
TEST_F(VmrTileTest, RedPointCounts) {
  store(Json::array({plugin("p", {{"hasMessage", "Y"}}), plugin("parent", {{"hasMessage", "Y"}, {"pluginSet", Json::array({plugin("c1"), plugin("c2")})}})}));
  auto view = tile("p");
  struct Case {
    Json count;
    bool hidden;
  } cases[] = {{"5", false}, {"0", true}, {"", true}, {"12", false}, {nullptr, false}};
  for (const auto& c : cases) {
    setContent({{"p", content("p", "t", c.count)}});
    view->renewPluginContent();
    EXPECT_EQ(view->redPoint()->isHidden(), c.hidden) << c.count.dump();
  }
  EXPECT_EQ(view->redPoint()->numLabel()->text(), "12");  // a count that is no text changes nothing
  // With no entry at all for the plug-in the point goes away, unlike an entry whose count is no
  // text.
  setContent(Json::object());
  view->renewPluginContent();
  EXPECT_TRUE(view->redPoint()->isHidden());

  // A parent has no entry of its own here; its number is the sum over its children, 2 + 3 = 5.
  auto parent = tile("parent");
  setContent({{"c1", content("c1", "a", "2")}, {"c2", content("c2", "b", "3")}});
  parent->renewPluginContent();
  EXPECT_FALSE(parent->redPoint()->isHidden());
  EXPECT_EQ(parent->redPoint()->numStr(), "5");
  EXPECT_FALSE(parent->redPoint()->numLabel());  // the dot only
}

// The tile is built before the content is set, so the first renewal is the one that sees the
// change and the second finds nothing new.
TEST_F(VmrTileTest, TheSameCountReportsOnceAndANewTitleFlipsOnce) {
  store(Json::array({plugin("p", {{"hasMessage", "Y"}})}));
  auto view = tile("p");
  // The recorder may already hold such events, so only the difference is checked.
  const int before = events("红点提醒");
  setContent({{"p", content("p", "新标题", "3")}});
  view->renewPluginContent();
  view->renewPluginContent();
  EXPECT_EQ(events("红点提醒"), before + 1);
  EXPECT_EQ(flips(view.get()), 1);
  EXPECT_EQ(view->titleLabel()->text(), "新标题");
  // The same content in the other layout is tracked apart.
  auto other = tile("p", 1);
  // No renewal is called on this tile: building it already reads the content. It flips although
  // the first tile has shown the same title, because its view type differs.
  EXPECT_EQ(flips(other.get()), 1);
}

// Covers two reasons to ignore content: the plug-in's hasMessage is not "Y", or the entry itself
// is unusable.
TEST_F(VmrTileTest, ContentThatIsNotShown) {
  store(Json::array({plugin("n", {{"hasMessage", "n"}}), plugin("p", {{"hasMessage", "Y"}, {"title", "own"}})}));
  setContent({{"n", content("n", "x", "4")}});
  auto never = tile("n");
  EXPECT_TRUE(never->redPoint()->isHidden());
  EXPECT_EQ(never->titleLabel()->text(), "T n");

  auto view = tile("p");
  // The first entry has result code "0" but an object as title and a number as count; the second
  // has proper texts but result code "1". Both must leave the catalogue title, show no point and
  // cause no flip.
  for (const Json& entry : {content("p", Json::object(), 4), content("p", "x", "4", "1")}) {
    setContent({{"p", entry}});
    view->renewPluginContent();
    EXPECT_TRUE(view->redPoint()->isHidden()) << entry.dump();
    EXPECT_EQ(view->titleLabel()->text(), "own") << entry.dump();
  }
  EXPECT_EQ(flips(view.get()), 0);
}

// Each iconType has its own end: "0" lasts until the tap, "1" for a time span and "2" until the
// end of a window. Tiles are built anew for each check, so the outcome must come from stored state
// and not from the view.
TEST_F(VmrTileTest, IconRules) {
  auto& loop = platform::RunLoop::main();
  // The window runs from one minute ago to one minute ahead, so it is open now and over after any
  // of the advances below.
  const std::string start = platform::date::format(platform::clock::wallNow() - 60, "yyyy-MM-dd HH:mm:ss");
  const std::string end = platform::date::format(platform::clock::wallNow() + 60, "yyyy-MM-dd HH:mm:ss");
  store(Json::array({plugin("tap", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "0"}, {"iconVersion", "1"}}),
                     plugin("span", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "1"}, {"iconTimeSpan", "0.5"}}),
                     plugin("window", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "2"},
                                       {"iconStartTime", start}, {"iconEndTime", end}})}));
  auto tapped = tile("tap");
  EXPECT_FALSE(tapped->pluginLogoIcon()->isHidden());
  tapped->clickPluginView();
  EXPECT_TRUE(tile("tap")->pluginLogoIcon()->isHidden());  // tapped: hidden from now on
  store(Json::array({plugin("tap", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "0"}, {"iconVersion", "2"}})}));
  EXPECT_FALSE(tile("tap")->pluginLogoIcon()->isHidden());  // a new version shows it again

  // The list stored just above held only "tap", so the other two have to be stored again before
  // their tiles can be built.
  store(Json::array({plugin("span", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "1"}, {"iconTimeSpan", "0.5"}}),
                     plugin("window", {{"iconImg", "http://127.0.0.1:1/i.png"}, {"iconType", "2"},
                                       {"iconStartTime", start}, {"iconEndTime", end}})}));
  EXPECT_FALSE(tile("span")->pluginLogoIcon()->isHidden());
  // A span of "0.5" is half an hour: at 29 minutes the icon is still there, and at 29 + 2 = 31
  // minutes it is gone.
  loop.advance(29 * 60);
  EXPECT_FALSE(tile("span")->pluginLogoIcon()->isHidden());  // a new tile, as after a restart
  loop.advance(2 * 60);
  EXPECT_TRUE(tile("span")->pluginLogoIcon()->isHidden());
  EXPECT_TRUE(tile("window")->pluginLogoIcon()->isHidden());  // past its end now
}

// The page may read files beside it, but neither a file one folder up nor another address may be
// reached from it. The outside file lies directly in the operation folder, where "../" from the
// page's folder leads.
TEST_F(VmrTileTest, TheOperationPageStaysInItsFolder) {
  namespace fm = platform;
  fm::FileManager::createDirectoryAtPath(VmrOperationPluginTools::htmlResourcePath());
  const std::string outside = VmrOperationPluginTools::operationResourcePath() + "/secret.txt";
  fm::FileManager::writeAtomically(outside, std::string("secret"));
  fm::FileManager::writeAtomically(VmrOperationPluginTools::htmlResourcePath() + "/in.txt", std::string("inside"));
  // The request is synchronous, so the script call returns the file's text directly; an exception
  // becomes "refused" instead of breaking the evaluation.
  fm::FileManager::writeAtomically(
      VmrOperationPluginTools::indexHtmlPath(),
      std::string("<html><body><script>"
                  "function read(u){try{var x=new XMLHttpRequest();x.open('GET',u,false);x.send();return x.responseText;}"
                  "catch(e){return 'refused';}}</script></body></html>"));
  // The stored start and end times must enclose the present, here from a minute ago to an hour
  // ahead, for the operation page to be due.
  VmrUserDefaultsConfig::setStrData(platform::date::format(platform::clock::wallNow() - 60, "yyyy-MM-dd HH:mm:ss"),
                                    VmrOperationPluginTools::kStartTimeKey);
  VmrUserDefaultsConfig::setStrData(platform::date::format(platform::clock::wallNow() + 3600, "yyyy-MM-dd HH:mm:ss"),
                                    VmrOperationPluginTools::kEndTimeKey);
  store(Json::array({plugin("op", {{"isOperationMagnet", "Y"}})}));
  // Built without draining the loop: the page stays hidden until its load has finished.
  auto view = VmrPluginView::initWithPluginListItem(VmrPluginListManager::getPluginListItemPluginId("op"), 10003, 0);
  auto page = view->operationWebView();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isHidden());
  // The load ends at no fixed time, so the test polls until the page appears; scripts run before
  // that could miss the read function.
  ASSERT_TRUE(waitFor([&] { return !page->isHidden(); }));
  EXPECT_EQ(page->stringByEvaluatingJavaScriptFromString("read('in.txt')"), "inside");
  EXPECT_NE(page->stringByEvaluatingJavaScriptFromString("read('../secret.txt')"), "secret");
  const std::string before = page->request().url;
  page->stringByEvaluatingJavaScriptFromString("location.href='http://127.0.0.1:1/elsewhere.html'");
  // A navigation would start only once the loop runs, so the loop is drained before the address is
  // compared.
  drain();
  EXPECT_EQ(page->request().url, before);
  EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->isOperationPluginShowing());
}

}  // namespace

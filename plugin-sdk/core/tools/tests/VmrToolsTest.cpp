/*
 * Exercises the stateless utilities by putting the platform's shared state in place first (device
 * profile, reachability, user defaults, cookie jar, bundle, global SDK state) and then comparing
 * what the calls return or change. The fixture installs a fake plug-in center, which supplies the
 * plug-in addresses for the cookie tests and records the pages that the message center opens. Work
 * that the utilities hand to the main queue becomes visible only after a test runs the main loop,
 * so several checks are made once before and once after it. Time checks rely on the test clock
 * standing at kStartWallTime.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::RunLoop;
using platform::net::HTTPCookie;
using platform::net::HTTPCookieStorage;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::Color;

// A plug-in center with a fixed catalogue that records what it opens.
class FakePluginCenter : public VmrPluginCenterSeam {
 public:
  PluginList getPluginList() override { return plugins; }
  // Records the address and the login flag in place of showing a page, so a test can check both
  // what was opened and how.
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
    opened.emplace_back(item->url, isNeedBackLogin);
  }
  // Fills in only the address, which is all that the domain lookup needs from an item.
  void addPlugin(const std::string& url) {
    auto item = std::make_shared<VmrPluginListItem>();
    item->url = url;
    plugins.push_back(item);
  }
  PluginList plugins;
  std::vector<std::pair<std::string, bool>> opened;
};

// Keeps its own pointer to the installed fake, so tests can add plug-ins and read the records
// after the SDK has started to use it.
class VmrToolsTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    plugins = std::make_shared<FakePluginCenter>();
    VmrPluginCenterSeam::install(plugins);
  }
  std::shared_ptr<FakePluginCenter> plugins;
};

TEST_F(VmrToolsTest, ColoursFromText) {
  // The pairs ff, 88 and 00 are 255, 136 and 0.
  const Color orange = VmrTools::colorWithHexString("#ff8800", 1);
  EXPECT_TRUE(orange.isNearly(Color::rgb255(255, 136, 0)));
  EXPECT_EQ(VmrTools::colorWithHexString(" FF8800\n", 1), orange);
  EXPECT_EQ(VmrTools::colorWithHexString("#FF8800", 0.5).a, 0.5);
  // These hold 3, 5, 7 and 0 digits, so the short three-digit form is refused too; six are
  // required.
  for (const char* clear : {"#FFF", "12345", "1234567", ""})
    EXPECT_EQ(VmrTools::colorWithHexString(clear, 1), Color::clear()) << clear;

  EXPECT_EQ(VmrTools::colorWithColorString("255,255,255", 1), Color::white());
  EXPECT_TRUE(VmrTools::colorWithColorString("0,128,9", 1)->isNearly(Color::rgb255(0, 128, 9)));
  // In turn: a part above 255, spaces between the parts, too few parts, no text, letters and too
  // many parts.
  for (const char* none : {"256,0,0", "1, 2, 3", "1,2", "", "a,b,c", "1,2,3,4"})
    EXPECT_FALSE(VmrTools::colorWithColorString(none, 1)) << none;
}

// The first two addresses share a host, which is listed once and in its original letter case; the
// third has no host and is skipped. The cookies carry the lower-case domain, so deleting them
// depends on a comparison that ignores case.
TEST_F(VmrToolsTest, PluginCookiesByCaseLeadingDotButNotSubDomains) {
  plugins->addPlugin("http://Plugin.Example.com/index.html");
  plugins->addPlugin("https://Plugin.Example.com/other");
  plugins->addPlugin("not a url");
  EXPECT_EQ(VmrTools::getPluginDomains(), (std::vector<std::string>{"Plugin.Example.com"}));

  auto& jar = HTTPCookieStorage::sharedHTTPCookieStorage();
  jar.setCookieString("http://plugin.example.com/", "host=1");
  jar.setCookieString("http://plugin.example.com/", "dotted=1; Domain=.plugin.example.com");
  jar.setCookieString("http://a.plugin.example.com/", "sub=1");
  jar.setCookieString("http://other.com/", "other=1");
  VmrTools::deleteCookies();
  std::vector<std::string> left;
  for (const auto& cookie : jar.cookies()) left.push_back(cookie.name);
  // The cookie of a.plugin.example.com stays, although its domain ends in the plug-in's: a match
  // on the ending alone would delete it.
  EXPECT_EQ(left, (std::vector<std::string>{"sub", "other"}));
}

// With no plug-in stored the domain list is empty, and an empty list must not be taken to match
// every cookie.
TEST_F(VmrToolsTest, NoPluginDomainsDeletesNothing) {
  auto& jar = HTTPCookieStorage::sharedHTTPCookieStorage();
  jar.setCookieString("http://plugin.example.com/", "host=1");
  VmrTools::deleteCookies();
  EXPECT_EQ(jar.cookies().size(), 1u);
}

TEST_F(VmrToolsTest, LoginTimeOutAfter900SecondsEitherWay) {
  // Has to run before the loop below stores a stamp, as it covers the missing key.
  EXPECT_TRUE(VmrTools::isLoginTimeout());  // nothing stored
  // The wall time is in seconds and the stored stamp in milliseconds.
  const double now = kStartWallTime * 1000;
  // The limit itself counts as timed out: 899000 ms is 899 s and still valid, 900000 ms is exactly
  // 900 s and is not. A stamp 900 s in the future is refused as well, which covers a clock that
  // was set back after the login.
  struct Case {
    std::string stored;
    bool timedOut;
  } cases[] = {
      {"0", true},
      {std::to_string(static_cast<long long>(now - 899000)), false},
      {std::to_string(static_cast<long long>(now - 900000)), true},
      {std::to_string(static_cast<long long>(now + 900000)), true},
      {std::to_string(static_cast<long long>(now)), false},
  };
  for (const auto& c : cases) {
    VmrUserDefaultsConfig::setStrData(c.stored, "VelmoraLoginTimeStampKey");
    EXPECT_EQ(VmrTools::isLoginTimeout(), c.timedOut) << c.stored;
  }
}

// With 10 by 15 the factor shows directly: 2 gives 20 and 30, 3 gives 30 and 45. The heights 480
// and 736 are the first of their ranges.
TEST_F(VmrToolsTest, SizedImageUrlsByScreenHeight) {
  struct Case {
    platform::DeviceProfile::Preset device;
    const char* url;
  } cases[] = {
      {platform::DeviceProfile::Preset::Phone320x480, "http://i.cn/a.png?imageView2/2/w/20/h/30"},
      {platform::DeviceProfile::Preset::Phone375x667, "http://i.cn/a.png?imageView2/2/w/20/h/30"},
      {platform::DeviceProfile::Preset::Phone414x736, "http://i.cn/a.png?imageView2/2/w/30/h/45"},
  };
  for (const auto& c : cases) {
    useDevice(c.device);
    EXPECT_EQ(VmrTools::getQiniuImageUrl("http://i.cn/a.png", 10, 15), c.url);
  }
  auto profile = platform::DeviceProfile::current();
  // Covers the range below 480 by changing a copy of the current profile; here the factor is 3
  // again, so 1 by 1 becomes 3 by 3.
  profile.screenHeight = 460;
  useDevice(profile);
  EXPECT_EQ(VmrTools::getQiniuImageUrl("u", 1, 1), "u?imageView2/2/w/3/h/3");
}

TEST_F(VmrToolsTest, RandomDigitGroupsStartWithOne) {
  EXPECT_EQ(VmrTools::getRandomNumberWithBit(0), "");
  EXPECT_EQ(VmrTools::getRandomNumberWithBit(-1), "");
  // Two groups of 8 digits make 16. Each group lies between 10000000 and 19999999, so positions 0
  // and 8 must both hold a 1.
  const std::string key = VmrTools::getRandomNumberWithBit(2);
  ASSERT_EQ(key.size(), 16u);
  EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(key[0], '1');
  EXPECT_EQ(key[8], '1');
  // Each group has 10^7 possible values, so two keys of two groups agree by chance once in 10^14
  // calls.
  EXPECT_NE(key, VmrTools::getRandomNumberWithBit(2));
}

// The first two cases pair a status with a radio that would give another code, which shows that
// the radio counts only on a cellular connection. The last radio, CDMA1x, gets the 3G code.
TEST_F(VmrToolsTest, NetworkCodePerStatusAndRadio) {
  struct Case {
    NetworkStatus status;
    const char* radio;
    int code;
  } cases[] = {
      {NetworkStatus::NotReachable, platform::radio::kLTE, 0},
      {NetworkStatus::ReachableViaWiFi, platform::radio::kEdge, 1},
      {NetworkStatus::ReachableViaWWAN, platform::radio::kLTE, 2},
      {NetworkStatus::ReachableViaWWAN, platform::radio::kWCDMA, 3},
      {NetworkStatus::ReachableViaWWAN, platform::radio::kEdge, 4},
      {NetworkStatus::ReachableViaWWAN, platform::radio::kGPRS, 4},
      {NetworkStatus::ReachableViaWWAN, platform::radio::kCDMA1x, 3},
  };
  for (const auto& c : cases) {
    Reachability::setStatus(c.status, c.radio);
    EXPECT_EQ(VmrTools::currentNetworkStatus(), c.code) << static_cast<int>(c.status) << " " << c.radio;
    EXPECT_EQ(VmrTools::networkAvailable(), c.code != 0);
  }
  // The flag rules themselves: a connection that is still required is none.
  EXPECT_EQ(VmrTools::networkStatusForFlags(VmrTools::kReachabilityFlagReachable |
                                            VmrTools::kReachabilityFlagConnectionRequired),
            0);
  EXPECT_EQ(VmrTools::getNetworkTypeOfWWAN(VmrTools::kReachabilityFlagReachable), 3);
  auto profile = platform::DeviceProfile::current();
  // On this system version the flags decide: the radio is the same for both calls below, yet the
  // connection-required flag turns 3 into 4.
  profile.systemVersion = "6.1";
  useDevice(profile);
  const auto wwan = VmrTools::kReachabilityFlagIsWWAN | VmrTools::kReachabilityFlagTransientConnection;
  EXPECT_EQ(VmrTools::getNetworkTypeOfWWAN(wwan | VmrTools::kReachabilityFlagConnectionRequired), 4);
  EXPECT_EQ(VmrTools::getNetworkTypeOfWWAN(wwan), 3);
}

TEST_F(VmrToolsTest, NumbersAndCachedImageNames) {
  EXPECT_EQ(VmrTools::floatNumberFromString("abc12.5kg"), 12.5);
  // The minus sign stands before the first digit and is skipped with the other leading text, so
  // the result is positive.
  EXPECT_EQ(VmrTools::floatNumberFromString("-3.5"), 3.5);
  EXPECT_EQ(VmrTools::floatNumberFromString("none"), 0);

  const std::string base = platform::sandbox::home() + "/Documents/Velmora";
  EXPECT_EQ(VmrTools::baseFolderPath(), base);
  // MD5 of "abc" is 900150983cd24fb0d6963f7d28e17f72.
  EXPECT_EQ(VmrTools::imagePathAtDocumentWithUrl("abc", "png"),
            base + "/imageResource/900150983cd24fb0d6963f7d28e17f72.png");
  // The type becomes part of a file path, so separators and dots are refused, as are an empty
  // type, a space and the nine letters of "abcdefghi", one over the limit.
  for (const char* type : {"../x", "", "png/..", "a.b", "abcdefghi", "p g"})
    EXPECT_FALSE(VmrTools::imagePathAtDocumentWithUrl("abc", type)) << type;

  auto profile = platform::DeviceProfile::current();
  // The rule is "above 5.0", so 5.0 itself still gets the Caches folder.
  profile.systemVersion = "5.0";
  useDevice(profile);
  EXPECT_EQ(VmrTools::baseFolderPath(), platform::sandbox::home() + "/Caches/Velmora");
}

TEST_F(VmrToolsTest, FolderIsMadeAndExcludedFromBackupOnTheMainQueue) {
  const std::string base = VmrTools::baseFolderPath();
  VmrTools::createDirIfNotExist(base + "/db");
  EXPECT_TRUE(platform::FileManager::isDirectoryAtPath(base + "/db"));
  // Creating the folder only schedules the exclusion, so the mark is absent until the main loop
  // runs. The mark goes on the storage folder, not on the "db" folder that was created.
  EXPECT_FALSE(platform::FileManager::isExcludedFromBackup(base));
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(platform::FileManager::isExcludedFromBackup(base));
  EXPECT_FALSE(VmrTools::addSkipBackupAttributeToItemAtURL(base + "/missing"));
  EXPECT_FALSE(VmrTools::addSkipBackupAttributeToItemAtURLIOS5(""));
}

TEST_F(VmrToolsTest, BundleFilesAndImages) {
  platform::ui::render::installGraphics();
  vmr::testing::installMainBundle();
  EXPECT_TRUE(VmrTools::bundlePathForFileName("VelmoraInfo.plist"));
  EXPECT_FALSE(VmrTools::bundlePathForFileName("missing.plist"));
  // A name that climbs out of the bundle's folder is refused.
  EXPECT_FALSE(VmrTools::bundlePathForFileName("../Info.plist"));
  EXPECT_FALSE(VmrTools::bundlePathForFileName(""));

  // Filled from callbacks that arrive on the main queue, the same thread that runs the loop below,
  // so no lock is needed.
  std::vector<std::shared_ptr<platform::ui::Image>> images;
  VmrTools::imageFromBundle("zqw_icon_nowifi", [&](auto image) { images.push_back(image); });
  VmrTools::imageFromBundle("missing", [&](auto image) { images.push_back(image); });
  RunLoop::main().runUntil([&] { return images.size() == 2; }, 5);
  ASSERT_EQ(images.size(), 2u);
  // The two loads may answer in either order, so the pair of checks asks for exactly one image
  // without saying which entry holds it.
  EXPECT_TRUE(images[0] || images[1]);
  EXPECT_FALSE(images[0] && images[1]);

  // The key files of the environment's stage; nothing outside 0 to 3.
  EXPECT_TRUE(VmrTools::getRsaCertificateData(true));
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(1);
  EXPECT_TRUE(VmrTools::getRsaCertificateData(false));
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(5);
  EXPECT_FALSE(VmrTools::getRsaCertificateData(false));
  // The environment object is shared, so a valid value is put back. It also matters for the last
  // check: with environment 5 the key would be absent for that reason and not because the bundle
  // is.
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(0);

  vmr::testing::installMainBundle(platform::Json::object(), false);  // no SDK bundle at all
  EXPECT_FALSE(VmrTools::bundlePathForFileName("VelmoraInfo.plist"));
  EXPECT_FALSE(VmrTools::getRsaCertificateData(true));
}

// Values are added step by step to show the precedence: the member id answers while there is no
// client number, and gives way once one is set.
TEST_F(VmrToolsTest, MessageCenterUserAndSwitch) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_EQ(VmrTools::getUserId(), "");
  state->setMemberId("m1");
  EXPECT_EQ(VmrTools::getUserId(), "m1");
  state->setClientNo("c1");
  EXPECT_EQ(VmrTools::getUserId(), "c1");

  auto login = VelmoraLib::share()->loginInfo();
  login->vorbId = "AB";
  EXPECT_EQ(VmrTools::getUserType(), "");
  // Characters 2 and 3 of "A12345" are "12"; the two-character "AB" above has no third, hence the
  // empty text.
  login->vorbId = "A12345";
  EXPECT_EQ(VmrTools::getUserType(), "12");

  EXPECT_EQ(VmrTools::readMsgCenterSwitchState(), "Y");
  // An empty stored text does not replace the default "Y"; only a non-empty one such as "N" does.
  platform::UserDefaults::standard()->setString("", "VelmoraMsgCenterKey");
  EXPECT_EQ(VmrTools::readMsgCenterSwitchState(), "Y");
  platform::UserDefaults::standard()->setString("N", "VelmoraMsgCenterKey");
  EXPECT_EQ(VmrTools::readMsgCenterSwitchState(), "N");
  EXPECT_EQ(state->isOpenMsgCenter(), "N");

  VmrTools::openMessageCenter();  // no address stored: nothing opens
  platform::UserDefaults::standard()->setString("https://msg.example.com/center?t=1", "VelmoraMsgCenterUrl");
  VmrTools::openMessageCenter();
  // Counts both calls, so a single entry also proves that the call without a stored address opened
  // nothing.
  ASSERT_EQ(plugins->opened.size(), 1u);
  EXPECT_EQ(plugins->opened[0], std::make_pair(std::string("https://msg.example.com/center?t=1"), false));
}

// A host whose answer to the optional login request can be switched off, with a counter of the
// requests that reached it.
class LoginHost : public OnVelmoraBusinessDelegate {
 public:
  explicit LoginHost(bool responds) : responds_(responds) {}
  void onBackToLogin() override { ++asked; }
  bool respondsToOnBackToLogin() const override { return responds_; }
  int asked = 0;

 private:
  bool responds_;
};

// The notification and the request are separate: all three calls post, which makes 3, but only the
// host that reports it can answer is asked.
TEST_F(VmrToolsTest, BackToLoginPostsAndAsksOnlyAHostThatAnswers) {
  int posted = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrTools::kNotLoginNotification, nullptr, [&](const platform::Notification&) { ++posted; });
  VmrTools::onBackToLogin();  // no delegate at all
  auto silent = std::make_shared<LoginHost>(false);
  VelmoraLib::share()->setDelegate(silent);
  VmrTools::onBackToLogin();
  EXPECT_EQ(silent->asked, 0);

  auto host = std::make_shared<LoginHost>(true);
  VelmoraLib::share()->setDelegate(host);
  VmrTools::onBackToLogin();
  EXPECT_EQ(host->asked, 1);
  EXPECT_EQ(posted, 3);
}

TEST_F(VmrToolsTest, BackToLoginDismissesTheVoicePanelFirst) {
  auto host = std::make_shared<LoginHost>(true);
  VelmoraLib::share()->setDelegate(host);
  auto window = platform::ui::Window::create();
  auto hostController = platform::ui::ViewController::create();
  window->setRootViewController(hostController);
  window->makeKeyAndVisible();
  auto voice = platform::ui::ViewController::create();
  hostController->presentViewController(voice, false);
  // Lets the presentation finish, so that the dismissal starts from a panel that is really shown.
  RunLoop::main().advance(1);
  ASSERT_EQ(hostController->presentedViewController(), voice);
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setVoiceViewController(voice);
  state->setIsVoiceViewShow(true);
  // The panel is listed next to an unrelated controller; the size of 1 checked later shows that
  // one entry is removed and the list is not emptied.
  plugins->presentedViewControllers() = {platform::ui::ViewController::create(), voice};

  VmrTools::onBackToLogin();
  // The flag and the list change within the call itself, while the host has to wait for the
  // dismissal, so its login page does not meet a panel that is still on screen.
  EXPECT_FALSE(state->isVoiceViewShow());
  EXPECT_EQ(plugins->presentedViewControllers().size(), 1u);
  EXPECT_EQ(host->asked, 0);  // only once the dismissal completes
  RunLoop::main().advance(1);
  EXPECT_EQ(host->asked, 1);
  EXPECT_FALSE(hostController->presentedViewController());
}

// The expected texts depend on the test's time zone: 1768444200 s is 02:30 UTC, shown here as
// 10:30, eight hours ahead.
TEST_F(VmrToolsTest, TimeTexts) {
  EXPECT_EQ(VmrTools::getTimestampString(), "1768444200000");
  EXPECT_EQ(VmrTools::getCurrentTimeString(), "2026-01-15 10:30:00");
  EXPECT_EQ(VmrTools::getMiliTime(), "2026-01-15 10:30:00:000");
  // Ten hours before 10:30 is 00:30 on the same day, so the check goes by calendar day and not by
  // elapsed time.
  EXPECT_TRUE(VmrTools::isTodayWithCurrentDate(kStartWallTime - 10 * 3600));
  EXPECT_FALSE(VmrTools::isTodayWithCurrentDate(kStartWallTime - 11 * 3600));  // 23:30 the day before
  EXPECT_EQ(VmrTools::getCoverViewExtentHeightByScreenType(), 18);
}

}  // namespace

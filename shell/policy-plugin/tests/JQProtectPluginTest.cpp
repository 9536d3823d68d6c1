/*
 * Calls the plug-in through the page's bridge, as a web page would, and checks the texts that come
 * back. An answer is a status digit, a space and JSON, with 1 for success and 9 for an error.
 * Screens are driven by hand: completePendingTransitions ends a running animation, and settle or
 * advance lets queued work run before answers are read. Each call has its own tag, under which its
 * answers are collected.
 */
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "shell/app-delegate/AppDelegate.h"
#include "shell/policy-plugin/JQProtectPlugin.h"
#include "shell/policy-plugin/JQProtectSteps.h"
#include "shell/testing/ShellPageTest.h"

namespace shell::testing {
namespace {

using platform::Json;
namespace ui = platform::ui;
namespace media = platform::media;

class JQProtectPluginTest : public ShellPageTest {
 protected:
  void protect(const std::string& tag, const std::string& action, const std::string& args) {
    call(tag, "JQProtectPlugin", action, args);
  }
  std::shared_ptr<JQProtectPlugin> plugin() {
    // Gives null if the bridge has no such service or it is of another type.
    return std::dynamic_pointer_cast<JQProtectPlugin>(screen->bridge()->pluginForService("JQProtectPlugin"));
  }
  // Gives null when the Base64 text or the image in it can't be decoded, so callers check the
  // result before reading its size.
  static std::shared_ptr<ui::BitmapImage> decoded(const Json& entry) {
    auto bytes = KVCrypt::Decode_base64_NSStringToNSData(entry[JQProtectPlugin::kImageKey].get<std::string>());
    return bytes ? ui::BitmapImage::imageWithEncodedData(*bytes) : nullptr;
  }
  // Drops the status digit and the space: 9 "x" becomes "x", which parses as JSON.
  static Json reply(const std::string& answer) { return Json::parse(answer.substr(2)); }
};

TEST_F(JQProtectPluginTest, EmptyArgumentsAnswerTheErrorAndOpenNothingButTheTaskOpensWithEmptyFields) {
  open();
  int n = 0;
  for (const char* action : {"getPosImage", "getSignImg", "getFaceImg"}) {
    // The tags e1, e2 and e3 keep the answers apart, so the count of one proves that each action
    // answered exactly once.
    const std::string tag = "e" + std::to_string(++n);
    protect(tag, action, "[]");
    ASSERT_EQ(answers(tag).size(), 1u) << action;
    EXPECT_EQ(answers(tag)[0], "9 \"参数错误\"") << action;
    EXPECT_FALSE(screen->presentedViewController()) << action;
  }
  // The same empty list passes here because goD23Task calls begin unchecked; its fields then come
  // out empty.
  protect("task", "goD23Task", "[]");
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(navigation);
  auto procedure = plugin()->procedureStep()->procedure;
  EXPECT_EQ(navigation->viewControllers().front(), procedure);
  EXPECT_EQ(procedure->barCodeNo, "");
  EXPECT_EQ(procedure->acceptNo, "");
  // The presentation has to end before the value is handed back, so that the step finds a
  // presented controller to dismiss.
  ui::ViewController::completePendingTransitions();
  procedure->finishWith("办理完成");
  settle();
  ASSERT_EQ(answers("task").size(), 1u);
  EXPECT_EQ(answers("task")[0], R"(1 {"result":"办理完成"})");
  // The dismissal is animated as well; until it ends the screen may still count as presented.
  ui::ViewController::completePendingTransitions();
  EXPECT_FALSE(screen->presentedViewController());
  // Every navigation controller answers portrait from the plug-in's start on.
  EXPECT_EQ(ui::NavigationController::initWithRootViewController(ui::ViewController::create())->supportedInterfaceOrientations(),
            ui::orientation_mask::kPortrait);
}

// Portrait only is the application's rule from its launch, before any
// policy-services page has called the plug-in.
TEST_F(JQProtectPluginTest, TheLaunchMakesEveryNavigationControllerPortraitOnly) {
  // Created before the launch on purpose: the later check shows that the rule reaches existing
  // controllers and not just new ones.
  auto navigation = ui::NavigationController::initWithRootViewController(ui::ViewController::create());
  // Shows that portrait only is not yet in force; without this the checks below could pass with no
  // effect from the launch.
  EXPECT_NE(navigation->supportedInterfaceOrientations(), ui::orientation_mask::kPortrait);
  AppDelegate::Settings settings;
  settings.startPush = false;
  AppDelegate::setSettings(settings);
  AppDelegate::shareAppDelegate()->didFinishLaunchingWithOptions(ui::Application::shared(), Json::object());
  EXPECT_EQ(navigation->supportedInterfaceOrientations(), ui::orientation_mask::kPortrait);
  EXPECT_EQ(ui::NavigationController::initWithRootViewController(ui::ViewController::create())->supportedInterfaceOrientations(),
            ui::orientation_mask::kPortrait);
}

TEST_F(JQProtectPluginTest, ACameraPhotoWithOnlyAWidthTakesTheOtherDefaults) {
  // The camera's picture is set up before the page opens: 2000 by 3000, larger than the limits on
  // both sides.
  media::MediaHardware::setFrame(media::DevicePosition::Back, media::MediaHardware::plainFrame(2000, 3000, 0.7));
  open();
  protect("p", "getPosImage", R"([{"width": 1000}])");
  auto camera = plugin()->photoStep()->ImageDataPic->camera();
  ASSERT_TRUE(camera);
  // The camera screen must have finished opening before the picture is taken.
  ui::ViewController::completePendingTransitions();
  camera->takePicture();
  settle();
  ASSERT_EQ(answers("p").size(), 1u);
  const Json entries = reply(answers("p")[0]);
  ASSERT_EQ(entries.size(), 1u);
  auto photo = decoded(entries[0]);
  ASSERT_TRUE(photo);
  // Fitted into 1000 x 640 (the default height), not 1000 x 1500.
  EXPECT_EQ(photo->pixelHeight(), 640);
  // The height limits the scale: 640 / 3000 is about 0.213, less than 1000 / 2000 = 0.5, and 2000
  // times that is 426.67, cut to 426.
  EXPECT_EQ(photo->pixelWidth(), 426);
  // No maxBytes was sent, so the default of 204800 applies to the encoded bytes, measured after
  // the Base64 is undone.
  EXPECT_LE(KVCrypt::Decode_base64_NSStringToNSData(entries[0]["imageData"].get<std::string>())->size(), 204800u);
}

TEST_F(JQProtectPluginTest, AlbumPhotosAnswerOneEntryEachInPickingOrderAndACancelAnswersTheError) {
  open();
  protect("p", "getPosImage", R"([{"quality": 0.9}])");
  auto picker = plugin()->photoStep()->ImageDataPic;
  ui::ViewController::completePendingTransitions();
  // getPosImage opens the camera first; the album is reached by switching from there.
  picker->switchToAlbum();
  ui::ViewController::completePendingTransitions();
  settle();
  ASSERT_TRUE(picker->album());
  // The three widths differ so that each entry can be matched to its photo.
  picker->album()->pick({ui::render::imageFor(*media::MediaHardware::plainFrame(30, 10)),
                         ui::render::imageFor(*media::MediaHardware::plainFrame(20, 10)),
                         ui::render::imageFor(*media::MediaHardware::plainFrame(10, 10))});
  settle();
  ASSERT_EQ(answers("p").size(), 1u);
  const Json entries = reply(answers("p")[0]);
  ASSERT_EQ(entries.size(), 3u);
  // Expects 30, 20 and 10 in turn, which proves the order and also that small photos are not
  // enlarged.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(decoded(entries[i])->pixelWidth(), 30 - 10 * i);

  // A list holding an empty object is not an empty list, so it passes the argument check and the
  // camera opens.
  protect("q", "getPosImage", R"([{}])");
  ui::ViewController::completePendingTransitions();
  plugin()->photoStep()->ImageDataPic->camera()->userCancels();
  settle();
  ASSERT_EQ(answers("q").size(), 1u);
  EXPECT_EQ(answers("q")[0], "9 \"用户取消了选择\"");
}

TEST_F(JQProtectPluginTest, ASignatureFailureOfTheComponentAnswersItsCodeAndClearsTheFlag) {
  open();
  // Nothing the component needs is installed: it reports its failure itself.
  protect("f", "getSignImg", R"([{"clientName": "王丽"}])");
  // The flag is up as soon as the action returns, before the component has reported anything.
  EXPECT_TRUE(AppDelegate::shareAppDelegate()->isSingning());
  // Waits up to 20 steps of 0.5 seconds, 10 in all, and stops at the first answer.
  for (int i = 0; i < 20 && answers("f").empty(); ++i) advance(0.5);
  ASSERT_EQ(answers("f").size(), 1u);
  EXPECT_EQ(answers("f")[0].rfind("9 ", 0), 0u);
  const Json failure = reply(answers("f")[0]);
  // Only the prefix is checked, so the test doesn't depend on which status the component ends
  // with.
  EXPECT_EQ(failure["code"].get<std::string>().rfind("SIGN_STATUS-", 0), 0u);
  EXPECT_TRUE(failure.contains("message"));
  EXPECT_FALSE(AppDelegate::shareAppDelegate()->isSingning());
}

TEST_F(JQProtectPluginTest, ASignatureSuccessAnswersItsThreeEntriesAndClearsTheFlag) {
  open();
  protect("s", "getSignImg", R"([{"serialNumber": "WO-1", "clientName": "王丽"}])");
  EXPECT_TRUE(AppDelegate::shareAppDelegate()->isSingning());
  // Checked before the success report is sent, which shows that the event belongs to the start of
  // a signing.
  ASSERT_EQ(platform::AnalyticsClient::shared().events().back().name, "电子签名");
  EXPECT_EQ(platform::AnalyticsClient::shared().events().back().label, "保全流程");
  EXPECT_EQ(platform::AnalyticsClient::shared().events().back().parameters["appVersion"], "3.2.1");
  // The component's report, as it sends it once the signing is packed.
  plugin()->signStep()->signNature->SignEntranceSucceedCallBackWithSignImageData(
      platform::dataFromString("sign"), platform::dataFromString("photo"), std::nullopt, "ENCODED");
  // The report goes to the controller and not to the step, so the forwarding between them is
  // tested as well.
  settle();
  ASSERT_EQ(answers("s").size(), 1u);
  // The Base64 forms of "sign" and "photo". Comparing the whole object also proves that the absent
  // record adds no key.
  EXPECT_EQ(reply(answers("s")[0]),
            (Json{{"encodeString", "ENCODED"}, {"signImage", "c2lnbg=="}, {"photoImage", "cGhvdG8="}}));
  EXPECT_FALSE(AppDelegate::shareAppDelegate()->isSingning());
}

TEST_F(JQProtectPluginTest, TheFaceCheckShowsTheDefaultTextWithoutANameAndAnswersTheFace) {
  EXPECT_EQ(JQProtectPlugin::faceInfoText(Json{{"name", "王丽"}}), "您正在为王丽办理塔维人寿保全业务");
  open();
  // The empty object passes the argument check but has no name, so the default text is expected.
  protect("f", "getFaceImg", R"([{}])");
  auto check = presentedCheck();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->advertisingStr(), "您正在办理塔维人寿保全业务");
  passCheck();
  ASSERT_EQ(answers("f").size(), 1u);
  const Json face = reply(answers("f")[0]);
  // Exactly two entries, so a key added to the face answer fails here.
  EXPECT_EQ(face.size(), 2u);
  EXPECT_TRUE(face.contains("faceImage"));
  EXPECT_TRUE(face["face_rect"].is_object());
  EXPECT_TRUE(check->isClosed());
}

}  // namespace
}  // namespace shell::testing

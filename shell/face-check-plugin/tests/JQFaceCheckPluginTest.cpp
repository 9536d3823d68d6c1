#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "shell/face-check-plugin/JQFaceCheckPlugin.h"
#include "shell/notice/JQProgressView.h"
#include "shell/testing/ShellPageTest.h"

namespace shell::testing {
namespace {

using platform::Json;
using standin::FaceServiceServer;

class JQFaceCheckPluginTest : public ShellPageTest {
 protected:
  std::string args(const Json& params) { return Json::array({params}).dump(); }
  void face(const std::string& tag, const Json& params) { call(tag, "JQFaceCheckPlugin", "invokeJQFaceCheck", args(params)); }
  std::string uploadUrl() const { return secure->url(FaceServiceServer::kUploadPath); }
  std::string storedId;
  void storeReference() {
    // The picture the service compares with: a face crop the scripted check will also produce.
    storedId = service->store(platform::media::MediaHardware::plainFrame(280, 396)->jpegRepresentation(1.0));
  }
};

TEST_F(JQFaceCheckPluginTest, NoArgumentsAnswerAtOnceAndPresentNothing) {
  open();
  call("a", "JQFaceCheckPlugin", "invokeJQFaceCheck", "[]");
  ASSERT_EQ(answers("a").size(), 1u);
  EXPECT_EQ(answers("a")[0], R"(9 {"status":"fail","description":"未传递身份证信息"})");
  EXPECT_FALSE(presentedCheck());
}

TEST_F(JQFaceCheckPluginTest, WithoutUploadThePageGetsExactlyTheFaceAndItsRectangleAndKeepsItsScreen) {
  open();
  face("a", {{"infoText", "请投保人本人进行人脸识别"}});
  auto check = presentedCheck();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->advertisingStr(), "请投保人本人进行人脸识别");
  EXPECT_EQ(check->interfaceType(), "0");
  passCheck();
  ASSERT_EQ(answers("a").size(), 1u);
  const std::string answer = answers("a")[0];
  ASSERT_EQ(answer.rfind("1 ", 0), 0u) << answer;
  const Json reply = Json::parse(answer.substr(2));
  EXPECT_EQ(reply.size(), 2u);
  EXPECT_TRUE(reply["face_rect"].is_object());
  EXPECT_EQ(reply["face_rect"]["face_rect_width"], "280.000000");
  auto jpeg = KVCrypt::Decode_base64_NSStringToNSData(reply["faceImage"].get<std::string>());
  ASSERT_TRUE(jpeg);
  EXPECT_TRUE(platform::ui::BitmapImage::imageWithEncodedData(*jpeg));
  EXPECT_TRUE(check->isClosed());
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(window->rootViewController(), screen);  // the page's own screen stays
  EXPECT_TRUE(screen->webView()->superview());
}

TEST_F(JQFaceCheckPluginTest, AnUploadAnswersOnlyWhenItCompletesAfterTheCheckClosed) {
  storeReference();
  service->answerWith(FaceServiceServer::Answer::Never);
  open();
  face("a", {{"infoText", "x"}, {"uploadUrl", uploadUrl()}, {"extraText", storedId}});
  auto check = presentedCheck();
  passCheck();
  ASSERT_TRUE(waitFor([&] { return !service->uploads().empty(); }));
  EXPECT_TRUE(check->isClosed());  // the block ran before the request
  EXPECT_TRUE(answers("a").empty());
  secure->openGate("face-service-never");
  ASSERT_TRUE(waitFor([&] { return !answers("a").empty(); }));
  const auto upload = service->uploads()[0];
  EXPECT_EQ(upload.fileName, "face.jpg");
  EXPECT_EQ(upload.contentType, "image/jpeg");
  EXPECT_TRUE(upload.pictureDecodes);
  EXPECT_TRUE(Json::parse(upload.faceInfo).contains("face_rect_width"));
  EXPECT_EQ(upload.comparedWith, storedId);
  const Json expected = {{"status", "success"}, {"similarity", upload.similarity}};
  EXPECT_EQ(answers("a")[0], "1 " + expected.dump());
}

TEST_F(JQFaceCheckPluginTest, OtherRepliesAndDroppedUploadsAnswerStatus9) {
  storeReference();
  const std::pair<FaceServiceServer::Answer, std::string> cases[] = {
      {FaceServiceServer::Answer::OtherCode, R"(9 {"status":"fail"})"},
      {FaceServiceServer::Answer::NoJson, R"(9 {"status":"fail"})"},
      {FaceServiceServer::Answer::Drop, R"(9 "上传失败")"},
      {FaceServiceServer::Answer::ServerError, R"(9 "上传失败")"},
  };
  open();
  int n = 0;
  for (const auto& [answer, expected] : cases) {
    service->answerWith(answer);
    const std::string tag = "c" + std::to_string(++n);
    face(tag, {{"uploadUrl", uploadUrl()}});
    passCheck();
    ASSERT_TRUE(waitFor([&] { return !answers(tag).empty(); })) << tag;
    EXPECT_EQ(answers(tag)[0], expected) << tag;
  }
}

TEST_F(JQFaceCheckPluginTest, UploadsOffTheAllowedHostsAreRefusedBeforeAnythingShows) {
  open();
  const std::string refused[] = {"http://127.0.0.1:" + std::to_string(secure->port()) + "/face/upload",
                                 "https://uploads.elsewhere.example/face/upload"};
  int n = 0;
  for (const auto& url : refused) {
    const std::string tag = "r" + std::to_string(++n);
    face(tag, {{"uploadUrl", url}});
    ASSERT_EQ(answers(tag).size(), 1u) << url;
    EXPECT_EQ(answers(tag)[0], R"(9 {"status":"fail"})");
    EXPECT_FALSE(presentedCheck());
  }
  EXPECT_TRUE(service->uploads().empty());
}

TEST_F(JQFaceCheckPluginTest, ASecondActionClosesTheFirstWhichAnswersItsOwnId) {
  open();
  face("first", {{"infoText", "one"}});
  auto first = presentedCheck();
  ASSERT_TRUE(first);
  platform::ui::ViewController::completePendingTransitions();
  face("second", {{"infoText", "two"}});
  ASSERT_EQ(answers("first").size(), 1u);
  EXPECT_EQ(answers("first")[0].rfind("9 ", 0), 0u);
  EXPECT_TRUE(first->isClosed());
  platform::ui::ViewController::completePendingTransitions();
  settle();
  auto second = presentedCheck();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->advertisingStr(), "two");
  passCheck();
  ASSERT_EQ(answers("second").size(), 1u);
  EXPECT_EQ(answers("second")[0].rfind("1 ", 0), 0u);
  EXPECT_EQ(answers("first").size(), 1u);
}

TEST_F(JQFaceCheckPluginTest, AFailedCheckShowsTheNoticeAndAnswersItsReport) {
  open();
  face("a", {{"infoText", "x"}});
  auto check = presentedCheck();
  platform::ui::ViewController::completePendingTransitions();
  check->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  settle();
  ASSERT_TRUE(JQProgressView::current());
  EXPECT_EQ(JQProgressView::current()->contentString(), "检测失败");
  ASSERT_EQ(answers("a").size(), 1u);
  EXPECT_EQ(answers("a")[0], R"(9 {"failedType":"3","failedTypeInfo":"DETECTION_FAILED_TYPE_Interrupt"})");
  platform::ui::ViewController::completePendingTransitions();
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(window->rootViewController(), screen);
}

TEST_F(JQFaceCheckPluginTest, APageOffTheApplicationsHostsIsRefused) {
  open("localhost");
  face("a", {{"infoText", "x"}});
  ASSERT_EQ(answers("a").size(), 1u);
  EXPECT_EQ(answers("a")[0], std::string("9 \"") + platform::web::plugins::PluginBridge::kUntrustedPageMessage + "\"");
  EXPECT_FALSE(presentedCheck());
}

}  // namespace
}  // namespace shell::testing

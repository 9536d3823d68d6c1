/*
 * Takes checks to their sending step and follows what happens to the result from there. Interface
 * type "0" hands the pictures and attributes to the host, whose block then decides about closing;
 * an absent type uploads them to a face service on a local server that each test starts for
 * itself. Uploads finish through the main run loop, so tests turn it with waitFor() before reading
 * what the host or the service received. Two further tests call the static helpers for the
 * dictionary and the cut directly, and one searches the log and the sandbox for leftovers.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "face-check/controller/tests/FaceCheckTest.h"
#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Log.h"
#include "platform/media/MediaHardware.h"
#include "standin/servers/face/FaceServiceServer.h"

namespace face_check::testing {
namespace {

namespace ui = platform::ui;
using platform::Json;
using platform::media::LivenessScriptStep;
using standin::FaceServiceServer;

class JQFaceCheckResultTest : public FaceCheckTest {
 protected:
  void SetUp() override {
    FaceCheckTest::SetUp();
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    auto identity = FaceServiceServer::readIdentity(FaceServiceServer::developmentKeysFolder());
    ASSERT_FALSE(identity.certificateDer.empty());
    service = std::make_unique<FaceServiceServer>(*server_, identity);
    // The address is set by a static call and not on one check, so it has to be in place before a
    // test starts its upload.
    JQFaceCheck::setFaceEnvironmentWithDict({{"url", server_->url(FaceServiceServer::kServicePath)}});
  }
  void TearDown() override {
    // The service was built on *server_, so it goes first, while the server it refers to still
    // exists.
    service.reset();
    server_->stop();
    FaceCheckTest::TearDown();
  }
  // A simplified check with face control and the given interface type, run to its sending step.
  std::shared_ptr<JQFaceCheck> runToSending(const std::optional<std::string>& interfaceType,
                                            std::shared_ptr<JQCheckDelegate> delegate = nullptr) {
    auto check = JQFaceCheck::initWithJQcheck(0, kCardId, interfaceType, false, true, true, true, true, false,
                                              std::nullopt, delegate ? delegate : host);
    // The script must be in place before the search starts, because the four frames below are
    // answered from it. The helper does not itself check that sending was reached; the callers'
    // expectations on the host show that.
    script->passEveryAction();
    present(check);
    toSearch();
    frames(4);
    return check;
  }
  // Returns whether the condition came true, so callers wrap it in ASSERT_TRUE before they index
  // into the lists it waited for.
  bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done); }

  static constexpr const char* kCardId = "110101199001011234";
  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<FaceServiceServer> service;
};

TEST_F(JQFaceCheckResultTest, TheDictionaryHoldsTextsInTheCLocalesForm) {
  JQFaceImageInfo a;
  a.has_face = true;
  a.quality = 90;
  // Both fractions are exact in binary, so the six decimals compare without rounding noise.
  a.yaw = -1.5f;
  a.brightness = 140.25f;
  Json d = JQFaceCheck::faceImageInfoDictionary(a, ui::Size{280, 336});
  EXPECT_EQ(d["has_face"], "ture");
  EXPECT_EQ(d["quality"], "90.000000");
  EXPECT_EQ(d["deflection_h"], "-1.500000");
  EXPECT_EQ(d["brightness"], "140.250000");
  // The width comes from the size passed in; the record's own face_rect is still empty here.
  EXPECT_EQ(d["width"], "280.000000");
  EXPECT_EQ(d["content_type"], "jpg");
  EXPECT_EQ(d.size(), 14u);
  a.has_face = false;
  EXPECT_EQ(JQFaceCheck::faceImageInfoDictionary(a, {})["has_face"], "false");
}

TEST_F(JQFaceCheckResultTest, TheCutIsTheFaceCropWidenedAtTheTopAndStaysInsideThePicture) {
  JQFaceImageInfo a, c;
  a.face_rect = ui::Rect(100, 200, 300, 400);
  c.face_rect = ui::Rect(10, 20, 0, 0);
  // The second record's origin serves as the margins, 10 across and 20 down, with 60 more at the
  // top: x = 100 - 10, y = 200 - 20 - 60, width = 300 + 2 * 10, height = 400 + 2 * 20 + 60.
  EXPECT_EQ(JQFaceCheck::cutRectangle(a, c), ui::Rect(90, 120, 320, 500));
  const ui::Size picture{480, 640};
  EXPECT_EQ(JQFaceCheck::cutInsidePicture(ui::Rect(90, 120, 320, 500), picture, {}), ui::Rect(90, 120, 320, 500));
  // Clipping moves the edge without shifting the picture: the 20 and 50 points outside come off
  // the size, leaving 180 by 250.
  EXPECT_EQ(JQFaceCheck::cutInsidePicture(ui::Rect(-20, -50, 200, 300), picture, {}), ui::Rect(0, 0, 180, 250));
  // A cut that starts at x = 500 misses the 480 wide picture altogether, so the third argument is
  // returned as the fallback.
  EXPECT_EQ(JQFaceCheck::cutInsidePicture(ui::Rect(500, 10, 50, 50), picture, ui::Rect(1, 2, 3, 4)), ui::Rect(1, 2, 3, 4));
}

TEST_F(JQFaceCheckResultTest, TheLocalResultGoesToTheHostAndItsBlockClosesTheScreen) {
  auto check = runToSending(std::string("0"));
  ASSERT_EQ(host->results.size(), 1u);
  const auto& r = host->results[0];
  EXPECT_EQ(r.image->size(), (ui::Size{480, 640}));
  // The scripted face (140, 200, 200, 240) with its crop's margins (40, 48), widened by 60 at the top.
  EXPECT_EQ(r.info["face_rect"], (Json{{"face_rect_top_left", "100.000000"}, {"face_rect_top_right", "92.000000"},
                                       {"face_rect_width", "280.000000"}, {"face_rect_height", "396.000000"}}));
  // In numbers: x = 140 - 40 = 100, y = 200 - 48 - 60 = 92, width = 200 + 80 = 280, height = 240 +
  // 96 + 60 = 396. The top_left entry carries x and top_right carries y.
  EXPECT_EQ(r.faceImage->size(), (ui::Size{280, 396}));
  EXPECT_EQ(r.info["width"], "280.000000");
  // This height is that of the face crop, 240 + 96 = 336, without the extra 60 that the cut has.
  EXPECT_EQ(r.info["height"], "336.000000");
  // An answer without a dictionary leaves the screen open; the success status that follows closes
  // it.
  r.block(std::nullopt);
  settle();
  EXPECT_FALSE(check->isClosed());
  r.block(Json{{"status", "success"}});
  settle();
  EXPECT_TRUE(closed(check));
  EXPECT_TRUE(host->failures.empty());
  // With a local result the service is not contacted at all.
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(JQFaceCheckResultTest, AFaceAtTheEdgeIsCutInsideThePicture) {
  auto step = LivenessScriptStep::goodFace();
  // The extra 60 alone takes the top to 10 - 60 = -50, so y is clipped to 0 whatever the margin; x
  // becomes 0 because the side margin reaches past the 20 points on the left.
  step.attributes.face_rect = ui::Rect(20, 10, 120, 120);
  script->setDefault(step);
  auto check = runToSending(std::string("0"));
  ASSERT_EQ(host->results.size(), 1u);
  EXPECT_EQ(host->results[0].info["face_rect"]["face_rect_top_right"], "0.000000");
  EXPECT_EQ(host->results[0].info["face_rect"]["face_rect_top_left"], "0.000000");
}

TEST_F(JQFaceCheckResultTest, WithoutAHostTakingTheLocalResultTheScreenClosesWithAnInterrupt) {
  // Overrides the failure callback alone, so the local result finds no taker and the check has to
  // report type "3" instead.
  struct FailuresOnly : JQCheckDelegate {
    std::vector<Json> failures;
    bool getSingleJQcheckReport(const Json& report, const JQFaceError&, JQFaceCheck&) override {
      failures.push_back(report);
      return true;
    }
  };
  auto failuresOnly = std::make_shared<FailuresOnly>();
  auto check = runToSending(std::string("0"), failuresOnly);
  ASSERT_EQ(failuresOnly->failures.size(), 1u);
  EXPECT_EQ(failuresOnly->failures[0]["failedType"], "3");
  EXPECT_TRUE(closed(check));
  EXPECT_FALSE(check->personImage());
}

TEST_F(JQFaceCheckResultTest, AnUploadReportsTheImageIdAndOneInfoPerActionFrame) {
  auto check = runToSending(std::nullopt);  // an absent interface type uploads
  ASSERT_TRUE(waitFor([&] { return !host->uploads.empty(); }));
  const auto& up = host->uploads[0];
  ASSERT_TRUE(up.report);
  EXPECT_FALSE(up.error);
  EXPECT_EQ(service->stored().count(up.report->imageID), 1u);
  // passEveryAction() takes the check through two actions, and each passed action contributes one
  // info.
  EXPECT_EQ(up.report->imageInfoArr.size(), 2u);
  EXPECT_EQ(up.report->imageInfoArr[0]->imageInfo().eye_left, ui::Point{});  // landmarks stay zero
  EXPECT_EQ(up.report->imageInfoArr[0]->imageInfo().quality, 90);
  EXPECT_TRUE(up.image);
  const auto got = service->received().at(0);
  EXPECT_EQ(got.userId, kCardId);
  EXPECT_EQ(got.userIdType, "1");
  EXPECT_EQ(Json::parse(got.pictureAttr)["content_type"], "jpg");
  // The service is sent the width of the face crop, 200 + 2 * 40 = 280.
  EXPECT_EQ(got.width, 280);
  settle();
  EXPECT_TRUE(closed(check));
  EXPECT_TRUE(host->failures.empty());
}

TEST_F(JQFaceCheckResultTest, FailedUploadsShowThePanelsTextAndRetrySendsTheSameBody) {
  service->answerWith(FaceServiceServer::Answer::NullMessage);
  auto check = runToSending(std::nullopt);
  // The altered background is the sign that the upload has failed and the panel offers its retry,
  // so the test waits for it before reading the text.
  ASSERT_TRUE(waitFor([&] { return check->sendView() && check->sendView()->alterBg(); }));
  EXPECT_EQ(check->sendView()->messageLabel()->text(), "上传失败");
  service->answerWith(FaceServiceServer::Answer::Normal);
  check->sendView()->resend();
  ASSERT_TRUE(waitFor([&] { return !host->uploads.empty(); }));
  const auto bodies = server_->requestsTo(FaceServiceServer::kServicePath);
  ASSERT_EQ(bodies.size(), 2u);
  // Equal bodies mean that a retry repeats the prepared request; building and encrypting it afresh
  // could change the bytes.
  EXPECT_EQ(bodies[0].body, bodies[1].body);
  EXPECT_TRUE(host->uploads[0].report);
}

TEST_F(JQFaceCheckResultTest, ATransportFailureShowsTheTimeoutTextAndCancelReportsAnInterrupt) {
  // The address set in SetUp now leads to a stopped server, so the request fails in transport and
  // gets another text than a bad answer does.
  server_->stop();
  auto check = runToSending(std::nullopt);
  ASSERT_TRUE(waitFor([&] { return check->sendView() && check->sendView()->alterBg(); }));
  EXPECT_EQ(check->sendView()->messageLabel()->text(), "网络超时,请查看网络是否异常");
  check->sendView()->cancel();
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "3");
  EXPECT_TRUE(host->uploads.empty());
  EXPECT_TRUE(closed(check));
}

TEST_F(JQFaceCheckResultTest, TheCameraDeniedAlertReportsARefusedCameraOrTheNoPictureError) {
  platform::media::MediaHardware::setAuthorization(platform::media::MediaType::Video,
                                                   platform::media::AuthorizationStatus::Denied);
  auto check = makeCheck();
  present(check);
  // The refusal is reported only after the alert is answered, and settle() lets the closing
  // finish.
  ui::AlertRegistry::shared().answer(0);
  settle();
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "4");
  EXPECT_TRUE(host->uploads.empty());
  EXPECT_TRUE(closed(check));

  // This delegate leaves out the failure callback, so the same refusal reaches it through the
  // upload callback, as an error with no report.
  struct UploadsOnly : JQCheckDelegate {
    std::vector<std::optional<JQFaceError>> errors;
    bool getJQcheckReport(const std::optional<JQCheckReport>&, const std::shared_ptr<ui::Image>&,
                          const std::optional<JQFaceError>& error) override {
      errors.push_back(error);
      return true;
    }
  };
  auto uploadsOnly = std::make_shared<UploadsOnly>();
  auto second = makeCheck(false, true, uploadsOnly);
  present(second);
  ui::AlertRegistry::shared().answer(0);
  settle();
  ASSERT_EQ(uploadsOnly->errors.size(), 1u);
  ASSERT_TRUE(uploadsOnly->errors[0]);
  EXPECT_EQ(uploadsOnly->errors[0]->domain, "无图片无ID");
  EXPECT_EQ(uploadsOnly->errors[0]->code, -1001);
  EXPECT_TRUE(closed(second));
}

TEST_F(JQFaceCheckResultTest, AfterACheckNeitherTheLogNorTheSandboxHoldsThePictureTheIdOrAKey) {
  platform::log::setEnabled(JQFaceCheck::kLogTag, true);
  platform::log::setEnabled("net", true);
  platform::log::Capture capture;
  auto check = runToSending(std::nullopt);
  ASSERT_TRUE(waitFor([&] { return !host->uploads.empty(); }));
  settle();
  const auto got = service->received().at(0);
  const std::string imageId = host->uploads[0].report->imageID;
  // Guards the loop below, which would pass without testing anything if no line had been captured.
  EXPECT_FALSE(capture.lines().empty());
  for (const auto& line : capture.lines())
    for (const std::string& secret : {std::string(kCardId), imageId, got.key})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  const std::string app = platform::Bundle::mainBundlePath();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sandboxRoot())) {
    // The application's own bundle lies outside the question, since its files were not written by
    // the check; the prefix test leaves them out.
    if (!entry.is_regular_file() || entry.path().string().rfind(app, 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // FF D8 FF are the bytes a JPEG file starts with, so finding them would betray a stored
    // picture even without its id.
    for (const std::string& secret : {std::string(kCardId), imageId, got.key, std::string("\xFF\xD8\xFF")})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
  }
  // The test still holds the check, so these show that closing empties the fields and does not
  // rely on destruction.
  EXPECT_FALSE(check->url1004());
  EXPECT_FALSE(check->personImage());
  EXPECT_FALSE(check->imageId());
}

}  // namespace
}  // namespace face_check::testing

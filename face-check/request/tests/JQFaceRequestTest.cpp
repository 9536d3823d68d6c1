/*
 * Runs real requests against a face service on a local server that holds the matching private key,
 * so the tests can check what the peer recovers as well as what was built. The fixture lays out an
 * app bundle with certificates, points the settings at the server and gives the requests one
 * shared Outcome. A test builds with upload or a compare call, sends with start, then reads the
 * outcome and the service's record. Because start waits for a call count above zero, the count has
 * to be cleared before a further send.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "face-check/request/JQFaceRequest.h"
#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/servers/face/FaceServiceServer.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
using platform::Json;
using standin::FaceServiceServer;

// Remembers the latest outcome and counts the calls. Each call overwrites the result and the error
// together, so nothing from an earlier reply lingers beside a new one.
struct Outcome : JQFaceRequestDelegate {
  int calls = 0;
  std::optional<Json> result;
  std::optional<JQFaceError> error;
  long tag = 0;
  bool requestFinish(const std::optional<Json>& r, const std::optional<JQFaceError>& e, long t) override {
    ++calls;
    result = r;
    error = e;
    tag = t;
    return true;
  }
};

// The steps of SetUp depend on each other: the sandbox must exist before the bundle is written,
// the identity before its certificates, and the server before its url goes into the settings.
class JQFaceRequestTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ui::render::installGraphics();
    app_ = sandboxRoot() + "/Agent.app";
    std::filesystem::create_directories(app_ + "/myface.bundle");
    // The identifier written here is what uploads must later carry as "boundId".
    std::ofstream(app_ + "/Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.agent</string></dict></plist>)";
    platform::Bundle::setMainBundlePath(app_);
    identity_ = standin::TestCertificates::rsa2048();
    // Both environments get the same certificate, so tests that are not about the environment work
    // with whichever one is chosen.
    installCertificates(identity_, identity_);
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    service_ = std::make_unique<FaceServiceServer>(*server_, identity_);
    JQFaceSetting::share()->setEnvironmentWithDict({{"url", server_->url(FaceServiceServer::kServicePath)}});
    outcome = std::make_shared<Outcome>();
  }
  void TearDown() override {
    // The service was built on the server, so it goes first. The server may be null if SetUp
    // stopped at its assertion.
    service_.reset();
    if (server_) server_->stop();
    PlatformTest::TearDown();
  }
  void installCertificates(const standin::RsaIdentity& prd, const standin::RsaIdentity& stg) {
    auto write = [&](const char* name, const platform::Data& der) {
      // Opening the file truncates it, so a test can call this again to swap certificates.
      std::ofstream(app_ + "/myface.bundle/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(der.data()), static_cast<std::streamsize>(der.size()));
    };
    write("prd_public_key.der", prd.certificateDer);
    write("stg_public_key.der", stg.certificateDer);
  }
  static std::shared_ptr<ui::Image> face() {
    auto bitmap = ui::BitmapImage::imageWithData(ui::ImageData::create(48, 64));
    return ui::render::imageFor(*bitmap->scaledToSize(ui::Size{48, 64}));
  }
  // Builds the envelope without sending it, which lets tests inspect it or change the settings
  // before requestStart. Each call makes a new request with new keys.
  std::shared_ptr<JQFaceRequest> upload(const std::string& userId = "110101199001011234") {
    auto request = JQFaceRequest::init();
    request->requestSendImageWithDelegate(outcome, 1004, "1", userId, face(), R"({"quality":"90.000000"})");
    return request;
  }
  void start(const std::shared_ptr<JQFaceRequest>& request) {
    request->requestStart();
    // Replies arrive on the main run loop, so it has to be run here. With a count left over from
    // an earlier send this would return at once and the test would read the old outcome.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome->calls > 0; }));
  }
  // Key texts from a counter: the first is 0123456789abcdef0123456789abcdef.
  static void countingKeys() {
    // The counter is shared because the stored source outlives this function. getArcNum keeps the
    // low 4 bits, so 0 to 31 spell the sixteen digits twice, and the second key text, from 32 to
    // 63, repeats them.
    auto n = std::make_shared<std::uint32_t>(0);
    platform::SecureRandom::setSource([n](std::uint32_t) { return (*n)++; });
  }

  std::string app_;
  standin::RsaIdentity identity_;
  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<FaceServiceServer> service_;
  std::shared_ptr<Outcome> outcome;
};

// Follows one upload to the far side. The service must get the counted key from the work key and
// then open both the id and the picture with it, which proves that all three belong to one key
// text.
TEST_F(JQFaceRequestTest, TheServiceRecoversTheKeyTheIdAndADecodablePicture) {
  countingKeys();
  auto request = upload();
  start(request);
  ASSERT_EQ(service_->received().size(), 1u);
  const auto got = service_->received()[0];
  EXPECT_EQ(got.transCode, "1001");
  EXPECT_EQ(got.key, "0123456789abcdef0123456789abcdef");
  // Two key texts of 32 digits; the key checked above is the first half.
  EXPECT_EQ(got.workKeyLength, 64u);
  EXPECT_EQ(got.userId, "110101199001011234");
  EXPECT_EQ(got.userIdType, "1");
  EXPECT_TRUE(got.pictureDecodes);
  EXPECT_EQ(got.width, 48);
  EXPECT_EQ(got.pictureAttr, R"({"quality":"90.000000"})");
  EXPECT_EQ(got.head["boundId"], "com.example.agent");
  ASSERT_TRUE(outcome->result);
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(outcome->tag, 1004);
  EXPECT_EQ((*outcome->result)["data"]["returnCode"], "00");
  // For a stored picture the service answers with its number in returnMsg, which must be found
  // exactly once in the store.
  EXPECT_EQ(service_->stored().count((*outcome->result)["data"]["returnMsg"].get<std::string>()), 1u);
  // The body the peer reads: the raw form, no percent-encoding.
  const auto sent = server_->requestsTo(FaceServiceServer::kServicePath).back().body;
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(sent.rfind("requestHead={", 0), 0u);
  EXPECT_NE(sent.find("&requestBody={\"userIdType\":\"1\""), std::string::npos);
}

TEST_F(JQFaceRequestTest, EachBuildHasItsOwnKeysAndTheEnvelopesForms) {
  auto a = upload(), b = upload();
  // The same id is encrypted twice, so a difference in the text can come only from a different
  // key.
  EXPECT_NE((*a->requestBody())["userId"], (*b->requestBody())["userId"]);
  EXPECT_NE((*a->requestBody())["workKey"], (*b->requestBody())["workKey"]);
  EXPECT_EQ(a->requestBody()->size(), 5u);
  for (const char* field : {"userId", "picture"}) {
    const std::string hex = (*a->requestBody())[field];
    // One 16-byte cipher block is 32 hex digits, so a whole number of blocks divides evenly.
    EXPECT_EQ(hex.size() % 32, 0u) << field;
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << field;
  }
  const std::string workKey = (*a->requestBody())["workKey"];
  EXPECT_EQ(workKey.find_first_of(" \r\n\t"), std::string::npos);
  // An empty id is not a failure: padding fills one block and gives 32 digits.
  EXPECT_EQ(upload("")->requestBody()->at("userId").get<std::string>().size(), 32u);

  const std::string key = a->getArcNum();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::string upper = key;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(JQFaceRequest::change(upper), JQFaceRequest::change(key));
  EXPECT_EQ(JQFaceRequest::change("0f1e2d3c4b5a69788796a5b4c3d2e1f0")->at(0), 0x0f);
  // A refused key, by length here and by a non-hex digit below, gives nothing, and the encryption
  // built on change passes that on.
  EXPECT_FALSE(JQFaceRequest::change("0f1e"));
  EXPECT_FALSE(JQFaceRequest::change("zz1e2d3c4b5a69788796a5b4c3d2e1f0"));
  EXPECT_FALSE(a->AesEncryptString("x", "short"));
  EXPECT_EQ(JQFaceRequest::stringFromByte(0xA5), "a5");
}

// The settings deliberately contain a "transCode" that clashes with the built-in one, to show that
// theirs is written later and wins.
TEST_F(JQFaceRequestTest, HeadsCarryTheSettingsEntriesLastAndOnlyUploadsTheBundleId) {
  JQFaceSetting::share()->setEnvironmentWithDict(
      {{"url", server_->url(FaceServiceServer::kServicePath)}, {"transCode", "9999"}, {"channel", "agent"}});
  auto up = upload();
  EXPECT_EQ((*up->requestHead())["transCode"], "9999");
  EXPECT_EQ((*up->requestHead())["channel"], "agent");
  EXPECT_TRUE(up->requestHead()->contains("boundId"));
  // A fixed text can match only while the clock is held still for the test.
  EXPECT_EQ((*up->requestHead())["time"], "20260115023000");
  auto compare = JQFaceRequest::init();
  compare->requestComparedImageWithDelegate(outcome, 7, "1", "id", "FACE00000001", face(), "jpg");
  EXPECT_FALSE(compare->requestHead()->contains("boundId"));
  EXPECT_EQ(compare->type(), 1);
  EXPECT_EQ(compare->requestBody()->size(), 6u);
}

// The service can open only what was sealed for identity_, which is now installed for production
// alone. Environments 2 and 0 use the other certificate and are answered "99"; environment 1 is
// answered "00".
TEST_F(JQFaceRequestTest, TheCertificateFollowsTheEnvironment) {
  auto other = standin::TestCertificates::makeRsaIdentity(1024, "other");
  installCertificates(identity_, other);  // the service holds the production pair
  for (long environment : {2L, 0L, 1L}) {
    JQFaceSetting::share()->setEnvironment(environment, "", "", "");
    outcome->calls = 0;
    start(upload());
    // The service's record grows over the loop, so the last entry belongs to this round.
    const auto got = service_->received().back();
    EXPECT_EQ(got.returnCode, environment == 1 ? "00" : "99") << environment;
  }
}

// Each case sets the service's answer and names the outcome expected from reply. An empty domain
// goes with a case that has a result and no error.
TEST_F(JQFaceRequestTest, CompareRepliesGiveTheSimilarityOrTheirErrors) {
  const std::string id = service_->store(ui::BitmapImage::imageWithData(ui::ImageData::create(48, 64))->jpegRepresentation(0.9));
  struct Case {
    FaceServiceServer::Answer answer;
    std::string message;
    std::optional<Json> result;
    std::string domain;
  } cases[] = {
      {FaceServiceServer::Answer::Normal, "0.87", Json{{"similarity", "0.87"}}, ""},
      {FaceServiceServer::Answer::NullMessage, "", std::nullopt, "请求参数错误"},
      {FaceServiceServer::Answer::OtherCode, "", std::nullopt, "请求参数错误"},
      {FaceServiceServer::Answer::NoJson, "", std::nullopt, "请求解析失败"},
  };
  for (const auto& c : cases) {
    service_->answerWith(c.answer);
    service_->setReturnMessage(c.message);
    outcome->calls = 0;
    auto request = JQFaceRequest::init();
    request->requestComparedImageWithDelegate(outcome, 2001, "1", "id", id, face(), "jpg");
    start(request);
    if (c.result) {
      EXPECT_EQ(outcome->result, c.result);
      EXPECT_FALSE(outcome->error);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_EQ(outcome->error->domain, c.domain);
      EXPECT_EQ(outcome->error->code, -1001);
      EXPECT_EQ(outcome->error->description, "no image no ID");
      // An answer that parsed is handed over beside its error; the one that is no JSON leaves no
      // result to hand over.
      EXPECT_EQ(outcome->result.has_value(), c.answer != FaceServiceServer::Answer::NoJson);
    }
  }
  // The service's own measure: the same picture is alike.
  service_->answerWith(FaceServiceServer::Answer::Normal);
  service_->setReturnMessage("");
  outcome->calls = 0;
  auto request = JQFaceRequest::init();
  request->requestComparedImageWithDelegate(outcome, 2001, "1", "id", id, face(), "jpg");
  start(request);
  // The stored JPEG was made at quality 0.9 and the compared one at 0.0, so the test asks for a
  // close match and not for equality.
  EXPECT_GT(std::stod((*outcome->result)["similarity"].get<std::string>()), 0.9);
}

// The name would be garbled if the reply were decoded with a charset other than the one it was
// sent in. The second half shows that an upload still calls the delegate when there is nothing to
// deliver.
TEST_F(JQFaceRequestTest, AChineseMessageArrivesIntactAndAnUploadReplyThatIsNoJsonGivesNothing) {
  service_->setReturnMessage("上传成功：张三");
  start(upload());
  EXPECT_EQ((*outcome->result)["data"]["returnMsg"], "上传成功：张三");
  service_->answerWith(FaceServiceServer::Answer::NoJson);
  outcome->calls = 0;
  start(upload());
  EXPECT_FALSE(outcome->result);
  EXPECT_FALSE(outcome->error);
}

TEST_F(JQFaceRequestTest, NoUrlNoBuildOrNoCertificateFailAtOnceWithoutARequest) {
  auto request = upload();
  // The envelope is already built; the url is looked up at the start, so emptying the settings now
  // is enough to make it fail.
  JQFaceSetting::share()->setEnvironmentWithDict(Json::object());
  request->requestStart();
  ASSERT_EQ(outcome->calls, 1);  // at once, on this thread
  EXPECT_EQ(outcome->error->domain, "未设置环境");
  EXPECT_EQ(outcome->error->code, -1000);
  EXPECT_EQ(outcome->error->description, "did not set url");

  JQFaceSetting::share()->setEnvironmentWithDict({{"url", server_->url(FaceServiceServer::kServicePath)}});
  auto unbuilt = JQFaceRequest::init();
  unbuilt->requestStart();  // no delegate yet: nothing to tell
  // The environment in use here reads the staging file, so removing that one makes the build fail.
  std::filesystem::remove(app_ + "/myface.bundle/stg_public_key.der");
  auto noCertificate = upload();
  EXPECT_FALSE(noCertificate->requestBody());
  noCertificate->requestStart();
  ASSERT_EQ(outcome->calls, 2);
  EXPECT_EQ(outcome->error->domain, "body或head参数错误");
  EXPECT_EQ(outcome->error->code, -1002);
  // This time the file exists and is not empty, so it gets past the loading step and fails when
  // the RSA key is needed.
  std::ofstream(app_ + "/myface.bundle/stg_public_key.der") << "no certificate";
  upload()->requestStart();
  EXPECT_EQ(outcome->calls, 3);
  EXPECT_EQ(outcome->error->code, -1002);
  // Confirms that none of the failed starts reached the network.
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(JQFaceRequestTest, ATransportFailureReachesTheDelegateAndTheSameEnvelopeCanBeSentAgain) {
  service_->answerWith(FaceServiceServer::Answer::ServerError);
  auto request = upload();
  start(request);
  // An HTTP error status is still a reply, not a transport error, so it goes through the upload
  // path and yields no result.
  EXPECT_FALSE(outcome->result);  // a 500 body is no JSON
  service_->answerWith(FaceServiceServer::Answer::Normal);
  outcome->calls = 0;
  start(request);
  EXPECT_EQ((*outcome->result)["data"]["returnCode"], "00");
  const auto bodies = server_->requestsTo(FaceServiceServer::kServicePath);
  ASSERT_EQ(bodies.size(), 2u);
  // Equal bodies show that a second start neither rebuilds the envelope nor draws new keys.
  EXPECT_EQ(bodies[0].body, bodies[1].body);
  // With nobody listening the request fails in transport, and the HTTP client's own domain and
  // code must reach the delegate unchanged.
  server_->stop();
  outcome->calls = 0;
  start(request);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, "NSURLErrorDomain");
  EXPECT_LT(outcome->error->code, 0);
}

}  // namespace

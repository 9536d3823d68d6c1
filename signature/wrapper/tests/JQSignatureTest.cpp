/*
 * Plays whole signing sessions with a simulated camera, microphone, signer and receiving server,
 * and checks what the host is told. The fixture builds a fresh session in a window for each test;
 * playSession() acts as the user on whichever step is showing, and Host collects the reports. The
 * tests advance the run loop by hand, so the delays between steps are part of what is checked.
 * Loops over cases rebuild the fixture or create a new session for each case.
 */
#include "signature/wrapper/JQSignature.h"

#include <gtest/gtest.h>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/MicrophoneSound.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "standin/user/ButtonLabels.h"
#include "signature/testing/SignBundleFiles.h"
#include "standin/user/SignerPictures.h"
#include "standin/user/StrokeWriter.h"
#include "standin/deployment/WexoConfigFile.h"
#include "signature/wrapper/PhotoTakeViewController.h"
#include "signature/wrapper/RcordForTarvikViewController.h"
#include "signature/wrapper/SignStatus.h"
#include "signature/wrapper/SignViewController.h"
#include "standin/servers/SignatureServer.h"
#include "standin/servers/TestCertificates.h"
#include "signature/testing/ScreenTest.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
using platform::RunLoop;
using Step = JQSignature::Step;

// Keeps every report instead of the last one, so a test can assert that the session reported
// exactly once.
struct Host : SignEntranceDelegate {
  struct Report {
    bool success = false;
    std::optional<platform::Data> sign, photo, record;
    std::string result, code;
    std::optional<std::string> message;
  };
  std::vector<Report> reports;
  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& s,
                                                    const std::optional<platform::Data>& p,
                                                    const std::optional<platform::Data>& r, const std::string& e) override {
    reports.push_back({true, s, p, r, e, "", std::nullopt});
  }
  void SignEntranceFailCallBackWithErrorCode(const std::string& c, const std::optional<std::string>& m) override {
    reports.push_back({false, std::nullopt, std::nullopt, std::nullopt, "", c, m});
  }
};

// The session under test is the window's root controller and presents its steps over itself, which
// is why step() can read the current one from presentedViewController().
class JQSignatureTest : public signature::testing::ScreenTest {
 protected:
  // The config with the certificate, the face and the sound must be in place before the session
  // runs. The host is replaced too, so calling SetUp() again starts with no reports.
  void SetUp() override {
    ScreenTest::SetUp();
    const auto& identity = standin::TestCertificates::rsa1024();
    ASSERT_TRUE(standin::writeWexoConfig(appFolder(), identity.certificateDer, identity.serial));
    media::MediaHardware::setFrame(media::DevicePosition::Front, standin::signerFace());
    media::MediaHardware::setMicrophoneSound(media::sound::tone(300, -12, 60));
    signature = JQSignature::create();
    window->setRootViewController(signature);
    host = std::make_shared<Host>();
    signature->setDelegate(host);
  }

  // What is on screen over the session's controller.
  std::shared_ptr<ui::ViewController> step() const { return signature->presentedViewController(); }

  // Plays the user through whatever step shows, until the session reports.
  std::vector<Step> playSession(int limit = 6) {
    std::vector<Step> seen;
    // Each round waits 0.6 s, more than the half second after the photo, then serves the step it
    // finds. At most three steps are due, so six rounds leave room for rounds that find none; a
    // session that hangs ends the loop without a report.
    for (int i = 0; i < limit && host->reports.empty(); ++i) {
      RunLoop::main().advance(0.6);
      auto current = step();
      if (!current) continue;
      if (auto sign = std::dynamic_pointer_cast<SignViewController>(current)) {
        seen.push_back(Step::Signature);
        // Draws straight on the dialog's pad, since confirmSign() turns an empty pad away.
        standin::StrokeWriter(signature->facade()->dialog()->paintview())
            .write(standin::StrokeWriter::line({40, 60}, {200, 140}, 0.4, 10));
        sign->confirmSign();
      } else if (std::dynamic_pointer_cast<PhotoTakeViewController>(current)) {
        seen.push_back(Step::Photo);
        RunLoop::main().advance(1.0);  // the shoot button
        // Taking the picture only opens the preview; cameraUse() is what sends the photo to the
        // step.
        signature->facade()->cameraScreen()->takePicture();
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(signature->facade()->preview());
        if (auto preview = signature->facade()->preview()) preview->cameraUse();
      } else if (auto record = std::dynamic_pointer_cast<RcordForTarvikViewController>(current)) {
        seen.push_back(Step::Record);
        record->startRecording();
        // These 3.0 s of recording set the size that the default session's test expects.
        RunLoop::main().advance(3.0);
        record->stopRecording();
      }
      RunLoop::main().advance(0.3);
    }
    // Gives a late second report time to arrive before the test counts them.
    RunLoop::main().advance(1);
    return seen;
  }

  // Takes the settings in the order isSignFirst, isAudio, isPhoto, isFirst; a null pointer leaves
  // the setting at nothing, which is not the same as "N".
  std::shared_ptr<ParametersModel> model(const char* S, const char* A, const char* P, const char* F) {
    auto m = ParametersModel::create();
    auto text = [](const char* t) { return t ? std::optional<std::string>(t) : std::nullopt; };
    m->isSignFirst = text(S);
    m->isAudio = text(A);
    m->isPhoto = text(P);
    m->isFirst = text(F);
    return m;
  }

  std::shared_ptr<JQSignature> signature;
  std::shared_ptr<Host> host = std::make_shared<Host>();
};

TEST_F(JQSignatureTest, StepOrderOverTheSixteenSettings) {
  // Each bit is one setting. 13 (binary 1101) sets S, A and F: signature first, a recording, no
  // photo, so signature then recording is expected. 7 (binary 0111) expects recording, photo,
  // signature.
  for (int bits = 0; bits < 16; ++bits) {
    const bool S = bits & 8, A = bits & 4, P = bits & 2, F = bits & 1;
    auto m = model(S ? "N" : "Y", A ? "Y" : "N", P ? "Y" : "N", F ? "N" : "Y");
    // What the session will run, derived step by step.
    auto probe = JQSignature::create();
    // The probe is in no window here; the test only asks it for the next step and plays none.
    probe->signHandleWithSerialNumber("WO-1", "110101199001011234", "王丽", "签名处", m, 1);
    std::vector<Step> order;
    Step s = probe->firstStep();
    // Ends at Result; the guard stops a chain that never gets there, at five steps where three are
    // the most expected.
    for (int guard = 0; s != Step::Result && guard < 5; ++guard) {
      order.push_back(s);
      s = s == Step::Signature ? probe->stepAfterSignature() : s == Step::Photo ? probe->stepAfterPhoto() : probe->stepAfterRecord();
    }
    std::vector<Step> expected;
    std::vector<Step> evidence;
    // F matters only when both evidence steps run.
    if (A && P) evidence = F ? std::vector<Step>{Step::Record, Step::Photo} : std::vector<Step>{Step::Photo, Step::Record};
    else if (A) evidence = {Step::Record};
    else if (P) evidence = {Step::Photo};
    if (S) {
      expected = {Step::Signature};
      expected.insert(expected.end(), evidence.begin(), evidence.end());
    } else {
      expected = evidence;
      expected.push_back(Step::Signature);
    }
    EXPECT_EQ(order, expected) << "S " << S << " A " << A << " P " << P << " F " << F;
  }
}

TEST_F(JQSignatureTest, DefaultSessionRunsPhotoRecordingSignatureAndOpensAtTheReceiver) {
  // A new model leaves its texts at nothing, so no step is skipped and the signature comes last.
  signature->signHandleWithSerialNumber("WO-20260115-9", "110101199001011234", "王丽", "签名处", ParametersModel::create(), 1);
  const auto seen = playSession();
  EXPECT_EQ(seen, (std::vector<Step>{Step::Photo, Step::Record, Step::Signature}));
  ASSERT_EQ(host->reports.size(), 1u);
  const auto& r = host->reports[0];
  ASSERT_TRUE(r.success) << r.code << " " << r.message.value_or("");
  ASSERT_TRUE(r.sign && r.photo && r.record);
  // 44 bytes of WAV header and 48000 of sound for the 3.0 s that playSession() records, which is
  // 16000 bytes a second.
  EXPECT_EQ(r.record->size(), 44u + 48000u);
  // The receiver's check opens the package with the same identity whose certificate SetUp() put
  // into the config.
  auto verdict = standin::SignatureServer::check(r.result, standin::TestCertificates::rsa1024());
  ASSERT_TRUE(verdict.ok) << verdict.reason;
  EXPECT_EQ(verdict.workOrder, "WO-20260115-9");
  EXPECT_EQ(verdict.signatures, 1);
  // The photo (50) and the recording (53) are separate entries, with the template.
  EXPECT_EQ(verdict.entries, 3);
  // Five more seconds show that nothing reports again after the session has ended.
  RunLoop::main().advance(5);
  EXPECT_EQ(host->reports.size(), 1u);
}

TEST_F(JQSignatureTest, AfterThePhotoARecordingStartsHalfASecondLater) {
  signature->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", model("Y", "Y", "Y", "Y"), 1);
  RunLoop::main().advance(0.1);
  ASSERT_TRUE(std::dynamic_pointer_cast<PhotoTakeViewController>(step()));
  RunLoop::main().advance(1.0);
  signature->facade()->cameraScreen()->takePicture();
  RunLoop::main().runUntilIdle();
  signature->facade()->preview()->cameraUse();
  // 0.45 s after the photo the recording step must not be there yet; 0.1 s later, at 0.55 s, it
  // must, which brackets the delay of half a second.
  RunLoop::main().advance(0.45);
  EXPECT_FALSE(std::dynamic_pointer_cast<RcordForTarvikViewController>(step()));
  RunLoop::main().advance(0.1);
  EXPECT_TRUE(std::dynamic_pointer_cast<RcordForTarvikViewController>(step()));
}

TEST_F(JQSignatureTest, EvidenceModePutsTheEvidenceFirstAndFilesHashRecords) {
  // The host asks for the signature first, but 0 as the last argument turns on evidence mode,
  // which puts the evidence before it. The session writes "Y" back into the host's own model, so a
  // host that reuses the model sees the change.
  auto m = model("N", "Y", "Y", nullptr);
  signature->signHandleWithSerialNumber("WO-2", "1101", "王丽", "签名处", m, 0);
  EXPECT_EQ(m->isSignFirst, "Y");
  EXPECT_TRUE(signature->evidenceMode());
  const auto seen = playSession();
  EXPECT_EQ(seen, (std::vector<Step>{Step::Photo, Step::Record, Step::Signature}));
  ASSERT_EQ(host->reports.size(), 1u);
  ASSERT_TRUE(host->reports[0].success) << host->reports[0].code;
  auto verdict = standin::SignatureServer::check(host->reports[0].result, standin::TestCertificates::rsa1024());
  ASSERT_TRUE(verdict.ok) << verdict.reason;
  // Both evidence steps use the number 60, yet the receiver must count a photo and a recording
  // separately.
  EXPECT_EQ(verdict.photos, 1);
  EXPECT_EQ(verdict.recordings, 1);
}

TEST_F(JQSignatureTest, FailuresEachReportOnce) {
  // One failure: what the host passes in, an optional change to the set-up, and the code and
  // message expected.
  struct Case {
    const char* name;
    std::string serial, name_, keyword;
    std::function<void()> arrange;
    std::string code;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {"empty serial", "", "王丽", "签名处", nullptr, sign_status::kPackageFailed, std::string(sign_status::kNoSerialNumber)},
      {"empty client name", "WO-1", "", "签名处", nullptr, sign_status::kSignerRefused, std::string(sign_status::kNoClientName)},
      {"empty keyword", "WO-1", "王丽", "", nullptr, sign_status::kSignerRefused, std::string(sign_status::kNoKeyword)},
      {"broken certificate", "WO-1", "王丽", "签名处",
       [this] { standin::writeWexoConfig(appFolder(), Json{{"Cert", "garbage"}, {"Cert_Number", "1"}}); },
       sign_status::kPackageFailed, std::string(sign_status::kPackageFailedMessage)},
  };
  // Debug form and normal form must fail alike, so the four cases run as eight sessions.
  for (bool debug : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debug ? " debug" : ""));
      TearDown();
      SetUp();
      // Comes after SetUp(), which writes a good config and would undo the broken one.
      if (c.arrange) c.arrange();
      auto m = model("N", "N", "N", nullptr);
      m->Debugflag = debug;
      signature->signHandleWithSerialNumber(c.serial, "1101", c.name_, c.keyword, m, 1);
      playSession();
      ASSERT_EQ(host->reports.size(), 1u);
      EXPECT_FALSE(host->reports[0].success);
      EXPECT_EQ(host->reports[0].code, c.code);
      EXPECT_EQ(host->reports[0].message, c.message);
      if (std::string(c.name) == "broken certificate") {
        bool alerted = false;
        // The alert need not be the top one by now, so the whole history is searched.
        for (const auto& a : ui::AlertRegistry::shared().history()) alerted |= a->title() == "打包失败";
        EXPECT_TRUE(alerted);
      }
    }
  }
}

TEST_F(JQSignatureTest, DebugFormCarriesKeywordSerialAndPackage) {
  auto m = model("N", "N", "N", nullptr);
  m->Debugflag = true;
  signature->signHandleWithSerialNumber("WO-7", "1101", "王丽", "签名处", m, 1);
  playSession();
  ASSERT_EQ(host->reports.size(), 1u);
  const std::string result = host->reports[0].result;
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  ASSERT_EQ(result.rfind(JQSignature::kDebugPrefix, 0), 0u);
  std::vector<std::string> fields;
  std::string rest = result.substr(std::string(JQSignature::kDebugPrefix).size());
  // Splits at each bar: from a|b|c the loop takes a and b and leaves c, which the next line adds.
  // Base64 text never holds a bar, so the split is unambiguous.
  for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest = rest.substr(bar + 1)) fields.push_back(rest.substr(0, bar));
  fields.push_back(rest);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(KVCrypt::Decode_base64_NSStringToNSString(fields[0]), "签名处");
  EXPECT_EQ(KVCrypt::Decode_base64_NSStringToNSString(fields[1]), "WO-7");
  EXPECT_TRUE(standin::SignatureServer::check(result, standin::TestCertificates::rsa1024()).ok);
  auto package = Json::parse(*KVCrypt::Decode_base64_NSStringToNSString(fields[2]));
  EXPECT_TRUE(package.contains("EncData"));
}

TEST_F(JQSignatureTest, CancelInThePhotoStepEndsTheSession) {
  signature->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", model("Y", "Y", "Y", "Y"), 1);
  RunLoop::main().advance(1.2);
  ASSERT_TRUE(std::dynamic_pointer_cast<PhotoTakeViewController>(step()));
  signature->facade()->cameraScreen()->cancel();
  // Recording and signature are still due when the photo step is cancelled, so a wait of 3 s would
  // show either one opening.
  RunLoop::main().advance(3);
  ASSERT_EQ(host->reports.size(), 1u);
  EXPECT_EQ(host->reports[0].code, sign_status::kUserCancelled);
  EXPECT_EQ(host->reports[0].message, sign_status::kUserCancelledMessage);
  EXPECT_FALSE(step());  // no later step
}

// The check screen before the signature is submitted: of its two buttons
// the one whose picture reads "提交" (tag 100, on the left) submits the
// signature, and the one reading "重签" goes back to the pad.
TEST_F(JQSignatureTest, TheCheckScreensButtonsDoWhatTheirPicturesSay) {
  for (const std::string label : {"提交", "重签"}) {
    SCOPED_TRACE(label);
    TearDown();
    SetUp();
    auto m = model("N", "N", "N", nullptr);
    m->IsPreView = "Y";
    signature->signHandleWithSerialNumber("WO-5", "1101", "王丽", "签名处", m, 1);
    RunLoop::main().advance(0.3);
    auto sign = std::dynamic_pointer_cast<SignViewController>(step());
    ASSERT_TRUE(sign);
    auto pad = signature->facade()->dialog()->paintview();
    standin::StrokeWriter(pad).write(standin::StrokeWriter::line({40, 60}, {200, 140}, 0.4, 10));
    sign->confirmSign();
    ASSERT_TRUE(sign->FootView());
    EXPECT_FALSE(signature->facade()->dialog()->view()->isUserInteractionEnabled());
    std::shared_ptr<ui::Button> pressed;
    // Reads each button's rendered picture and ties the reading to tag and side, so a swap of
    // images, tags or places fails the test.
    for (const auto& v : sign->FootView()->subviews()) {
      auto button = std::dynamic_pointer_cast<ui::Button>(v);
      ASSERT_TRUE(button);
      auto picture = ui::render::bitmapFor(*button->imageForState(ui::control_state::kNormal));
      ASSERT_TRUE(picture);
      const std::string reads = standin::closestLabel(*picture, {"提交", "重签"});
      EXPECT_EQ(reads == "提交", button->tag() == 100) << reads;
      EXPECT_EQ(reads == "提交", button->frame().x() < sign->FootView()->bounds().width() / 2) << reads;
      if (reads == label) pressed = button;
    }
    ASSERT_TRUE(pressed);
    pressed->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
    RunLoop::main().advance(2);
    EXPECT_FALSE(sign->FootView());
    // Submitting must end the session with a signature; going back must report nothing, keep the
    // same controller and free the pad again.
    if (label == "提交") {
      ASSERT_EQ(host->reports.size(), 1u);
      EXPECT_TRUE(host->reports[0].success) << host->reports[0].code;
      EXPECT_TRUE(host->reports[0].sign);
    } else {
      EXPECT_TRUE(host->reports.empty());
      EXPECT_EQ(step(), sign);
      EXPECT_TRUE(signature->facade()->dialog()->view()->isUserInteractionEnabled());
    }
  }
}

TEST_F(JQSignatureTest, HostEvidenceWithoutPhotoSettingIgnoresThePhoto) {
  // The photo is a real JPEG, so leaving it out must come from the isPhoto setting and not from
  // bad data.
  const platform::Data photo = media::MediaHardware::plainFrame(8, 8)->jpegRepresentation(0.8);
  const std::vector<int16_t> samples(800, 0);
  // 800 silent samples at 8000 a second make a recording of 0.1 s.
  const platform::Data wav = platform::dataFromString(media::wavFile(samples.data(), samples.size(), 8000));
  // Handing in the evidence replaces the evidence steps, so the signer sees only the signature
  // step.
  signature->signHandleWithSerialNumber("WO-3", "1101", "王丽", "签名处", model(nullptr, "Y", "N", nullptr), photo, wav);
  const auto seen = playSession();
  EXPECT_EQ(seen, std::vector<Step>{Step::Signature});
  ASSERT_EQ(host->reports.size(), 1u);
  ASSERT_TRUE(host->reports[0].success);
  EXPECT_FALSE(host->reports[0].photo);
  EXPECT_EQ(host->reports[0].record, wav);
  auto verdict = standin::SignatureServer::check(host->reports[0].result, standin::TestCertificates::rsa1024());
  EXPECT_TRUE(verdict.ok) << verdict.reason;
  EXPECT_EQ(verdict.recordings, 1);
  EXPECT_EQ(verdict.photos, 0);
}

TEST_F(JQSignatureTest, VersionAndScale) {
  EXPECT_EQ(JQSignature::create()->getVersion(),
            (Json{{"CAVersion", "Penwick_V1.3.1_QRDT_v1.3.7.25236"}, {"SDKVersion", "1.0.3"}}));
  // A scale of 0 gives 1, and the fraction of 2.9 is dropped, not rounded up.
  for (auto [given, used] : {std::pair{0.0f, 1}, {2.9f, 2}, {1.0f, 1}}) {
    auto m = model("N", "N", "N", nullptr);
    m->signScale = given;
    auto s = JQSignature::create();
    window->setRootViewController(s);
    s->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", m, 1);
    // At 0.05 s the step is on screen but its dialog, due 0.1 s after loading, is not yet open;
    // the scale is read as the session handed it over.
    RunLoop::main().advance(0.05);
    auto sign = std::dynamic_pointer_cast<SignViewController>(s->presentedViewController());
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->signScale, used);
    sign->cancelSign();
    RunLoop::main().advance(1);
  }
}

// Two sessions at once, each on its own window: what one signer does in a
// step (cancel the camera, use a photo, finish a recording) ends only that
// session's step; the other session's step stays on screen, unreported.
TEST_F(JQSignatureTest, TwoSessionsAtOnceEachTakeOnlyTheirOwnNotices) {
  // act plays the other session's signer; photo chooses which step both sessions open.
  struct Case {
    const char* name;
    bool photo;  // else a recording step
    std::function<void(JQSignature&)> act;
  };
  const Case cases[] = {
      {"camera cancelled", true, [](JQSignature& s) { s.facade()->cameraScreen()->cancel(); }},
      {"photo used", true,
       [](JQSignature& s) {
         s.facade()->cameraScreen()->takePicture();
         RunLoop::main().runUntilIdle();
         // A failed ASSERT leaves only this lambda, and the checks after act() still run.
         ASSERT_TRUE(s.facade()->preview());
         s.facade()->preview()->cameraUse();
       }},
      {"recording finished", false,
       [](JQSignature& s) {
         auto record = std::dynamic_pointer_cast<RcordForTarvikViewController>(s.presentedViewController());
         ASSERT_TRUE(record);
         record->startRecording();
         RunLoop::main().advance(2.0);
         record->stopRecording();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto otherWindow = ui::Window::initWithFrame(ui::Rect(0, 0, 375, 667));
    otherWindow->makeKeyAndVisible();
    auto other = JQSignature::create();
    otherWindow->setRootViewController(other);
    auto otherHost = std::make_shared<Host>();
    other->setDelegate(otherHost);
    // Makes a new model for each call, so the sessions share no settings. "Y" as the first
    // argument puts the evidence step under test ahead of the signature.
    auto settings = [&] { return c.photo ? model("Y", "N", "Y", nullptr) : model("Y", "Y", "N", nullptr); };
    signature->signHandleWithSerialNumber("WO-A", "1101", "王丽", "签名处", settings(), 1);
    other->signHandleWithSerialNumber("WO-B", "1102", "李强", "签名处", settings(), 1);
    RunLoop::main().advance(1.2);  // both steps open, the shoot buttons shown
    auto mine = step();
    ASSERT_TRUE(mine);
    ASSERT_TRUE(other->presentedViewController());
    // Both sessions observe the same notice names, so without the sender check this would end the
    // first session's step as well.
    c.act(*other);
    RunLoop::main().advance(1);
    EXPECT_TRUE(host->reports.empty());
    EXPECT_EQ(step(), mine);  // this session's step is still the one shown
    if (c.photo) {
      EXPECT_TRUE(signature->facade()->cameraScreen());
    } else {
      // Its recording was never started, and the other session's recorder must not have changed
      // that.
      EXPECT_FALSE(std::dynamic_pointer_cast<RcordForTarvikViewController>(mine)->isRecording());
    }
    // The other session moved on: its step reported (a cancel ends it, the
    // others lead to its signature step).
    if (std::string(c.name) == "camera cancelled") {
      ASSERT_EQ(otherHost->reports.size(), 1u);
      EXPECT_EQ(otherHost->reports[0].code, sign_status::kUserCancelled);
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<SignViewController>(other->presentedViewController()));
    }
  }
}

// A preview that cannot use its photo ends the photo step with the camera's
// failure code, like a recorder that fails.
TEST_F(JQSignatureTest, APhotoThatCannotBeUsedEndsTheStepWithTheCameraFailure) {
  signature->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", model("Y", "N", "Y", nullptr), 1);
  RunLoop::main().advance(1.2);
  signature->facade()->cameraScreen()->takePicture();
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(signature->facade()->preview());
  signature->facade()->myConfig()->setCameraPreInfo("preCameraDB", ConfigDictionary::create());  // the photo is gone
  // Using the photo now makes the preview close with photoFailed, which the photo step turns into
  // the camera's code.
  signature->facade()->preview()->cameraUse();
  RunLoop::main().advance(1);
  ASSERT_EQ(host->reports.size(), 1u);
  EXPECT_EQ(host->reports[0].code, sign_status::kCameraFailed);
  EXPECT_EQ(host->reports[0].message, sign_status::kCameraFailedMessage);
  EXPECT_FALSE(step());
}

// The signature's place by the keyword goes to the signer record; nothing
// and the empty text both give "3".
TEST_F(JQSignatureTest, AnEmptyPositionIsTheDefault) {
  // Each pair is the setting given and the place that must be filed.
  const std::pair<std::optional<std::string>, std::string> cases[] = {{std::nullopt, "3"}, {"", "3"}, {"5", "5"}};
  for (const auto& [given, filed] : cases) {
    SCOPED_TRACE(given.value_or("nothing"));
    auto m = model("N", "N", "N", nullptr);
    m->Position = given;
    auto s = JQSignature::create();
    window->setRootViewController(s);
    auto h = std::make_shared<Host>();
    s->setDelegate(h);
    s->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", m, 1);
    // The record is there only once the dialog has been opened, 0.1 s after the step loads.
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(h->reports.empty()) << (h->reports.empty() ? "" : h->reports[0].code);
    // The record is kept under the signature's number, kSignatureId, as text.
    auto record = s->facade()->myConfig()->getMyInfo("20").dictionary();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("SignerData").json()["KWRule"]["KWPos"], filed);
    auto sign = std::dynamic_pointer_cast<SignViewController>(s->presentedViewController());
    ASSERT_TRUE(sign);
    sign->cancelSign();
    RunLoop::main().advance(1);
  }
}

TEST_F(JQSignatureTest, RefusedConsentReportsTheRecordingFailureWithNoStaleBytes) {
  // Consent is still undecided, and the answer, a refusal, comes after 1.0 s.
  media::MediaHardware::setAuthorization(media::MediaType::Audio, media::AuthorizationStatus::NotDetermined);
  media::MediaHardware::setAccessAnswer(media::MediaType::Audio, false, 1.0);
  signature->signHandleWithSerialNumber("WO-1", "1101", "王丽", "签名处", model("Y", "Y", "N", nullptr), 1);
  RunLoop::main().advance(0.1);
  auto record = std::dynamic_pointer_cast<RcordForTarvikViewController>(step());
  ASSERT_TRUE(record);
  record->startRecording();
  // Goes past the 1.0 s of the consent answer; runUntil then waits for the report itself, whose
  // exact time is left open.
  RunLoop::main().advance(1.1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !host->reports.empty(); }));
  EXPECT_EQ(host->reports[0].code, sign_status::kRecordFailed);
  EXPECT_EQ(host->reports[0].message, sign_status::kRecordFailedMessage);
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "app需要访问您的麦克风。\\n请启用麦克风-设置/隐私/麦克风");
}

}  // namespace

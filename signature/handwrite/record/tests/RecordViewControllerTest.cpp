/*
 * Drives a RecordViewController against simulated microphone hardware and a main run loop whose
 * clock the tests advance by hand. The fixture builds recorders bound to its Config store and
 * collects what they announce through the notification center. The tests compare the announced
 * bytes and removal notices with the entries left in the store. Hardware settings come before the
 * recorder is built, because building and starting it depend on the authorization.
 */
#include "signature/handwrite/record/RecordViewController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/MicrophoneSound.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/user/TouchDriver.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/testing/SignBundleFiles.h"
#include "signature/testing/ScreenTest.h"
#include "testing/support/PlatformTest.h"

namespace {

namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
using platform::RunLoop;

class RecordViewControllerTest : public signature::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    media::MediaHardware::setMicrophoneSound(media::sound::tone(300, -10, 60));
    token = platform::NotificationCenter::defaultCenter().addObserverForName("", nullptr, [this](const platform::Notification& n) {
      if (n.name == "record") {
        auto objects = sign_notice::objects(n);
        // A notice without bytes under "myrecord" adds nothing, so the size of records counts
        // delivered recordings.
        ConfigValue v = objects ? objects->get("myrecord") : ConfigValue();
        if (const platform::Data* d = v.data()) records.push_back(*d);
      }
      if (n.name == "removeView") removals.push_back(n.userInfo);
    });
  }
  // The settings go in before recording starts, as the finished recording is filed by them. With
  // ui false the helper starts it through audio() and myrecord(); with ui true the caller starts
  // it by putting view() into the window.
  std::shared_ptr<RecordViewController> recorder(double seconds, bool hash, bool attach, bool ui = false) {
    auto r = RecordViewController::initIdAndTime(seconds, "53");
    r->setMyConfig(store);
    r->setCertHash(hash, attach);
    // These numbers come back in the store: entry "0" of SignerSound, BioType "3", under sign data
    // key "20".
    r->setSoundEvidence(0, 3, 20);
    r->setUi(ui);
    if (!ui) {
      r->audio();
      r->myrecord();
    }
    return r;
  }
  std::shared_ptr<Config> store = Config::create();
  std::shared_ptr<platform::NotificationCenter::Token> token;
  std::vector<platform::Data> records;
  std::vector<Json> removals;
};

TEST_F(RecordViewControllerTest, LevelFramesByPeakPower) {
  struct Case {
    float db;
    int frame;
  };
  // As an amplitude the level is 10^(dB/20): -20 dB is 0.1 and gives frame 2, -3 dB is about 0.71
  // and gives frame 11. Both ends are flat: -160 and -24.5 share frame 1, -0.5 and 0 share frame
  // 14.
  for (const auto& c : {Case{-20, 2}, Case{-3, 11}, Case{0, 14}, Case{-160, 1}, Case{-24.5f, 1}, Case{-0.5f, 14}})
    EXPECT_EQ(RecordViewController::frameForPeakPower(c.db), c.frame) << c.db;
}

TEST_F(RecordViewControllerTest, ATapStopsEarlyAndTheScreenShowsTheLevel) {
  auto r = recorder(30, false, false, true);
  window->addSubview(r->view());
  ASSERT_TRUE(r->isRecording());
  RunLoop::main().advance(2.0);
  ASSERT_TRUE(r->levelView());
  EXPECT_EQ(r->levelView()->image()->name(), "SignBundle.bundle/record_animate_05.png");  // -10 dB: level 0.32
  // The recording was set to 30 s; the tap ends it after about 2 s and what was captured so far is
  // delivered.
  standin::TouchDriver(window).tap({187, 300});
  ASSERT_EQ(records.size(), 1u);
  // After the 44-byte WAV header come 16000 bytes per second, so 2.05 s is 32800 bytes; the
  // tolerance of 1600 is a tenth of a second.
  EXPECT_NEAR(static_cast<double>(records[0].size() - 44), 16000.0 * 2.05, 16000 * 0.1);
  EXPECT_EQ(removals.back(), (Json{{"viewType", "Viewrecord"}}));
  Json entry = store->getMyInfo("DataArray").json()[0];
  EXPECT_EQ(entry.at("Cid"), "53");
  EXPECT_EQ(entry.at("Format"), "media/wave");
  // With hashing and attaching both off the entry is still added, but without a hash.
  EXPECT_FALSE(entry.contains("PointHash"));
}

TEST_F(RecordViewControllerTest, HashAndAttachAndRepeatedIds) {
  auto r = recorder(1, true, false);
  RunLoop::main().advance(1.1);
  // Hash on and attach off: the sound goes into the sign data alone, and DataArray gets no entry.
  EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
  Json sound = store->getSignData("20", "SignerSound").json().at("0");
  EXPECT_EQ(sound.at("Format"), "wav");
  EXPECT_EQ(sound.at("BioType"), "3");
  for (int i = 0; i < 2; ++i) {
    auto again = recorder(1, true, true);
    RunLoop::main().advance(1.1);
  }
  Json entries = store->getMyInfo("DataArray").json();
  ASSERT_EQ(entries.size(), 1u);  // the second recording with the id replaced the first
  // Hash on and attach on: the entry carries the same hash as the sign data, which ties the two
  // together.
  EXPECT_EQ(entries[0].at("PointHash"), store->getSignData("20", "SignerSound").json().at("0").at("Hash"));
}

TEST_F(RecordViewControllerTest, ConsentGrantedLateStartsThen) {
  media::MediaHardware::setAuthorization(media::MediaType::Audio, media::AuthorizationStatus::NotDetermined);
  media::MediaHardware::setAccessAnswer(media::MediaType::Audio, true, 2.0);
  auto r = recorder(3, false, false);
  // audio() and myrecord() have already run here; the recorder holds the start back until the
  // answer comes, 2 s later.
  EXPECT_TRUE(r->isWaitingForConsent());
  EXPECT_FALSE(r->isRecording());
  RunLoop::main().advance(2.0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return r->isRecording(); }));
  // Slightly more than the 3 s asked for, so the recording ends by its own time limit.
  RunLoop::main().advance(3.1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].size(), 44u + 48000u);  // three seconds from the consent on
}

TEST_F(RecordViewControllerTest, FailuresDeliverNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"the recorder cannot prepare", [] { media::MediaHardware::setRecorderCanPrepare(false); }},
      {"consent refused later", [] {
         media::MediaHardware::setAuthorization(media::MediaType::Audio, media::AuthorizationStatus::NotDetermined);
         media::MediaHardware::setAccessAnswer(media::MediaType::Audio, false, 0.5);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    records.clear();
    removals.clear();
    store = Config::create();
    // The hardware settings are put back before arrange(), so that one case's failure does not
    // carry over into the next.
    media::MediaHardware::setRecorderCanPrepare(true);
    media::MediaHardware::setAuthorization(media::MediaType::Audio, media::AuthorizationStatus::Authorized);
    c.arrange();
    auto r = recorder(3, false, false);
    // Passes the refusal that arrives at 0.5 s.
    RunLoop::main().advance(0.6);
    RunLoop::main().runUntil([&] { return !removals.empty(); });
    // Runs on past the full recording time, so a late delivery or a second removal notice would
    // show up in the checks below.
    RunLoop::main().advance(3);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].at("recordFailed"), "true");
    EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
    EXPECT_FALSE(std::filesystem::exists(r->recordFilePath()));
  }
  // Refused before: no recorder at all, and the alert.
  media::MediaHardware::setAuthorization(media::MediaType::Audio, media::AuthorizationStatus::Denied);
  // A denial already known makes the factory return null, while an undetermined authorization
  // gives a recorder that waits.
  EXPECT_FALSE(RecordViewController::initIdAndTime(3, "53"));
}

}  // namespace

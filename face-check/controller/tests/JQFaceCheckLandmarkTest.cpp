/*
 * Plays a simulated customer to the front camera and lets the installed detector judge the frames.
 * The camera source asks the check which action it wants next and the customer performs it, so
 * check, customer and detector form a loop that run() turns one frame at a time. The source is
 * process-wide state, so TearDown removes it before the base fixture goes.
 */
#include "face-check/controller/tests/FaceCheckTest.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/liveness/LandmarkLivenessDetector.h"
#include "standin/user/FaceScenes.h"

namespace face_check::testing {
namespace {

using platform::media::LivenessDetectionType;

// The whole check on the application's landmark detector (the bundle's
// model), before a living customer and before someone holding up the
// customer's printed photo.
class JQFaceCheckLandmarkTest : public FaceCheckTest {
 protected:
  void SetUp() override {
    FaceCheckTest::SetUp();
    if (!standin::faceScene(standin::FaceScene::Still))
      GTEST_SKIP() << "no face photograph (scripts/setup unpacks it)";
    platform::media::LandmarkLivenessDetector::install();
  }
  void TearDown() override {
    platform::media::MediaHardware::setFrameSource(platform::media::DevicePosition::Front, nullptr);
    FaceCheckTest::TearDown();
  }
  // Runs a two-action check before the customer until it sends or closes.
  std::shared_ptr<JQFaceCheck> run(bool photo) {
    auto check = makeCheck(true);
    // The camera source outlives this function, so it holds the check weakly; a strong pointer
    // would keep a closed check alive until the source is replaced.
    std::weak_ptr<JQFaceCheck> weak = check;
    platform::media::MediaHardware::setFrameSource(
        platform::media::DevicePosition::Front,
        standin::faceCustomer(
            [weak] {
              auto c = weak.lock();
              if (!c || !c->isOk() || c->isSending()) return LivenessDetectionType::None;
              return static_cast<LivenessDetectionType>(c->types());
            },
            photo));
    present(check);
    toSearch();
    // The limit of 75 frames ends a check that neither sends nor closes, so the expectations fail
    // instead of the loop hanging.
    for (int i = 0; i < 75 && !check->isSending() && !closed(check); ++i) frames(1);
    return check;
  }
};

TEST_F(JQFaceCheckLandmarkTest, ALivingCustomerPassesAndAHeldUpPhotoFailsWithActionBlend) {
  for (std::uint32_t pick : {0u, 1u}) {  // open mouth first, then shake head first
    SCOPED_TRACE(pick);
    platform::SecureRandom::setSource([pick](std::uint32_t) { return pick; });
    host->failures.clear();
    host->results.clear();
    auto living = run(false);
    EXPECT_TRUE(living->isSending());
    EXPECT_EQ(living->livenessDetector()->validFrames().size(), 2u);
    EXPECT_EQ(host->results.size(), 1u);
    EXPECT_TRUE(host->failures.empty());
    living->backToAppAnimated(false);
    settle();

    // Both runs report to the same host, so the living customer's result must go before the photo
    // run expects an empty list.
    host->failures.clear();
    host->results.clear();
    auto photo = run(true);
    EXPECT_TRUE(closed(photo));
    EXPECT_TRUE(host->results.empty());
    ASSERT_EQ(host->failures.size(), 1u);
    EXPECT_EQ(host->failures[0]["failedType"], "0");
    EXPECT_EQ(host->failures[0]["failedTypeInfo"], "DETECTION_FAILED_TYPE_ACTIONBLEND");
  }
}

}  // namespace
}  // namespace face_check::testing

#include <algorithm>
#include <cmath>
#include <limits>

#include "face-check/controller/tests/FaceCheckTest.h"
#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/ui/Control.h"

namespace face_check::testing {
namespace {

using platform::media::LivenessDetectionType;
using platform::media::LivenessFailureType;
using platform::media::LivenessScriptStep;

class JQFaceCheckFlowTest : public FaceCheckTest {
 protected:
  // The actions the check asked the detector to judge, in order, from the
  // `from`th detection type it set.
  std::vector<long> asked(std::size_t from = 0) const {
    std::vector<long> out;
    const auto types = script->typesSet();
    for (std::size_t i = from; i < types.size(); ++i)
      if (platform::media::isLivenessAction(types[i])) out.push_back(static_cast<long>(types[i]));
    return out;
  }
  // Whether the sending panel is on the check's screen.
  static bool sendingShown(const JQFaceCheck& check) {
    return check.sendView() && check.sendView()->superview() == check.viewIfLoaded();
  }
  // Presents a check and lets a customer who does whatever is asked run through it.
  std::shared_ptr<JQFaceCheck> runThrough(bool simplified) {
    auto check = makeCheck(simplified);
    script->passEveryAction();
    present(check);
    toSearch();
    frames(6);
    return check;
  }
};

TEST_F(JQFaceCheckFlowTest, SimplificationAsksOpenMouthAndShakeHeadInEitherOrderThenSendsTheSearchFrame) {
  const std::pair<std::uint32_t, std::vector<long>> draws[] = {{0, {2, 3}}, {1, {3, 2}}};
  for (const auto& [pick, order] : draws) {
    platform::SecureRandom::setSource([pick = pick](std::uint32_t) { return pick; });
    const std::size_t typesBefore = script->typesSet().size();
    host->results.clear();
    auto check = runThrough(true);
    EXPECT_EQ(asked(typesBefore), order);
    EXPECT_EQ(check->currentStep(), 3);
    EXPECT_EQ(script->typesSet().back(), LivenessDetectionType::Done);  // the last success answered 9
    EXPECT_TRUE(sendingShown(*check));
    ASSERT_EQ(host->results.size(), 1u);    // the search frame went to the host, once
    EXPECT_TRUE(host->results[0].image);
    EXPECT_TRUE(check->isSending());
    EXPECT_FALSE(check->starLiveness());
    EXPECT_FALSE(check->session());
    EXPECT_EQ(check->livenessDetector()->validFrames().size(), 2u);
    EXPECT_TRUE(check->personImageDetection());
    EXPECT_TRUE(host->failures.empty());
    check->backToAppAnimated(false);
    settle();
  }
}

TEST_F(JQFaceCheckFlowTest, WithoutSimplificationEachOfTheFourActionsIsAskedOnce) {
  auto check = runThrough(false);
  auto actions = asked();
  std::sort(actions.begin(), actions.end());
  EXPECT_EQ(actions, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(check->currentStep(), 5);
  EXPECT_EQ(check->curStep(), 5);
  EXPECT_EQ(host->results.size(), 1u);  // the search frame went to the host, once
  EXPECT_EQ(check->randActionType(), 9);  // nothing left
}

TEST_F(JQFaceCheckFlowTest, GoodFramesNeedTheSwitchsQualityAndMotionLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool qualitySwitch;
    float quality, motion;
    bool good;
  } cases[] = {{true, 40.0f, 0.15f, true},  {true, 39.9f, 0.15f, false}, {true, 40.0f, 0.151f, false},
               {false, 30.0f, 0.2f, true},  {false, 29.9f, 0.2f, false}, {false, 30.0f, 0.21f, false},
               {true, nan, 0.1f, false},    {true, 90.0f, nan, false},   {false, 0.0f, 0.0f, false}};
  for (const auto& c : cases) {
    auto check = JQFaceCheck::initWithJQcheck(0, "", std::string("0"), false, true, c.qualitySwitch, true, false, false,
                                              std::nullopt, host);
    JQFaceImageInfo info;
    info.quality = c.quality;
    info.blurness_motion = c.motion;
    EXPECT_EQ(check->isGoodFrame(info), c.good) << c.quality << " " << c.motion << " switch " << c.qualitySwitch;
  }
  EXPECT_FALSE(makeCheck()->isGoodFrame(JQFaceImageInfo{}));  // a record never filled
}

TEST_F(JQFaceCheckFlowTest, OptionsAreStoredAndTheAdvertisingTextShowsOnlyWhenGiven) {
  const std::pair<std::optional<std::string>, bool> texts[] = {
      {std::nullopt, false}, {std::string(""), false}, {std::string("(nil)"), false}, {std::string("请保持光线充足"), true}};
  for (const auto& [text, shown] : texts) {
    auto check = JQFaceCheck::initWithJQcheck(7, "id", std::nullopt, true, false, false, true, true, true, text, host);
    EXPECT_EQ(check->advertisingSwitch(), shown);
    EXPECT_EQ(check->advertisingStr().has_value(), shown);
    EXPECT_EQ(check->currentStep(), 3);
    EXPECT_FALSE(check->glassesSwitch());
    EXPECT_FALSE(check->interfaceType());
    EXPECT_EQ(check->fuzzyValue(), 0.2f);
  }
  JQFaceCheck::setFaceEnvironmentWithDict({{"environment", "JQEnvironment_Prd"}, {"url", "https://face.example/api"}});
  JQFaceCheck::setFaceEnvironment(2, "u", "k", "s");
  EXPECT_EQ(JQFaceSetting::share()->environment(), 2);
  EXPECT_EQ(JQFaceSetting::share()->url(), "https://face.example/api");
  EXPECT_EQ(JQFaceSetting::share()->subSystemId(), "s");
}

TEST_F(JQFaceCheckFlowTest, TheBackButtonReportsAnInterruptOnTouchDownAndCloses) {
  auto check = makeCheck();
  present(check);
  toSearch();
  frames(1);  // the face is found, an action is asked
  ASSERT_TRUE(check->isOk());
  check->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
  EXPECT_TRUE(host->failures.empty());
  check->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0], (platform::Json{{"failedType", "3"}, {"failedTypeInfo", "DETECTION_FAILED_TYPE_Interrupt"}}));
  EXPECT_EQ(host->errors[0].domain, "DETECTION_FAILED_TYPE_Interrupt");
  EXPECT_EQ(host->errors[0].code, 3);
  EXPECT_EQ(host->errors[0].userInfo, host->failures[0]);
  settle();
  EXPECT_TRUE(closed(check));
  EXPECT_FALSE(check->livenessDetector());
  EXPECT_TRUE(check->actionArray().empty());
}

TEST_F(JQFaceCheckFlowTest, AHostWithoutTheFailureMethodStillSeesTheScreenClose) {
  auto quiet = std::make_shared<JQCheckDelegate>();
  auto check = makeCheck(false, true, quiet);
  present(check);
  check->backButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchDown);
  settle();
  EXPECT_TRUE(closed(check));
  EXPECT_TRUE(check->hasReported());
}

TEST_F(JQFaceCheckFlowTest, AFailureWhileSearchingOnlyResetsAndNoGoodFrameEndsTheSearchWithATimeOut) {
  auto check = makeCheck();
  const auto poor = LivenessScriptStep::withQuality(20, 0.05f);  // a face, never good enough
  auto failing = poor;
  failing.outcome = LivenessScriptStep::Outcome::Fail;
  script->setDefault(poor);
  script->push(failing);
  present(check);
  toSearch();
  const int resetsBefore = script->resets();
  frames(2);
  EXPECT_TRUE(host->failures.empty());
  EXPECT_GT(script->resets(), resetsBefore);
  EXPECT_FALSE(check->isClosed());
  advance(8.9 - 2.0 / 15);  // 8.9 s of search
  EXPECT_TRUE(host->failures.empty());
  advance(1.1);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "2");
  EXPECT_EQ(host->failures[0]["failedTypeInfo"], "DETECTION_FAILED_TYPE_TIMEOUT");
  EXPECT_TRUE(closed(check));
}

TEST_F(JQFaceCheckFlowTest, AnActionNotPassedInItsStepLimitEndsTheCheckWithATimeOut) {
  auto check = makeCheck();
  present(check);
  toSearch();
  frames(1);
  ASSERT_TRUE(check->isOk());
  advance(9.5);
  EXPECT_TRUE(host->failures.empty());
  advance(1.0);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "2");
  EXPECT_TRUE(closed(check));
}

TEST_F(JQFaceCheckFlowTest, WithoutFaceControlTheFirstGoodFrameIsSentAndNoActionIsAsked) {
  auto check = makeCheck(false, false);
  script->setDefault(LivenessScriptStep::withQuality(10, 0.05f));
  present(check);
  toSearch();
  script->push(LivenessScriptStep::withQuality(90, 0.5f));  // sharp enough, but blurred by motion
  frames(3);
  EXPECT_TRUE(host->results.empty());
  EXPECT_FALSE(check->isSending());
  script->setDefault(LivenessScriptStep::goodFace());
  frames(3);
  EXPECT_TRUE(check->isSending());
  EXPECT_EQ(host->results.size(), 1u);  // the good frame went to the host, once
  EXPECT_TRUE(asked().empty());
  EXPECT_FALSE(check->isOk());
  EXPECT_FALSE(check->timerCoundDown());
  const int analysed = script->framesAnalysed();
  frames(5);
  EXPECT_EQ(script->framesAnalysed(), analysed);  // the capture stopped with the good frame
}

TEST_F(JQFaceCheckFlowTest, ATimeOutAndAFailureInOneTurnGiveOneReport) {
  auto check = makeCheck();
  present(check);
  toSearch();
  frames(1);
  ASSERT_TRUE(check->isOk());
  check->detectionFailed(LivenessFailureType::Timeout);
  check->detectionFailed(LivenessFailureType::ActionBlend);
  settle();
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0]["failedType"], "2");
  check->checkFail(JQFaceCheck::kInterrupt);
  EXPECT_EQ(host->failures.size(), 1u);
}

TEST_F(JQFaceCheckFlowTest, OnceSendingBeganTheDetectorsFailuresDoNothing) {
  auto check = runThrough(true);
  ASSERT_TRUE(check->isSending());
  check->detectionFailed(LivenessFailureType::ActionBlend);
  advance(15);
  EXPECT_TRUE(host->failures.empty());
  EXPECT_FALSE(check->isClosed());
}

TEST_F(JQFaceCheckFlowTest, FailureTypesAreNamedAndOthersGetNoName) {
  EXPECT_EQ(JQFaceCheck::failedTypeInfo(0), "DETECTION_FAILED_TYPE_ACTIONBLEND");
  EXPECT_EQ(JQFaceCheck::failedTypeInfo(1), "DETECTION_FAILED_TYPE_NOTVIDEO");
  EXPECT_EQ(JQFaceCheck::failedTypeInfo(4), "DETECTION_FAILED_TYPE_CAMERADENIED");
  auto check = makeCheck();
  present(check);
  check->checkFail(7);
  ASSERT_EQ(host->failures.size(), 1u);
  EXPECT_EQ(host->failures[0], (platform::Json{{"failedType", "7"}}));
  EXPECT_EQ(host->errors[0].domain, "");
}

}  // namespace
}  // namespace face_check::testing

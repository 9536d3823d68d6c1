#pragma once
// A liveness detector for tests: it measures nothing and answers each frame
// from a script. Steps queued with `push` are used one per analysed frame,
// in order; then the rule (asked with the detection type in force); then the
// default step (a face of good quality, no outcome). Every detector the
// installed maker makes shares the one script; the maker makes none when
// the script says so or when the model file cannot be read. The script
// records the detection types set, the resets and the frames analysed.
// Thread-safe.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/media/liveness/LivenessDetector.h"

namespace platform::media {

struct LivenessScriptStep {
  enum class Outcome { None, Pass, Fail };
  LivenessFaceAttributes attributes;
  Outcome outcome = Outcome::None;
  LivenessFailureType failure = LivenessFailureType::ActionBlend;

  // A face of quality 90 and motion blur 0.05 in a 480 x 640 picture.
  static LivenessScriptStep goodFace();
  static LivenessScriptStep withQuality(float quality, float motionBlur);
  static LivenessScriptStep noFace();
  static LivenessScriptStep pass();  // a good face passing the action
  static LivenessScriptStep fail(LivenessFailureType type);
};

class LivenessScript {
 public:
  void push(LivenessScriptStep step);
  void push(const std::vector<LivenessScriptStep>& steps);
  using Rule = std::function<std::optional<LivenessScriptStep>(LivenessDetectionType type)>;
  void setRule(Rule rule);
  // Every asked action passes at its first frame.
  void passEveryAction();
  void setDefault(LivenessScriptStep step);
  // Detectors cannot be made from now on.
  void setCannotMake(bool cannot);

  int framesAnalysed() const;
  int resets() const;
  std::vector<LivenessDetectionType> typesSet() const;
  int detectorsMade() const;

 private:
  friend class ScriptedLivenessDetector;
  LivenessScriptStep next(LivenessDetectionType type);
  mutable std::mutex mutex_;
  std::deque<LivenessScriptStep> queue_;
  Rule rule_;
  LivenessScriptStep default_ = LivenessScriptStep::goodFace();
  bool cannotMake_ = false;
  int analysed_ = 0;
  int resets_ = 0;
  int made_ = 0;
  std::vector<LivenessDetectionType> types_;
};

class ScriptedLivenessDetector : public LivenessDetector {
 public:
  // Installs the maker and answers the script its detectors follow.
  static std::shared_ptr<LivenessScript> install();

  ScriptedLivenessDetector(Options options, std::shared_ptr<LivenessScript> script);

 protected:
  Analysis analyseFrame(const ui::BitmapImage& upright, LivenessDetectionType type) override;
  void resetProgress() override;
  void detectionTypeChanged(LivenessDetectionType type) override;

 private:
  std::shared_ptr<LivenessScript> script_;
};

}  // namespace platform::media

/*
 * Answers each question about a picture from the front of a queue, then by a rule, then with a
 * default. One mutex guards the script and the question count, so a test may change them while
 * another thread asks.
 */
#include "platform/media/testing/ScriptedFaceDetector.h"

namespace platform::media {

ScriptedFaceDetector::Answer ScriptedFaceDetector::faces(int count) {
  std::vector<FaceFeature> found;
  // Boxes 50 wide start 60 apart and so never overlap: faces(2) puts them at x = 10 and 70.
  for (int i = 0; i < count; ++i) found.push_back(FaceFeature{ui::Rect(10.0 + 60 * i, 10, 50, 50)});
  return found;
}

std::shared_ptr<ScriptedFaceDetector> ScriptedFaceDetector::install(Answer defaultAnswer) {
  auto detector = std::make_shared<ScriptedFaceDetector>(std::move(defaultAnswer));
  FaceDetector::setShared(detector);
  return detector;
}

void ScriptedFaceDetector::answer(Answer next) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(next.has_value(), next.value_or(std::vector<FaceFeature>{}));
}

void ScriptedFaceDetector::setRule(std::function<Answer(const ui::BitmapImage&)> rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rule_ = std::move(rule);
}

void ScriptedFaceDetector::setDefault(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  default_ = std::move(answer);
}

int ScriptedFaceDetector::questions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return questions_;
}

std::optional<std::vector<FaceFeature>> ScriptedFaceDetector::featuresInImage(const ui::BitmapImage& image, Accuracy) {
  std::function<Answer(const ui::BitmapImage&)> rule;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++questions_;
    if (!queue_.empty()) {
      auto [runs, faces] = std::move(queue_.front());
      queue_.pop_front();
      if (!runs) return std::nullopt;
      return faces;
    }
    if (!rule_) return default_;
    // Copied so that the rule runs unlocked; one that called questions() would otherwise lock a
    // mutex its own thread holds.
    rule = rule_;
  }
  return rule(image);
}

}  // namespace platform::media

#pragma once
// A face detector for tests: it answers from a script instead of looking.
// Answers queued with `answer` are used one per question, in order; then a
// rule the test gives (for example by a marker colour in the picture); then
// the default answer. Thread-safe.
#include <deque>
#include <functional>
#include <mutex>

#include "platform/media/FaceDetector.h"

namespace platform::media {

class ScriptedFaceDetector : public FaceDetector {
 public:
  // Faces found, or nothing for "cannot run".
  using Answer = std::optional<std::vector<FaceFeature>>;
  static Answer faces(int count);
  static Answer cannotRun() { return std::nullopt; }

  // Makes one and installs it as the shared detector.
  static std::shared_ptr<ScriptedFaceDetector> install(Answer defaultAnswer = faces(1));

  explicit ScriptedFaceDetector(Answer defaultAnswer) : default_(std::move(defaultAnswer)) {}
  void answer(Answer next);
  void setRule(std::function<Answer(const ui::BitmapImage&)> rule);
  void setDefault(Answer answer);
  int questions() const;

  std::optional<std::vector<FaceFeature>> featuresInImage(const ui::BitmapImage& image, Accuracy accuracy) override;

 private:
  mutable std::mutex mutex_;
  // Queued answers: whether the detector runs, and the faces it finds.
  std::deque<std::pair<bool, std::vector<FaceFeature>>> queue_;
  std::function<Answer(const ui::BitmapImage&)> rule_;
  Answer default_;
  int questions_ = 0;
};

}  // namespace platform::media

// The liveness detector: 300 camera frames of 640 x 480 (the face scenes of
// a customer blinking, as the front camera's sensor delivers them) through
// the detector's interface, each frame's callback received before the next
// is fed, beside the floor: the same cascades with the same parameters on
// the same frames with bare OpenCV (turned upright and grey, equalised, the
// face searched, the eyes searched in its upper half).
//
// Read the figure as a ratio to its floor from the same run.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/OpenCvLivenessDetector.h"
#include "platform/media/liveness/testing/FaceScenes.h"

namespace {

namespace media = platform::media;
constexpr int kFrames = 300;
constexpr const char* kModelPath = FACE_CHECK_MODEL;

std::vector<std::shared_ptr<platform::ui::BitmapImage>> frames() {
  static const auto all = [] {
    std::vector<std::shared_ptr<platform::ui::BitmapImage>> out;
    const media::testing::FaceScene scenes[] = {media::testing::FaceScene::Still, media::testing::FaceScene::Still,
                                                media::testing::FaceScene::EyesClosed};
    for (int i = 0; i < kFrames; ++i)
      if (auto f = media::testing::faceSceneFrame(scenes[i % 3])) out.push_back(f);
    return out;
  }();
  return all;
}

// Counts the frame callbacks and lets the feeder wait for each.
struct Waiter : media::LivenessDetectorDelegate {
  std::mutex mutex;
  std::condition_variable cv;
  int frames = 0;
  void frameDetected(const std::shared_ptr<media::DetectionFrame>&, double) override {
    std::lock_guard<std::mutex> lock(mutex);
    ++frames;
    cv.notify_all();
  }
  media::LivenessDetectionType detectionSuccess(const std::shared_ptr<media::DetectionFrame>&) override {
    return media::LivenessDetectionType::Blink;
  }
  void detectionFailed(media::LivenessFailureType) override {}
  void waitFor(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return frames >= n; });
  }
};

void BM_DetectorInterface(benchmark::State& state) {
  const auto all = frames();
  auto detector = media::OpenCvLivenessDetector::make({kModelPath, 10.0});
  if (all.size() != kFrames || !detector) {
    state.SkipWithError("no face photograph or model (scripts/setup)");
    return;
  }
  auto waiter = std::make_shared<Waiter>();
  detector->setDelegate(waiter);
  detector->setDetectionType(media::LivenessDetectionType::Blink);
  int fed = 0;
  for (auto _ : state) {
    for (const auto& frame : all) {
      detector->analyse(media::SampleBuffer{frame->data(), 0}, platform::ui::ImageOrientation::Right);
      waiter->waitFor(++fed);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_BareOpenCv(benchmark::State& state) {
  const auto all = frames();
  const auto model = media::OpenCvLivenessDetector::readModel(kModelPath);
  if (all.size() != kFrames || !model) {
    state.SkipWithError("no face photograph or model (scripts/setup)");
    return;
  }
  cv::CascadeClassifier face(model->faceCascade), eyes(model->eyeCascade);
  int found = 0;
  for (auto _ : state) {
    for (const auto& frame : all) {
      const auto& data = frame->data();
      cv::Mat bgra(data->height(), data->width(), CV_8UC4, const_cast<uint32_t*>(data->pixels()));
      cv::Mat grey, upright, equalised;
      cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
      cv::rotate(grey, upright, cv::ROTATE_90_CLOCKWISE);
      cv::equalizeHist(upright, equalised);
      std::vector<cv::Rect> faces, found2;
      const int side = static_cast<int>(std::min(upright.cols, upright.rows) * model->face.minSizeRatio);
      face.detectMultiScale(equalised, faces, model->face.scaleFactor, model->face.minNeighbors, 0, cv::Size(side, side));
      if (faces.empty()) continue;
      const cv::Rect& f = faces.front();
      const cv::Rect upper(f.x, f.y + f.height / 6, f.width, f.height / 2);
      const int eye = static_cast<int>(f.width * model->eyes.minSizeRatio);
      eyes.detectMultiScale(equalised(upper), found2, model->eyes.scaleFactor, model->eyes.minNeighbors, 0,
                            cv::Size(eye, eye));
      found += static_cast<int>(found2.size());
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_DetectorInterface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The liveness detector: 300 camera frames of 640 x 480 (the face scenes of
// a customer who blinks, turns the head and opens the mouth, as the front
// camera's sensor delivers them) through the detector's interface, each
// frame's callback received before the next is fed, beside the floor: the
// bare library calls on the same frames (turned upright and grey with
// OpenCV, dlib's face detector on the half-size picture, dlib's 68-point
// shape predictor on the full one, OpenCV's solvePnP of the six pose
// landmarks).
//
// Read the figure as a ratio to its floor from the same run; frames per
// second are the items per second.
#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/LandmarkLivenessDetector.h"
#include "standin/user/FaceScenes.h"

namespace {

namespace media = platform::media;
using standin::FaceScene;
constexpr int kFrames = 300;
constexpr const char* kModelPath = FACE_CHECK_MODEL;

std::vector<std::shared_ptr<platform::ui::BitmapImage>> frames() {
  static const auto all = [] {
    std::vector<std::shared_ptr<platform::ui::BitmapImage>> out;
    const FaceScene scenes[] = {FaceScene::Still, FaceScene::Still,    FaceScene::EyesClosed, FaceScene::Still,
                                FaceScene::HeadLeft, FaceScene::Still, FaceScene::MouthOpen,  FaceScene::Still,
                                FaceScene::HeadDown, FaceScene::Still};
    for (int i = 0; i < kFrames; ++i)
      if (auto f = standin::faceSceneFrame(scenes[i % 10])) out.push_back(f);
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
  auto detector = media::LandmarkLivenessDetector::make({kModelPath, 10.0});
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

void BM_BareLibraries(benchmark::State& state) {
  const auto all = frames();
  const auto settings = media::LandmarkLivenessSettings::read(kModelPath);
  if (all.size() != kFrames || !settings) {
    state.SkipWithError("no face photograph or model (scripts/setup)");
    return;
  }
  dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
  dlib::shape_predictor predictor;
  dlib::deserialize(settings->shapePredictor) >> predictor;
  const std::vector<cv::Point3d> model{{0, 0, 0}, {0, 330, 65}, {-225, -170, 135}, {225, -170, 135}, {-150, 150, 125}, {150, 150, 125}};
  const int poseLandmarks[6] = {30, 8, 36, 45, 48, 54};
  const double scale = settings->searchScale;
  double sum = 0;
  for (auto _ : state) {
    for (const auto& frame : all) {
      const auto& data = frame->data();
      cv::Mat bgra(data->height(), data->width(), CV_8UC4, const_cast<uint32_t*>(data->pixels()));
      cv::Mat grey, upright, small;
      cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
      cv::rotate(grey, upright, cv::ROTATE_90_CLOCKWISE);
      cv::resize(upright, small, cv::Size(), scale, scale, cv::INTER_AREA);
      const auto faces = detector(dlib::cv_image<unsigned char>(small));
      if (faces.empty()) continue;
      const dlib::rectangle box(std::lround(faces[0].left() / scale), std::lround(faces[0].top() / scale),
                                std::lround(faces[0].right() / scale), std::lround(faces[0].bottom() / scale));
      const auto shape = predictor(dlib::cv_image<unsigned char>(upright), box);
      std::vector<cv::Point2d> image;
      for (int i : poseLandmarks) image.emplace_back(shape.part(i).x(), shape.part(i).y());
      const double f = upright.cols;
      const cv::Matx33d camera(f, 0, upright.cols / 2.0, 0, f, upright.rows / 2.0, 0, 0, 1);
      cv::Mat rotation, translation;
      cv::solvePnP(model, image, camera, cv::noArray(), rotation, translation);
      sum += rotation.at<double>(0);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_DetectorInterface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLibraries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

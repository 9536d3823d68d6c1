#include "standin/user/FaceScenes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/media/CameraFrames.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/graphics/ImageData.h"

namespace standin {
using namespace ::platform;
using namespace ::platform::media;
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Store {
  std::mutex mutex;
  std::string path = FACE_PHOTO_PATH;
  std::map<FaceScene, std::shared_ptr<ui::BitmapImage>> scenes, frames;
};

Store& store() {
  static auto* s = new Store();
  return *s;
}

// The part of the 512 x 512 photograph the scenes show: the head and
// shoulders, filling 480 x 640.
const ui::Rect kCut(117, 0, 225, 300);
constexpr double kScale = 480.0 / 225.0;

std::shared_ptr<ui::BitmapImage> still(const std::string& path) {
  auto photo = ui::BitmapImage::imageWithContentsOfFile(path);
  if (!photo) return nullptr;
  auto context = ui::GraphicsContext::createBitmap(ui::Size(480, 640), 1, true);
  if (!context) return nullptr;
  context->drawImage(*photo, ui::Rect(-kCut.origin.x * kScale, -kCut.origin.y * kScale, photo->size().width * kScale,
                                      photo->size().height * kScale));
  return context->makeImage();
}

// The still scene's landmarks, as the 68-point predictor finds them.
const std::array<ui::Point, 68> kStill{{
    {134, 225}, {135, 250}, {136, 274}, {139, 298}, {146, 323}, {160, 344}, {178, 361}, {198, 376}, {222, 381},
    {247, 378}, {270, 365}, {291, 349}, {306, 329}, {316, 306}, {322, 281}, {327, 257}, {330, 231}, {149, 200},
    {161, 188}, {178, 186}, {195, 190}, {211, 197}, {256, 200}, {272, 195}, {288, 194}, {305, 197}, {316, 210},
    {232, 219}, {232, 237}, {231, 254}, {231, 272}, {208, 281}, {219, 284}, {230, 288}, {241, 285}, {251, 282},
    {167, 216}, {179, 209}, {192, 211}, {204, 222}, {191, 223}, {177, 222}, {257, 225}, {270, 215}, {284, 215},
    {295, 223}, {284, 228}, {270, 227}, {179, 298}, {197, 297}, {215, 298}, {228, 301}, {241, 299}, {258, 299},
    {275, 301}, {258, 323}, {240, 331}, {225, 333}, {212, 330}, {194, 320}, {185, 300}, {214, 305}, {227, 308},
    {240, 306}, {269, 303}, {240, 321}, {227, 322}, {213, 320},
}};

// The depth of each landmark towards the camera, in eye distances from the
// eyes' plane: the nose tip nearest, the outline's ends furthest.
const std::array<double, 68>& depths() {
  static const std::array<double, 68> z = [] {
    std::array<double, 68> d{};
    const double jaw[17] = {-.9, -.8, -.6, -.45, -.3, -.15, 0, .1, .15, .1, 0, -.15, -.3, -.45, -.6, -.8, -.9};
    for (int i = 0; i < 17; ++i) d[i] = jaw[i];
    for (int i = 17; i < 27; ++i) d[i] = 0.05;
    const double nose[9] = {.15, .25, .38, .55, .3, .34, .38, .34, .3};
    for (int i = 0; i < 9; ++i) d[27 + i] = nose[i];
    d[36] = d[45] = -0.1;
    for (int i = 48; i < 68; ++i) d[i] = 0.2;
    d[48] = d[54] = 0.05;
    return d;
  }();
  return z;
}

cv::Mat matOf(const ui::BitmapImage& image) {
  const auto& data = image.data();
  cv::Mat m(data->height(), data->width(), CV_8UC4);
  for (int y = 0; y < data->height(); ++y) std::copy_n(data->row(y), data->width(), m.ptr<uint32_t>(y));
  return m;
}

std::shared_ptr<ui::BitmapImage> imageOf(const cv::Mat& m) {
  auto data = ui::ImageData::create(m.cols, m.rows);
  if (!data) return nullptr;
  for (int y = 0; y < m.rows; ++y) {
    const uint32_t* in = m.ptr<uint32_t>(y);
    uint32_t* out = data->row(y);
    for (int x = 0; x < m.cols; ++x) out[x] = in[x] | 0xff000000u;
  }
  return ui::BitmapImage::imageWithData(data);
}

cv::Point2f pt(const ui::Point& p) { return cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)); }

// A control point of a warp: the output pixel at `at` shows the input
// pixel at `at + back`; `reach` is how far around it the move spreads.
struct Control {
  cv::Point2f at, back;
  float reach;
};

// The output's pixels take the input's from the control points' moves
// blended by distance (no move far from all of them), computed on a coarse
// grid and smoothed up to every pixel.
cv::Mat warped(const cv::Mat& in, const std::vector<Control>& controls) {
  constexpr int kStep = 4;
  const int gw = in.cols / kStep + 1, gh = in.rows / kStep + 1;
  cv::Mat gx(gh, gw, CV_32F), gy(gh, gw, CV_32F);
  for (int j = 0; j < gh; ++j)
    for (int i = 0; i < gw; ++i) {
      const double x = i * kStep, y = j * kStep;
      double sx = 0, sy = 0, sw = 1e-3;
      for (const auto& c : controls) {
        const double dx = x - c.at.x, dy = y - c.at.y, s2 = 2.0 * c.reach * c.reach, d2 = dx * dx + dy * dy;
        if (d2 > 9 * s2) continue;
        const double w = std::exp(-d2 / s2);
        sx += w * c.back.x, sy += w * c.back.y, sw += w;
      }
      gx.at<float>(j, i) = static_cast<float>(sx / sw);
      gy.at<float>(j, i) = static_cast<float>(sy / sw);
    }
  cv::Mat fx, fy;
  cv::resize(gx, fx, cv::Size(gw * kStep, gh * kStep), 0, 0, cv::INTER_LINEAR);
  cv::resize(gy, fy, cv::Size(gw * kStep, gh * kStep), 0, 0, cv::INTER_LINEAR);
  cv::Mat mx(in.size(), CV_32F), my(in.size(), CV_32F);
  for (int y = 0; y < in.rows; ++y)
    for (int x = 0; x < in.cols; ++x) {
      mx.at<float>(y, x) = static_cast<float>(x) + fx.at<float>(y, x);
      my.at<float>(y, x) = static_cast<float>(y) + fy.at<float>(y, x);
    }
  cv::Mat out;
  cv::remap(in, out, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

// The head turned by `degrees` about its vertical axis (or, for a nod, its
// horizontal one): each landmark moves by its depth, the head's outline
// ring by the head's bulk, the picture's edges stay.
cv::Mat turned(const cv::Mat& in, double degrees, bool nod) {
  const double t = degrees * kPi / 180, eyes = 90, axis = 1.2;  // the axis lies 1.2 eye distances behind the eyes
  const cv::Point2f centre(232, 280);
  std::vector<Control> controls;
  auto along = [nod](cv::Point2f p, float d) { return nod ? p + cv::Point2f(0, d) : p + cv::Point2f(d, 0); };
  for (int i = 0; i < 68; ++i) {
    const cv::Point2f p = pt(kStill[i]);
    const double rel = nod ? p.y - centre.y : p.x - centre.x;
    const float move = static_cast<float>(rel * (std::cos(t) - 1) + (depths()[i] + axis) * eyes * std::sin(t));
    const cv::Point2f q = along(p, move);
    controls.push_back({q, p - q, 14});
  }
  for (int k = 0; k < 12; ++k) {  // hair, ears and neck go with the head, less than its face
    const double a = k * kPi / 6;
    const cv::Point2f p(static_cast<float>(centre.x + 150 * std::cos(a)), static_cast<float>(centre.y - 20 + 190 * std::sin(a)));
    const double rel = nod ? p.y - centre.y : p.x - centre.x;
    const cv::Point2f q = along(p, static_cast<float>(axis * eyes * std::sin(t) * 0.6 + rel * (std::cos(t) - 1)));
    controls.push_back({q, p - q, 40});
  }
  for (int x = 0; x <= in.cols; x += 80) controls.push_back({{float(x), 0}, {0, 0}, 40}), controls.push_back({{float(x), float(in.rows)}, {0, 0}, 60});
  for (int y = 0; y <= in.rows; y += 80) controls.push_back({{0, float(y)}, {0, 0}, 40}), controls.push_back({{float(in.cols), float(y)}, {0, 0}, 40});
  return warped(in, controls);
}

// Both eyes shut: in each column of an eye the lid's skin between the brow
// and the upper lid is stretched down onto the lower lid (fading out past
// the corners).
cv::Mat eyesShut(const cv::Mat& in) {
  cv::Mat mx(in.size(), CV_32F), my(in.size(), CV_32F);
  for (int y = 0; y < in.rows; ++y)
    for (int x = 0; x < in.cols; ++x) mx.at<float>(y, x) = static_cast<float>(x), my.at<float>(y, x) = static_cast<float>(y);
  auto lineY = [](std::initializer_list<int> idx, double x) {
    const std::vector<int> v(idx);
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
      const ui::Point a = kStill[v[k]], b = kStill[v[k + 1]];
      if ((x >= a.x && x <= b.x) || (x <= a.x && x >= b.x)) return a.y + (x - a.x) / (b.x - a.x + 1e-6) * (b.y - a.y);
    }
    return kStill[v.front()].y;
  };
  for (int e = 0; e < 2; ++e) {
    const int o = e ? 42 : 36;
    const double x0 = kStill[o].x, x1 = kStill[o + 3].x, w = x1 - x0;
    const double brow = std::min(kStill[e ? 23 : 19].y, kStill[e ? 24 : 20].y) + 8;
    for (int x = static_cast<int>(x0 - w * 0.3); x <= static_cast<int>(x1 + w * 0.3); ++x) {
      const double xc = std::clamp<double>(x, x0, x1);
      const double upper = lineY({o, o + 1, o + 2, o + 3}, xc), lower = lineY({o, o + 5, o + 4, o + 3}, xc) + 1;
      const double edge = x < x0 ? (x0 - x) / (w * 0.3) : x > x1 ? (x - x1) / (w * 0.3) : 0;
      double k = 1 - std::clamp(edge, 0.0, 1.0);
      k = k * k * (3 - 2 * k);
      const double lid = upper + (lower - upper) * k;  // where the lid comes down to in this column
      for (int y = static_cast<int>(brow); y <= static_cast<int>(lid); ++y)
        my.at<float>(y, x) = static_cast<float>(brow + (y - brow) * (upper - brow) / (lid - brow + 1e-6));
    }
  }
  cv::Mat out;
  cv::remap(in, out, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

// The mouth opened: the lower lip, the chin and the jaw drop (the upper lip
// and the nose stay), and the mouth's dark inside shows between the lips.
cv::Mat mouthOpened(const cv::Mat& in) {
  constexpr float kDrop = 32;
  std::vector<Control> controls;
  auto drop = [&](int i, float share, float reach) {
    const cv::Point2f p = pt(kStill[i]), q = p + cv::Point2f(0, kDrop * share);
    controls.push_back({q, p - q, reach});
  };
  for (int i = 55; i <= 59; ++i) drop(i, 1, 8);
  for (int i = 65; i <= 67; ++i) drop(i, 1, 6);
  drop(48, 0.3f, 8), drop(54, 0.3f, 8), drop(60, 0.2f, 5), drop(64, 0.2f, 5);
  for (int i = 49; i <= 53; ++i) drop(i, 0, 6);
  for (int i = 61; i <= 63; ++i) drop(i, 0, 4);
  const float jaw[17] = {0, 0, 0, 0, .3f, .5f, .75f, .95f, 1, .95f, .75f, .5f, .3f, 0, 0, 0, 0};
  for (int i = 0; i < 17; ++i) drop(i, jaw[i], 16);
  for (int i = 27; i < 36; ++i) drop(i, 0, 10);
  for (int x = 140; x <= 320; x += 30) {
    const cv::Point2f p(static_cast<float>(x), 430), q = p + cv::Point2f(0, kDrop * 0.6f);
    controls.push_back({q, p - q, 25});
  }
  for (int x = 0; x <= in.cols; x += 80) controls.push_back({{float(x), float(in.rows)}, {0, 0}, 60});
  cv::Mat out = warped(in, controls);
  // The inside: under the upper inner lip, down to the dropped lower one (a half ellipse).
  std::vector<cv::Point> inside;
  for (int i = 60; i <= 64; ++i) inside.emplace_back(pt(kStill[i]) + cv::Point2f(0, (i == 60 || i == 64 ? 0.2f * kDrop : 0) + 1.5f));
  const cv::Point2f left = pt(kStill[60]) + cv::Point2f(0, 0.2f * kDrop), right = pt(kStill[64]) + cv::Point2f(0, 0.2f * kDrop);
  const float depth = static_cast<float>(kStill[66].y - kStill[62].y) + kDrop - 0.2f * kDrop - 3;
  for (int k = 1; k < 12; ++k) {
    const double a = kPi * k / 12;
    inside.emplace_back(cv::Point2f(static_cast<float>((left.x + right.x) / 2 + (right.x - left.x) / 2 * std::cos(a)),
                                    static_cast<float>((left.y + right.y) / 2 + depth * std::sin(a))));
  }
  std::reverse(inside.begin() + 5, inside.end());
  cv::fillPoly(out, std::vector<std::vector<cv::Point>>{inside}, cv::Scalar(38, 18, 45, 255), cv::LINE_AA);
  return out;
}

cv::Scalar averageColour(const cv::Mat& m, const cv::Rect& r) { return cv::mean(m(r)); }

// The whole flat picture moved by a homography, the uncovered edge in the wall's colour.
cv::Mat photoMoved(const cv::Mat& in, const cv::Mat& homography) {
  cv::Mat out;
  cv::warpPerspective(in, out, homography, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                      averageColour(in, cv::Rect(400, 10, 60, 60)));
  return out;
}

cv::Mat slid(double dx, double dy) { return (cv::Mat_<double>(3, 3) << 1, 0, dx, 0, 1, dy, 0, 0, 1); }

// The picture turned by `degrees` about its vertical (or horizontal) middle,
// seen from 1.25 picture widths away.
cv::Mat photoTurned(const cv::Mat& in, double degrees, bool vertical) {
  const double t = degrees * kPi / 180, distance = 1.25 * in.cols;
  const double cx = in.cols / 2.0, cy = in.rows / 2.0;
  std::vector<cv::Point2f> from{{0, 0}, {float(in.cols), 0}, {float(in.cols), float(in.rows)}, {0, float(in.rows)}}, to;
  for (const auto& p : from) {
    double x = p.x - cx, y = p.y - cy, z = distance;
    if (vertical) z += x * std::sin(t), x *= std::cos(t);
    else z += y * std::sin(t), y *= std::cos(t);
    to.emplace_back(static_cast<float>(cx + x * distance / z), static_cast<float>(cy + y * distance / z));
  }
  return cv::getPerspectiveTransform(from, to);
}

cv::Mat closer(double scale) {
  const double cx = 232, cy = 280;
  return (cv::Mat_<double>(3, 3) << scale, 0, cx - scale * cx, 0, scale, cy - scale * cy, 0, 0, 1);
}

void coverMouth(cv::Mat& m) {
  // The lips parted wide painted over the mouth: lip red around a dark opening.
  cv::ellipse(m, cv::Point(228, 318), cv::Size(48, 32), 0, 0, 360, cv::Scalar(84, 84, 158, 255), -1, cv::LINE_AA);
  cv::ellipse(m, cv::Point(228, 320), cv::Size(40, 25), 0, 0, 360, cv::Scalar(18, 12, 40, 255), -1, cv::LINE_AA);
}

void coverEyes(cv::Mat& m) {
  const cv::Scalar skin = averageColour(m, cv::Rect(215, 240, 30, 20));
  cv::rectangle(m, cv::Rect(150, 200, 165, 30), skin, -1);
}

cv::Mat make(FaceScene scene, const cv::Mat& base) {
  switch (scene) {
    case FaceScene::Still: return base;
    case FaceScene::EyesClosed: return eyesShut(base);
    case FaceScene::MouthOpen: return mouthOpened(base);
    case FaceScene::HeadLeft: return turned(base, -25, false);
    case FaceScene::HeadRight: return turned(base, 25, false);
    case FaceScene::HeadDown: return turned(base, 24, true);
    case FaceScene::HeadUp: return turned(base, -24, true);
    case FaceScene::PhotoSlidLeft: return photoMoved(base, slid(-70, 0));
    case FaceScene::PhotoSlidDown: return photoMoved(base, slid(0, 60));
    case FaceScene::PhotoTurnedLeft: return photoMoved(base, photoTurned(base, -35, true));
    case FaceScene::PhotoTurnedRight: return photoMoved(base, photoTurned(base, 35, true));
    case FaceScene::PhotoTiltedBack: return photoMoved(base, photoTurned(base, 30, false));
    case FaceScene::PhotoCloser: return photoMoved(base, closer(1.35));
    case FaceScene::PhotoMouthCovered: {
      cv::Mat m = base.clone();
      coverMouth(m);
      return m;
    }
    case FaceScene::PhotoEyesCovered: {
      cv::Mat m = base.clone();
      coverEyes(m);
      return m;
    }
    case FaceScene::PhotoSlidMouthCovered: {
      cv::Mat m = base.clone();
      coverMouth(m);
      return photoMoved(m, slid(-70, 0));
    }
    case FaceScene::OtherFace: {
      // Someone smaller, further back and to the side.
      const cv::Mat h = (cv::Mat_<double>(3, 3) << 0.6, 0, 170, 0, 0.6, 260, 0, 0, 1);
      return photoMoved(base, h);
    }
    case FaceScene::NoFace: {
      // The customer stepped aside: the wall where the head was.
      cv::Mat m = base.clone();
      cv::ellipse(m, cv::Point(240, 230), cv::Size(180, 210), 0, 0, 360, averageColour(base, cv::Rect(400, 10, 60, 60)), -1);
      return m;
    }
  }
  return base;
}

std::shared_ptr<ui::BitmapImage> make(FaceScene scene, const std::string& path) {
  auto base = still(path);
  if (!base || scene == FaceScene::Still) return base;
  return imageOf(make(scene, matOf(*base)));
}

}  // namespace

std::string facePhotoPath() {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.path;
}

void setFacePhotoPath(const std::string& path) {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.path == path) return;
  s.path = path;
  s.scenes.clear();
  s.frames.clear();
}

std::shared_ptr<ui::BitmapImage> faceScene(FaceScene scene) {
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto& slot = s.scenes[scene];
  if (!slot) slot = make(scene, s.path);
  return slot;
}

std::shared_ptr<ui::BitmapImage> faceSceneFrame(FaceScene scene) {
  auto picture = faceScene(scene);
  if (!picture) return nullptr;
  auto& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto& slot = s.frames[scene];
  if (!slot) slot = CameraFrames::sensorFrame(*picture);
  return slot;
}

const char* faceSceneName(FaceScene scene) {
  switch (scene) {
    case FaceScene::Still: return "still";
    case FaceScene::EyesClosed: return "eyes closed";
    case FaceScene::MouthOpen: return "mouth open";
    case FaceScene::HeadLeft: return "head left";
    case FaceScene::HeadRight: return "head right";
    case FaceScene::HeadDown: return "head down";
    case FaceScene::HeadUp: return "head up";
    case FaceScene::PhotoSlidLeft: return "photo slid left";
    case FaceScene::PhotoSlidDown: return "photo slid down";
    case FaceScene::PhotoTurnedLeft: return "photo turned left";
    case FaceScene::PhotoTurnedRight: return "photo turned right";
    case FaceScene::PhotoTiltedBack: return "photo tilted back";
    case FaceScene::PhotoCloser: return "photo closer";
    case FaceScene::PhotoMouthCovered: return "photo, mouth covered";
    case FaceScene::PhotoEyesCovered: return "photo, eyes covered";
    case FaceScene::PhotoSlidMouthCovered: return "photo slid left, mouth covered";
    case FaceScene::OtherFace: return "another face";
    case FaceScene::NoFace: return "no face";
  }
  return "";
}

FaceScene actionScene(LivenessDetectionType action, bool photo) {
  switch (action) {
    case LivenessDetectionType::Blink: return photo ? FaceScene::PhotoEyesCovered : FaceScene::EyesClosed;
    case LivenessDetectionType::MouthOpen: return photo ? FaceScene::PhotoMouthCovered : FaceScene::MouthOpen;
    case LivenessDetectionType::ShakeHead: return photo ? FaceScene::PhotoSlidLeft : FaceScene::HeadLeft;
    case LivenessDetectionType::Nod: return photo ? FaceScene::PhotoSlidDown : FaceScene::HeadDown;
    default: return FaceScene::Still;
  }
}

MediaHardware::FrameSource faceCustomer(std::function<LivenessDetectionType()> asked, bool photo) {
  struct State {
    LivenessDetectionType acting = LivenessDetectionType::None;
    double since = 0;
  };
  auto state = std::make_shared<State>();
  return [asked = std::move(asked), state, photo](double now) {
    FaceScene scene = FaceScene::Still;
    const LivenessDetectionType action = asked();
    if (action != state->acting) state->acting = action, state->since = now;
    // The move again each second, should a frame of it be missed.
    const double t = std::fmod(now - state->since, 1.0);
    if (isLivenessAction(action) && t > 0.3 && t < 0.7) scene = actionScene(action, photo);
    return faceSceneFrame(scene);
  };
}

const std::array<ui::Point, 68>& stillLandmarks() { return kStill; }

}  // namespace standin

// The handwriting pad: a long stroke written on a pad (point lines, smoothing
// and the dots stamped into the pad's ink) beside cairo stroking the same
// polyline (width 5, round caps and joins) into a bitmap of the pad's size,
// the floor. The floor leaves out the pad's own work: the touches and their
// point lines, the smoothing into Bezier segments, the 20 or more round dots
// of varying width each segment stamps (about 40,000 for 2,000 points,
// reported as "dots"), and the image made of the ink at the end; it draws
// one line of one width instead. 2,000 and 4,000 points show how the cost
// grows.
//
// The evidence package: a store with one signature and 2 MiB of evidence
// files sealed into its envelope (document, pretty JSON, 3DES, CRC-32, the
// wrapped key and the "CertInfo" wrap) beside the bare floor of the same
// document's JSON bytes: EVP 3DES-ECB with EVP Base64, zlib's CRC-32 and one
// RSA encryption of 24 bytes.
//
// The face check of a 640 x 480 photo in orientation Right (drawn upright and
// grey, Haar cascade at low accuracy) beside OpenCV's detectMultiScale with
// the same settings on the same picture already upright and grey.
//
// Read each figure as a ratio to its floor from the same run.
#include <cairo.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Value.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/media/OpenCvFaceDetector.h"
#include "signature/handwrite/package/InterAction.h"
#include "signature/handwrite/public/SignPictures.h"
#include "standin/user/SignerPictures.h"
#include "signature/handwrite/sign/PainterView.h"
#include "standin/deployment/WexoConfigFile.h"
#include "standin/servers/TestCertificates.h"
#include "bench/ScratchFolder.h"

namespace {

namespace ui = platform::ui;
constexpr double kWidth = 600, kHeight = 300;

// A wavy stroke across the pad and back, a point every 3 points or so.
std::vector<ui::Point> strokePoints(int count) {
  std::vector<ui::Point> points;
  points.reserve(count);
  double x = 20;
  double dx = 2.8;
  for (int i = 0; i < count; ++i) {
    x += dx;
    if (x > kWidth - 20 || x < 20) {
      dx = -dx;
      x += 2 * dx;
    }
    const double y = kHeight / 2 + 100 * std::sin(i * 0.045) + 20 * std::sin(i * 0.31);
    points.push_back({x, y});
  }
  return points;
}

// The dots the pad's smoothing stamps for the points (as the pad advances it).
std::size_t dotsOf(const std::vector<ui::Point>& points) {
  bezierLine line;
  line.setBaseWidthMax(PainterView::kDefaultMaxWidth);
  std::size_t dots = 0;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const ui::Point cur = points[k == 1 ? 0 : k], prev = points[k - 1];
    const float w = line.calulateStrokeWidth(static_cast<float>(prev.x), static_cast<float>(prev.y),
                                             static_cast<float>(cur.x), static_cast<float>(cur.y));
    line.addPoint(static_cast<float>(cur.x), static_cast<float>(cur.y), 0, w);
    dots += static_cast<std::size_t>(line.forEachDot([](float, float, float) {}));
  }
  return dots;
}

// The stroke written again and again on one pad (its dot masks made by the
// first run), or on a new pad each time ("first stroke": every mask made anew).
void writeStrokes(benchmark::State& state, bool newPadEachTime) {
  const auto points = strokePoints(static_cast<int>(state.range(0)));
  auto window = ui::Window::initWithFrame(ui::Rect(0, 0, kWidth, kHeight));
  auto makePad = [&] {
    auto made = PainterView::initWithFrame(ui::Rect(0, 0, kWidth, kHeight));
    made->setLineWidt(0);
    window->addSubview(made);
    return made;
  };
  auto pad = makePad();
  auto touch = std::make_shared<ui::Touch>(1, points.front(), 0);
  const ui::TouchSet touches{touch};
  for (auto _ : state) {
    if (newPadEachTime) {
      state.PauseTiming();
      pad->removeFromSuperview();
      pad = makePad();
      state.ResumeTiming();
    }
    double t = 0;
    touch->update(ui::TouchPhase::Began, points.front(), t);
    pad->touchesBegan(touches, nullptr);
    for (std::size_t i = 1; i < points.size(); ++i) {
      touch->update(ui::TouchPhase::Moved, points[i], t += 1.0 / 120);
      pad->touchesMoved(touches, nullptr);
    }
    touch->update(ui::TouchPhase::Ended, points.back(), t);
    pad->touchesEnded(touches, nullptr);
    platform::RunLoop::main().runUntilIdle();  // the image refresh a display pass would do
    benchmark::DoNotOptimize(pad->image());
    pad->resetView();
    pad->cleanSaveArry();
  }
  state.counters["dots"] = static_cast<double>(dotsOf(points));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PadWritesStroke(benchmark::State& state) { writeStrokes(state, false); }
void BM_NewPadWritesFirstStroke(benchmark::State& state) { writeStrokes(state, true); }

void BM_CairoStrokesPolylineFloor(benchmark::State& state) {
  const auto points = strokePoints(static_cast<int>(state.range(0)));
  const double scale = ui::Screen::mainScreen().scale();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * scale),
                                                        static_cast<int>(kHeight * scale));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A sealed session: one signature with its picture and point text, and 2 MiB
// of evidence files in four entries.
struct Session {
  std::shared_ptr<Config> store;
  std::string document;  // the form document's pretty JSON (for the floor)
};

const Session& session() {
  static const Session* made = [] {
    const std::string& root = bench::scratchFolder("signature");
    const auto& identity = standin::TestCertificates::rsa2048();
    standin::writeWexoConfig(root + "/Bench.app", identity.certificateDer, identity.serial);
    platform::Bundle::setMainBundlePath(root + "/Bench.app");
    ui::render::installGraphics();

    auto* s = new Session();
    s->store = Config::create();
    s->store->setInfoMyValue("WONo", "WO-BENCH-1");
    s->store->setInfoMyValue("EncAlg", "RSA");
    auto sign = ConfigDictionary::create();
    auto context = ui::GraphicsContext::createBitmap({240, 120}, 1);
    context->fillEllipseInRect({{20, 20}, {200, 80}});
    sign->set("SignImage", ui::render::imageFor(*context->makeImage()));
    sign->set("signImageWidth", "240");
    sign->set("signImageHeight", "120");
    s->store->setSignDictionary("20", sign);
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) lines.push_back(std::to_string(i % 300) + "," + std::to_string(i % 170) + ",2,17684442" + std::to_string(i));
    s->store->pointStrDic()->set("20", platform::Json{{"pointString", *PainterView::getPointStr(lines)}, {"pointCount", "600"}});
    std::mt19937 random(7);
    platform::Json entries = platform::Json::array();
    for (int f = 0; f < 4; ++f) {
      platform::Data bytes(512 * 1024);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
      entries.push_back(platform::Json{{"Cid", std::to_string(70 + f)}, {"Name", "test"},
                                       {"Data", KVCrypt::Encode_base64_NSDataToNSString(bytes)}, {"Format", "image/jpeg"}});
    }
    s->store->setInfoMyValue("DataArray", entries);
    auto builder = InterAction::create();
    builder->setMyConfig(s->store);
    s->document = platform::value::toJsonString(*builder->getFormInfo(), {.pretty = true});
    return s;
  }();
  return *made;
}

void BM_SealStore(benchmark::State& state) {
  const Session& s = session();
  auto builder = InterAction::create();
  builder->setMyConfig(s.store);
  for (auto _ : state) {
    auto envelope = builder->getPackage();
    std::string text = platform::value::toJsonString(*envelope, {.pretty = true});
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.document.size()));
}

void BM_SealFloor(benchmark::State& state) {
  const Session& s = session();
  const auto& identity = standin::TestCertificates::rsa2048();
  const unsigned char* der = identity.certificateDer.data();
  X509* cert = d2i_X509(nullptr, &der, static_cast<long>(identity.certificateDer.size()));
  EVP_PKEY* key = X509_get_pubkey(cert);
  const unsigned char sessionKey[25] = "abcdefghijklmnopqrstuvwx";
  std::vector<unsigned char> cipher(s.document.size() + 16);
  std::vector<unsigned char> base64(cipher.size() * 4 / 3 + 8);
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int a = 0, b = 0;
    EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, sessionKey, nullptr);
    EVP_EncryptUpdate(ctx, cipher.data(), &a, reinterpret_cast<const unsigned char*>(s.document.data()),
                      static_cast<int>(s.document.size()));
    EVP_EncryptFinal_ex(ctx, cipher.data() + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    const int encoded = EVP_EncodeBlock(base64.data(), cipher.data(), a + b);
    benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), base64.data(), static_cast<uInt>(encoded)));
    EVP_PKEY_CTX* pctx = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(pctx);
    EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING);
    unsigned char wrapped[512];
    size_t wrappedLength = sizeof wrapped;
    EVP_PKEY_encrypt(pctx, wrapped, &wrappedLength, sessionKey, 24);
    EVP_PKEY_CTX_free(pctx);
    benchmark::DoNotOptimize(wrapped[0]);
  }
  EVP_PKEY_free(key);
  X509_free(cert);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.document.size()));
}

// The drawn signer, stored turned a quarter so that its orientation (Right)
// shows it upright.
std::shared_ptr<ui::Image> turnedPhoto() {
  auto upright = standin::signerFace(640, 480);
  auto stored = upright->rotatedByQuarterTurns(-1);
  auto bitmap = ui::BitmapImage::imageWithData(stored->data(), 1, ui::ImageOrientation::Right);
  return ui::render::imageFor(*bitmap);
}

void BM_FaceCheck(benchmark::State& state) {
  ui::render::installGraphics();
  platform::media::OpenCvFaceDetector::install();
  auto photo = turnedPhoto();
  if (!sign_pictures::hasFace(photo)) state.SkipWithError("no face found");
  for (auto _ : state) benchmark::DoNotOptimize(sign_pictures::hasFace(photo));
}

void BM_FaceCheckFloor(benchmark::State& state) {
  auto upright = standin::signerFace(640, 480);
  const auto& data = upright->data();
  cv::Mat grey(data->height(), data->width(), CV_8UC1);
  for (int y = 0; y < data->height(); ++y)
    for (int x = 0; x < data->width(); ++x) {
      const uint32_t p = data->row(y)[x];
      grey.at<uint8_t>(y, x) = static_cast<uint8_t>((((p >> 16) & 0xff) * 77 + ((p >> 8) & 0xff) * 150 + (p & 0xff) * 29) >> 8);
    }
  cv::equalizeHist(grey, grey);
  cv::CascadeClassifier cascade(platform::media::OpenCvFaceDetector::kDefaultCascade);
  using A = platform::media::FaceDetector::Accuracy;
  const int side = platform::media::OpenCvFaceDetector::minFaceSide(640, 480);
  for (auto _ : state) {
    std::vector<cv::Rect> faces;
    cascade.detectMultiScale(grey, faces, platform::media::OpenCvFaceDetector::scaleFactor(A::Low),
                             platform::media::OpenCvFaceDetector::minNeighbors(A::Low), 0, cv::Size(side, side));
    benchmark::DoNotOptimize(faces.data());
  }
}

}  // namespace

BENCHMARK(BM_FaceCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceCheckFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadWritesStroke)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewPadWritesFirstStroke)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokesPolylineFloor)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// A page's cropped camera picture: a 4032 x 3024 JPEG in orientation Right
// decoded, put on the crop screen for a 4:3 cut, cut through croppedImage
// (the photo redrawn upright, the frame's part cut out) and delivered as
// the page's data URL by VmrImageCropTools (JPEG at 0.8, over 205,824 bytes
// encoded again at the page's quality 60, Base64 in lines of 64 with CR LF),
// beside the floor: the same steps with bare libjpeg-turbo (decoded to RGB,
// turned a quarter by hand, the same rectangle copied out, encoded at 80
// then 60) and EVP Base64, the lines joined by hand.
//
// Read the figure as a ratio to its floor from the same run.
#include "bench/BareJpegFloor.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ui/Image.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/crop/VmrCropRectView.h"
#include "plugin-sdk/panel/crop/VmrCropView.h"
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"

namespace {

namespace ui = platform::ui;
constexpr int kStoredWidth = 4032, kStoredHeight = 3024;
constexpr ui::Size kScreen{375, 667};
constexpr ui::Size kWanted{4, 3};
constexpr int kPageQuality = 60;

// The camera's file: a shaded scene with fine grain, stored landscape with
// the orientation tag Right (the phone held upright).
const platform::Data& cameraJpeg() {
  static const platform::Data bytes = [] {
    auto data = ui::ImageData::create(kStoredWidth, kStoredHeight);
    std::mt19937 grain(5);
    for (int y = 0; y < kStoredHeight; ++y) {
      std::uint32_t* row = data->row(y);
      for (int x = 0; x < kStoredWidth; ++x) {
        const int n = static_cast<int>(grain() % 24);
        const auto r = static_cast<std::uint32_t>((x * 200 / kStoredWidth + n) & 255);
        const auto g = static_cast<std::uint32_t>((y * 180 / kStoredHeight + n) & 255);
        const auto b = static_cast<std::uint32_t>((128 + 60 * std::sin(x / 90.0 + y / 140.0)) + n / 2) & 255;
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
    return ui::ImageCodec::encodeJpeg(*data, 0.92, ui::ImageOrientation::Right);
  }();
  return bytes;
}

void prepare() {
  static const bool ready = [] {
    ui::render::installGraphics();
    auto item = std::make_shared<VmrImageCropItem>();
    item->utype = "1";
    item->ptype = "2";
    item->quality = std::to_string(kPageQuality);
    VmrGlobalVar::sharedVmrGlobalVar()->setImageCropItem(item);
    return true;
  }();
  (void)ready;
}

void BM_CropAndDeliver(benchmark::State& state) {
  prepare();
  const auto& bytes = cameraJpeg();
  std::size_t length = 0;
  for (auto _ : state) {
    auto photo = ui::Image::imageWithData(bytes);
    auto view = VmrCropView::initWithFrame(ui::Rect{{0, 0}, kScreen});
    view->setImage(photo);
    view->setImageCropSize(kWanted);
    view->layoutIfNeeded();
    auto cut = view->croppedImage();
    if (!cut) {
      state.SkipWithError("no cut");
      return;
    }
    const std::string url = VmrImageCropTools::imageDataToBase64String(cut);
    length += url.size();
  }
  benchmark::DoNotOptimize(length);
  state.counters["url_chars"] = static_cast<double>(length) / static_cast<double>(state.iterations());
}

std::vector<unsigned char> decodeRgb(const platform::Data& bytes, int& width, int& height) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(info.output_scanline) * width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return rgb;
}

// The bare JPEG of `rgb` at `quality`, as bytes.
std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& rgb, int width, int height, int quality) {
  std::vector<unsigned char> bytes;
  bench::bareJpeg(rgb, width, height, quality,
                  [&](const unsigned char* data, std::size_t size) { bytes.assign(data, data + size); });
  return bytes;
}

void BM_BareFloor(benchmark::State& state) {
  const auto& bytes = cameraJpeg();
  // The frame's part of the upright photo, by the crop screen's geometry at zoom 1.
  const ui::Size upright{static_cast<double>(kStoredHeight), static_cast<double>(kStoredWidth)};
  const ui::Rect fit = VmrCropView::aspectFit(upright, ui::Rect{{0, 0}, kScreen});
  const double s = fit.size.width / upright.width;
  const double frameWidth = VmrCropView::kFrameSide, frameHeight = VmrCropView::kFrameSide * kWanted.height / kWanted.width;
  const int left = static_cast<int>(std::lround(((kScreen.width - frameWidth) / 2 - fit.origin.x) / s));
  const int top = static_cast<int>(std::lround(((kScreen.height - frameHeight) / 2 - fit.origin.y) / s));
  const int cutWidth = static_cast<int>(std::lround(frameWidth / s));
  const int cutHeight = static_cast<int>(std::lround(frameHeight / s));
  std::size_t length = 0;
  for (auto _ : state) {
    int w = 0, h = 0;
    const auto stored = decodeRgb(bytes, w, h);
    // A quarter turn clockwise: the displayed (x, y) is the stored (y, h - 1 - x).
    const int uw = h, uh = w;
    std::vector<unsigned char> turned(static_cast<std::size_t>(uw) * uh * 3);
    for (int y = 0; y < uh; ++y)
      for (int x = 0; x < uw; ++x) {
        const unsigned char* from = &stored[(static_cast<std::size_t>(h - 1 - x) * w + y) * 3];
        unsigned char* to = &turned[(static_cast<std::size_t>(y) * uw + x) * 3];
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
      }
    std::vector<unsigned char> part(static_cast<std::size_t>(cutWidth) * cutHeight * 3);
    for (int y = 0; y < cutHeight; ++y)
      std::copy_n(&turned[(static_cast<std::size_t>(top + y) * uw + left) * 3], static_cast<std::size_t>(cutWidth) * 3,
                  &part[static_cast<std::size_t>(y) * cutWidth * 3]);
    auto jpeg = encodeJpeg(part, cutWidth, cutHeight, 80);
    if (jpeg.size() >= VmrImageCropTools::kRecompressFrom) jpeg = encodeJpeg(part, cutWidth, cutHeight, kPageQuality);
    const std::string block = bench::bareBase64(jpeg.data(), jpeg.size());
    std::string url = "data:image/jpeg;base64,";
    url.reserve(url.size() + block.size() + block.size() / 32);
    for (std::size_t at = 0; at < block.size(); at += 64) {
      if (at > 0) url += "\r\n";
      url.append(block, at, 64);
    }
    length += url.size();
  }
  benchmark::DoNotOptimize(length);
  state.counters["url_chars"] = static_cast<double>(length) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_CropAndDeliver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFloor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

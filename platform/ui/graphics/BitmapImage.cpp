/*
 * Builds images from pixel data, encoded bytes, files or named resources, and derives others from
 * them by reorienting, cropping, scaling, turning or flipping. A named lookup turns the name into
 * a path and a scale, reads the bytes and decodes them; decoded pixels then pass through
 * imageWithData, which rejects empty bitmaps and works out the size in points. Deriving leaves the
 * source image unchanged: some methods copy its fields and share its pixels, others write a new
 * bitmap. Orientation is kept beside the stored pixels, so turning, flipping and PNG encoding go
 * through uprightData first. The cache of named images is shared by the whole process and guarded
 * by its own mutex.
 */
#include "platform/ui/graphics/BitmapImage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::ui {
namespace fs = std::filesystem;
namespace {

// An empty file counts as a success and leaves `out` empty, so rejecting it is left to the
// decoder.
bool readFile(const std::string& path, Data& out) {
  // With an error code, is_regular_file reports a missing or unreadable path as false instead of
  // throwing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// 2 for "x@2x.png", 3 for "x@3x.jpg", else 1.
double scaleFromFileName(const std::string& path) {
  // stem() drops the folder and the last extension, so the suffix is compared at the very end of
  // the name. A file called just "@2x.png" has nothing before the suffix and gets scale 1.
  std::string stem = fs::path(path).stem().string();
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
  return 1;
}

// Loaded images by folder, name and screen scale; hold the mutex for every access to the map. The
// scale is part of the key because one name can lead to different files on different screens.
struct NamedCache {
  std::mutex mutex;
  std::map<std::tuple<std::string, std::string, double>, std::shared_ptr<BitmapImage>> images;
};

// The cache is made on first use, and the static initialiser runs once even with several threads.
// It is never deleted, so the pointer captured by the registered callback stays valid; the
// callback empties the map instead.
NamedCache& namedCache() {
  static NamedCache* cache = [] {
    auto* c = new NamedCache();
    ProcessServices::add([c] {
      std::lock_guard<std::mutex> lock(c->mutex);
      c->images.clear();
    });
    return c;
  }();
  return *cache;
}

// Remaps pixels: out(x, y) = in(map(x, y)) for an output of w x h.
template <typename Map>
std::shared_ptr<ImageData> remap(const ImageData& in, int w, int h, Map map) {
  // `map` must return a column and row inside `in`, since nothing is checked in the loop. It is
  // called once per output pixel, so the output may have other dimensions than the input, as
  // quarter turns need.
  auto out = ImageData::create(w, h);
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out->row(y);
    for (int x = 0; x < w; ++x) {
      auto [sx, sy] = map(x, y);
      row[x] = in.row(sy)[sx];
    }
  }
  return out;
}

}  // namespace

BitmapImage::BitmapImage(std::shared_ptr<const ImageData> data, Size storedPoints, double scale,
                         ImageOrientation orientation)
    : data_(std::move(data)), storedPoints_(storedPoints), scale_(scale), orientation_(orientation) {}

std::shared_ptr<BitmapImage> BitmapImage::imageWithData(std::shared_ptr<const ImageData> data, double scale,
                                                        ImageOrientation orientation) {
  if (!data || data->width() <= 0 || data->height() <= 0) return nullptr;
  // Written as !(scale > 0) so that NaN is caught too, which scale <= 0 would let through.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // Worked out before `data` is moved away below. 200 x 100 pixels at scale 2 give 100 x 50
  // points, still in stored axes; size() swaps them when the orientation asks for it.
  Size points{data->width() / scale, data->height() / scale};
  return std::make_shared<BitmapImage>(std::move(data), points, scale, orientation);
}

// With null data, methods that need pixels return nullptr or empty bytes, while those that only
// copy fields, such as the cap inset ones, still work.
std::shared_ptr<BitmapImage> BitmapImage::imageWithoutBitmap(Size points, double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  return std::make_shared<BitmapImage>(nullptr, points, scale, ImageOrientation::Up);
}

std::shared_ptr<BitmapImage> BitmapImage::imageWithEncodedData(const Data& bytes, double scale) {
  if (ImageCodec::sniff(bytes) == ImageFormat::Gif) {
    auto animated = animatedImageWithGifData(bytes, scale);
    // The single frame is returned itself, since the animated wrapper around it would still carry
    // a frame list and durations.
    if (animated && animated->images().size() == 1) return animated->images().front();
    return animated;
  }
  auto decoded = ImageCodec::decode(bytes);
  if (!decoded) return nullptr;
  return imageWithData(decoded->data, scale, decoded->orientation);
}

std::shared_ptr<BitmapImage> BitmapImage::animatedImageWithGifData(const Data& bytes, double scale) {
  auto animation = ImageCodec::decodeGif(bytes);
  if (!animation || animation->frames.empty()) return nullptr;
  // The first frame's pixels are used twice: as the image's own bitmap, drawn where no animation
  // runs, and again as the first entry of the frame list. Both share one ImageData.
  auto image = imageWithData(animation->frames.front(), scale);
  for (const auto& frame : animation->frames) image->frames_.push_back(imageWithData(frame, scale));
  image->frameDurations_ = animation->durations;
  image->duration_ = animation->totalDuration();
  image->loopCount_ = animation->loopCount;
  return image;
}

std::shared_ptr<BitmapImage> BitmapImage::imageWithContentsOfFile(const std::string& path) {
  Data bytes;
  if (!readFile(path, bytes)) return nullptr;
  return imageWithEncodedData(bytes, scaleFromFileName(path));
}

std::shared_ptr<BitmapImage> BitmapImage::animatedImageWithImages(std::vector<std::shared_ptr<BitmapImage>> frames,
                                                                  double duration) {
  // Null frames are dropped before the durations are worked out, so the time is shared among the
  // frames that remain.
  frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
  if (frames.empty()) return nullptr;
  // The result starts as a copy of the first frame, taking over its pixels, scale, orientation and
  // cap insets.
  auto image = frames.front()->cloneWith();
  image->frames_ = frames;
  // Without a usable duration each frame gets a thirtieth of a second: 15 frames last 0.5 seconds.
  if (!(duration > 0) || !std::isfinite(duration)) duration = frames.size() / 30.0;
  image->duration_ = duration;
  image->frameDurations_.assign(frames.size(), duration / frames.size());
  return image;
}

std::optional<std::pair<std::string, double>> BitmapImage::pathForImageNamed(const std::string& name,
                                                                             const std::string& folder,
                                                                             double screenScale) {
  // Appending an absolute path to a folder with fs::path replaces the folder, so a leading slash
  // is refused, as is any ".." component below.
  if (name.empty() || folder.empty() || name.front() == '/') return std::nullopt;
  fs::path relative(name);
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;

  std::string extension = relative.extension().string();
  std::string base = name;
  // Other endings stay part of the name: "icon.v2" looks for "icon.v2.png". The comparison is
  // case-sensitive.
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif") {
    base = name.substr(0, name.size() - extension.size());
  } else {
    extension = ".png";
  }
  // A name that carries its scale already ("x@2x") is taken as it is first.
  double named = scaleFromFileName(base + extension);
  if (!(screenScale > 0)) screenScale = DeviceProfile::current().screenScale;
  std::vector<double> order;
  // Rounded and held to 1 to 3, the scales that have file names. Scale 2 gives the order 2, 3, 1
  // and scale 3 gives 3, 2, 1, so a larger bitmap is tried before a smaller one that would have to
  // be enlarged.
  int preferred = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);
  order.push_back(preferred);
  for (int s = preferred + 1; s <= 3; ++s) order.push_back(s);
  for (int s = preferred - 1; s >= 1; --s) order.push_back(s);

  std::vector<std::pair<std::string, double>> candidates;
  if (named != 1) candidates.push_back({base + extension, named});
  else
    for (double s : order) candidates.push_back({s == 1 ? base + extension : base + "@" + std::to_string(int(s)) + "x" + extension, s});
  std::error_code ec;
  for (const auto& [file, scale] : candidates) {
    fs::path path = fs::path(folder) / file;
    if (fs::is_regular_file(path, ec)) return std::make_pair(path.string(), scale);
  }
  return std::nullopt;
}

std::shared_ptr<BitmapImage> BitmapImage::imageNamed(const std::string& name, const std::string& folder,
                                                     double screenScale) {
  // Resolved before the key is built, so that 0 and the device's own scale given outright share
  // one entry.
  if (!(screenScale > 0)) screenScale = DeviceProfile::current().screenScale;
  auto& cache = namedCache();
  auto key = std::make_tuple(folder, name, screenScale);
  {
    // The lock is held for the lookup and again for the insert, but not while reading and
    // decoding. Two threads may therefore load the same image at once; the later insert replaces
    // the earlier, and each caller keeps a valid image. Failures are not stored, so a file that
    // appears later is found.
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.images.find(key);
    if (it != cache.images.end()) return it->second;
  }
  auto found = pathForImageNamed(name, folder, screenScale);
  if (!found) return nullptr;
  Data bytes;
  if (!readFile(found->first, bytes)) return nullptr;
  auto image = imageWithEncodedData(bytes, found->second);
  if (!image) return nullptr;
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.images[key] = image;
  return image;
}

void BitmapImage::clearNamedCache() {
  auto& cache = namedCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Images still held elsewhere live on; a later imageNamed loads a new object for the same name.
  cache.images.clear();
}

Size BitmapImage::size() const {
  if (orientationSwapsAxes(orientation_)) return {storedPoints_.height, storedPoints_.width};
  return storedPoints_;
}

// Copies the fields and shares the pixels and frames. The copy constructor of
// enable_shared_from_this does not carry over the ownership link, so the clone gets its own from
// make_shared.
std::shared_ptr<BitmapImage> BitmapImage::cloneWith() const { return std::make_shared<BitmapImage>(*this); }

std::shared_ptr<BitmapImage> BitmapImage::imageWithOrientation(ImageOrientation orientation) const {
  auto image = cloneWith();
  image->orientation_ = orientation;
  // Cap insets are measured along the displayed axes, which the new orientation may turn or swap,
  // so the old ones no longer fit.
  image->capInsets_ = {};
  return image;
}

bool BitmapImage::isResizable() const {
  return capInsets_.top > 0 || capInsets_.left > 0 || capInsets_.bottom > 0 || capInsets_.right > 0;
}

std::shared_ptr<BitmapImage> BitmapImage::resizableImageWithCapInsets(EdgeInsets insets, ResizingMode mode) const {
  auto image = cloneWith();
  Size s = size();
  // Caps that overlap are cut back to the image.
  insets.left = std::clamp(insets.left, 0.0, s.width);
  // The left cap is cut first and the right one gets what is left: on a 30-point width, caps of 20
  // and 20 become 20 and 10. Top and bottom work the same way.
  insets.right = std::clamp(insets.right, 0.0, s.width - insets.left);
  insets.top = std::clamp(insets.top, 0.0, s.height);
  insets.bottom = std::clamp(insets.bottom, 0.0, s.height - insets.top);
  image->capInsets_ = insets;
  image->resizingMode_ = mode;
  return image;
}

std::shared_ptr<BitmapImage> BitmapImage::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
  Size s = size();
  EdgeInsets insets;
  insets.left = std::max(0, leftCapWidth);
  insets.top = std::max(0, topCapHeight);
  // Leaves one point between the caps: a width of 21 with a left cap of 10 gives a right cap of
  // 10. A cap of 0 leaves both sides of that axis at 0, so the whole length stretches.
  insets.right = leftCapWidth > 0 ? std::max(0.0, s.width - insets.left - 1) : 0;
  insets.bottom = topCapHeight > 0 ? std::max(0.0, s.height - insets.top - 1) : 0;
  return resizableImageWithCapInsets(insets, ResizingMode::Stretch);
}

std::shared_ptr<const ImageData> BitmapImage::uprightData() const {
  if (!data_) return nullptr;
  if (orientation_ == ImageOrientation::Up) return data_;
  const bool swap = orientationSwapsAxes(orientation_);
  // w and h are the displayed dimensions: 40 x 30 stored pixels become 30 x 40 when the axes swap.
  const int w = swap ? data_->height() : data_->width();
  const int h = swap ? data_->width() : data_->height();
  const AffineTransform t = displayToStoredTransform(orientation_, w, h);
  return remap(*data_, w, h, [&](int x, int y) {
    // Maps pixel centres rather than corners. In a flip of width 4, x to 4 - x, column 0 goes from
    // 0.5 to 3.5 and floors to 3; its corner would give 4, one past the end. The clamp catches
    // rounding at the edges.
    double cx = x + 0.5, cy = y + 0.5;
    int sx = static_cast<int>(std::floor(t.a * cx + t.c * cy + t.tx));
    int sy = static_cast<int>(std::floor(t.b * cx + t.d * cy + t.ty));
    return std::pair{std::clamp(sx, 0, data_->width() - 1), std::clamp(sy, 0, data_->height() - 1)};
  });
}

std::shared_ptr<BitmapImage> BitmapImage::upright() const {
  if (!data_) return nullptr;
  // shared_from_this needs an image already owned by a shared_ptr; on one built directly on the
  // stack it throws. The cast is there because the method is const but returns a non-const
  // pointer.
  if (orientation_ == ImageOrientation::Up) return std::const_pointer_cast<BitmapImage>(shared_from_this());
  auto image = imageWithData(uprightData(), scale_);
  // The caps still fit, as they are in displayed points and the displayed size has not changed.
  // Frames are not carried over, so a redrawn image is a still one.
  if (image) image->capInsets_ = capInsets_, image->resizingMode_ = resizingMode_;
  return image;
}

std::shared_ptr<BitmapImage> BitmapImage::croppedToPixelRect(const Rect& r) const {
  if (!data_ || !std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
      !std::isfinite(r.height()))
    return nullptr;
  // Ordering the edges lets a negative width or height mean the same area. They are then widened
  // to whole pixels and clamped: x 1.2 with width 2.5 spans 1.2 to 3.7 and takes columns 1 to 3.
  // Clamping comes before the casts, so the values fit an int.
  double x0 = std::min(r.x(), r.x() + r.width()), x1 = std::max(r.x(), r.x() + r.width());
  double y0 = std::min(r.y(), r.y() + r.height()), y1 = std::max(r.y(), r.y() + r.height());
  x0 = std::max(0.0, std::floor(x0));
  y0 = std::max(0.0, std::floor(y0));
  x1 = std::min<double>(data_->width(), std::ceil(x1));
  y1 = std::min<double>(data_->height(), std::ceil(y1));
  if (x1 <= x0 || y1 <= y0) return nullptr;
  auto part = data_->cropped(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                             static_cast<int>(y1 - y0));
  return imageWithData(part, 1);
}

std::shared_ptr<BitmapImage> BitmapImage::scaledToSize(Size size, double scale) const {
  if (!data_) return nullptr;
  auto context = GraphicsContext::createBitmap(size, scale > 0 ? scale : scale_);
  if (!context) return nullptr;
  // Drawn from a copy without cap insets, so the whole picture is scaled evenly; with them the
  // corners would keep their size.
  BitmapImage plain = *this;
  plain.capInsets_ = {};
  context->drawImage(plain, Rect(0, 0, size.width, size.height));
  return context->makeImage();
}

std::shared_ptr<BitmapImage> BitmapImage::rotatedByQuarterTurns(int quarterTurns) const {
  auto up = uprightData();
  if (!up) return nullptr;
  // The remainder of a negative number is negative in C++, so 4 is added: -1 becomes 3, one turn
  // counter-clockwise.
  int turns = ((quarterTurns % 4) + 4) % 4;
  const int w = up->width(), h = up->height();
  std::shared_ptr<ImageData> out;
  switch (turns) {
    case 0: return imageWithData(up, scale_);
    // One clockwise turn makes the output h wide and w tall. Its top left pixel reads (0, h - 1),
    // the bottom left of the source; the default case, three turns, reads the top right there
    // instead.
    case 1: out = remap(*up, h, w, [&](int x, int y) { return std::pair{y, h - 1 - x}; }); break;
    case 2: out = remap(*up, w, h, [&](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; }); break;
    default: out = remap(*up, h, w, [&](int x, int y) { return std::pair{w - 1 - y, x}; }); break;
  }
  return imageWithData(out, scale_);
}

std::shared_ptr<BitmapImage> BitmapImage::mirrored(bool vertically) const {
  // Flips the displayed pixels, so left and right are as the viewer sees them, whatever the stored
  // orientation.
  auto up = uprightData();
  if (!up) return nullptr;
  const int w = up->width(), h = up->height();
  auto out = vertically ? remap(*up, w, h, [&](int x, int y) { return std::pair{x, h - 1 - y}; })
                        : remap(*up, w, h, [&](int x, int y) { return std::pair{w - 1 - x, y}; });
  return imageWithData(out, scale_);
}

Data BitmapImage::pngRepresentation() const {
  auto up = uprightData();
  if (!up) return {};
  return ImageCodec::encodePng(*up);
}

Data BitmapImage::jpegRepresentation(double quality) const {
  if (!data_) return {};
  // Passes the stored pixels with their orientation, unlike the PNG path, which applies it to the
  // pixels first.
  return ImageCodec::encodeJpeg(*data_, quality, orientation_);
}

}  // namespace platform::ui

/*
 * Connects the view layer's images and text to the graphics layer by registering callbacks and
 * converting values between the two. A named lookup resolves a folder, loads a bitmap, converts it
 * with imageFor and keeps the result; text measuring turns a request into a frame with layoutFrame
 * and then into a TextLayout. The folder setting and the converted images share one mutex-guarded
 * state, while the conversion functions keep no state of their own.
 */
#include "platform/ui/render/GraphicsInstall.h"

#include <map>
#include <mutex>
#include <tuple>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/graphics/ImageData.h"

namespace platform::ui::render {
namespace {

// The mutex guards both the folder and the map; hold it for every access to either.
struct State {
  std::mutex mutex;
  std::string imageFolder;
  // Named images already converted, by folder, name and screen scale.
  std::map<std::tuple<std::string, std::string, double>, std::shared_ptr<Image>> named;
};

// The state is allocated once and not deleted here, because the registered callback keeps its raw
// pointer. That callback empties the contents under the lock and leaves the object in place, so
// references returned earlier stay valid.
State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->imageFolder.clear();
      st->named.clear();
    });
    return st;
  }();
  return *s;
}

bool isTruncating(LineBreakMode m) {
  return m == LineBreakMode::TruncatingHead || m == LineBreakMode::TruncatingMiddle ||
         m == LineBreakMode::TruncatingTail;
}

// Maps modes one to one for single-line text; a value outside the listed modes falls back to word
// wrapping.
TextWrap singleLineWrap(LineBreakMode m) {
  switch (m) {
    case LineBreakMode::WordWrapping: return TextWrap::Word;
    case LineBreakMode::CharWrapping: return TextWrap::Char;
    case LineBreakMode::Clipping: return TextWrap::Clip;
    case LineBreakMode::TruncatingHead: return TextWrap::TruncateHead;
    case LineBreakMode::TruncatingTail: return TextWrap::TruncateTail;
    case LineBreakMode::TruncatingMiddle: return TextWrap::TruncateMiddle;
  }
  return TextWrap::Word;
}

// The lock is dropped while the bitmap is loaded and converted, so two threads may convert the
// same name at once; the later store then replaces the earlier one. A failed lookup is not
// remembered, so the next call tries again.
std::shared_ptr<Image> namedImage(const std::string& name) {
  // Has to run before the lock below is taken: imageFolder() locks the same non-recursive mutex.
  std::string folder = imageFolder();
  if (folder.empty()) folder = Bundle::mainBundlePath();
  const double scale = DeviceProfile::current().screenScale;
  // The key holds the resolved folder and the scale, so changing either one leads to a new lookup
  // instead of an image loaded for the old setting.
  auto key = std::make_tuple(folder, name, scale);
  auto& st = state();
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    auto it = st.named.find(key);
    if (it != st.named.end()) return it->second;
  }
  auto bitmap = BitmapImage::imageNamed(name, folder, scale);
  if (!bitmap) return nullptr;
  auto image = imageFor(*bitmap);
  if (!image) return nullptr;
  image->setName(name);
  std::lock_guard<std::mutex> lock(st.mutex);
  st.named[key] = image;
  return image;
}

}  // namespace

// Converted images are kept when the folder changes; going back to an earlier folder finds its
// entries again.
void setImageFolder(const std::string& folder) {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.imageFolder = folder;
}

std::string imageFolder() {
  auto& st = state();
  std::lock_guard<std::mutex> lock(st.mutex);
  return st.imageFolder;
}

void installGraphics() {
  Image::setDataDecoder([](const Data& data, double scale) -> std::shared_ptr<Image> {
    auto bitmap = BitmapImage::imageWithEncodedData(data, scale);
    return bitmap ? imageFor(*bitmap) : nullptr;
  });
  Image::setNamedProvider(namedImage);
  setTextMeasurer([](const TextLayoutRequest& request) { return textLayoutFor(layoutFrame(request)); });
}

Rgba rgbaFor(const Color& c) { return Rgba{c.r, c.g, c.b, c.a}; }

TextFont textFontFor(const Font& f) { return TextFont{f.family, f.size, f.bold, f.italic}; }

StyledText styledTextFor(const AttributedString& text) {
  StyledText out;
  out.text = text.string();
  // A run with neither font nor color is dropped, since it would override nothing; layoutFrame
  // passes the default font separately.
  for (const auto& run : text.runs()) {
    if (!run.attributes.font && !run.attributes.foregroundColor) continue;
    TextRun r;
    r.location = run.location;
    r.length = run.length;
    if (run.attributes.font) r.font = textFontFor(*run.attributes.font);
    if (run.attributes.foregroundColor) r.color = rgbaFor(*run.attributes.foregroundColor);
    out.runs.push_back(std::move(r));
  }
  return out;
}

TextLayoutOptions layoutOptionsFor(const TextLayoutRequest& request) {
  TextLayoutOptions o;
  o.maxWidth = request.maxWidth;
  // Zero and negative line counts both become 0, and both take the multi-line branch below.
  o.maxLines = request.numberOfLines > 0 ? request.numberOfLines : 0;
  if (request.numberOfLines == 1) {
    o.wrap = singleLineWrap(request.lineBreakMode);
  } else {
    o.wrap = request.lineBreakMode == LineBreakMode::CharWrapping ? TextWrap::Char : TextWrap::Word;
    // The position of the truncation is lost here: three lines with TruncatingHead give word
    // wrapping with truncateLastLine set.
    o.truncateLastLine = isTruncating(request.lineBreakMode);
  }
  return o;
}

TextFrame layoutFrame(const TextLayoutRequest& request) {
  return TextMeasure::layout(styledTextFor(request.text), textFontFor(request.defaultFont),
                             layoutOptionsFor(request));
}

TextLayout textLayoutFor(const TextFrame& frame) {
  TextLayout out;
  out.size = frame.size;
  out.truncated = frame.truncated;
  out.lines.reserve(frame.lines.size());
  for (const auto& box : frame.lines) {
    TextLine line;
    line.text = box.text;
    line.location = box.location;
    line.length = box.length;
    line.width = box.width;
    line.height = box.height;
    line.truncated = box.truncated;
    out.lines.push_back(std::move(line));
  }
  return out;
}

std::shared_ptr<BitmapImage> bitmapFor(const Image& image) {
  // An image's own pixels win over its frames; frames are consulted only when it has none.
  if (image.pixels().empty()) {
    // An animated image shows its first frame.
    if (!image.images().empty() && image.images().front()) return bitmapFor(*image.images().front());
    return nullptr;
  }
  const int w = image.pixelWidth(), h = image.pixelHeight();
  // Four bytes are needed per pixel, so a 2 x 2 image needs at least 16; a longer buffer is
  // accepted. Widening before multiplying keeps the product out of int arithmetic.
  if (w <= 0 || h <= 0 || image.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
  auto data = ImageData::fromRgbaBytes(w, h, image.pixels(), true);
  if (!data) return nullptr;
  // The orientation is cast by number, here and in imageFor, so both enums must keep matching
  // values.
  auto bitmap = BitmapImage::imageWithData(std::move(data), image.scale(),
                                           static_cast<ImageOrientation>(image.imageOrientation()));
  if (!bitmap) return nullptr;
  EdgeInsets caps = image.capInsets();
  if (caps.top > 0 || caps.left > 0 || caps.bottom > 0 || caps.right > 0)
    bitmap = bitmap->resizableImageWithCapInsets(caps, image.resizingMode() == Image::ResizingMode::Stretch
                                                           ? BitmapImage::ResizingMode::Stretch
                                                           : BitmapImage::ResizingMode::Tile);
  return bitmap;
}

// Frames are converted recursively, and null or unconvertible ones are skipped without adjusting
// the duration. If no animated image results, the bitmap's own pixels are tried next.
std::shared_ptr<Image> imageFor(const BitmapImage& bitmap) {
  std::shared_ptr<Image> image;
  if (!bitmap.images().empty()) {
    std::vector<std::shared_ptr<Image>> frames;
    for (const auto& f : bitmap.images())
      if (f)
        if (auto converted = imageFor(*f)) frames.push_back(std::move(converted));
    image = Image::animatedImageWithImages(std::move(frames), bitmap.duration());
    if (image) return image;
  }
  // Without pixels only the size and scale carry over.
  if (!bitmap.hasBitmap()) {
    return Image::create(bitmap.size(), bitmap.scale());
  }
  const auto& data = bitmap.data();
  const double scale = bitmap.scale();
  // The size is the stored pixel size divided by the scale, before orientation is considered: 200
  // x 100 pixels at scale 2 give 100 x 50.
  image = Image::create(Size{data->width() / scale, data->height() / scale}, scale,
                        static_cast<Image::Orientation>(bitmap.orientation()), data->toRgbaBytes(true));
  if (bitmap.isResizable())
    image = image->resizableImageWithCapInsets(bitmap.capInsets(), bitmap.resizingMode() == BitmapImage::ResizingMode::Stretch
                                                                      ? Image::ResizingMode::Stretch
                                                                      : Image::ResizingMode::Tile);
  return image;
}

}  // namespace platform::ui::render

/*
 * Recognises PNG, JPEG and GIF data by its first bytes, decodes it through libpng, libjpeg and
 * giflib into premultiplied ImageData bitmaps, and encodes bitmaps as PNG or JPEG. Decoded sizes
 * are checked against ImageData's limits before pixel buffers are allocated. Libjpeg's fatal
 * errors leave by a long jump, so the JPEG helpers keep their buffers in structs owned by their
 * callers. GIF frames are drawn in turn onto one canvas that carries over from frame to frame, and
 * each frame is stored as a full copy of it.
 */
#include "platform/ui/graphics/ImageCodec.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/foundation/Log.h"

namespace platform::ui {

double DecodedAnimation::totalDuration() const {
  double total = 0;
  for (double d : durations) total += d;
  return total;
}

// Each length test comes before its comparison, so empty or very short data falls through to
// Unknown without being read past its end.
ImageFormat ImageCodec::sniff(const Data& b) {
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return ImageFormat::Gif;
  return ImageFormat::Unknown;
}

std::string ImageCodec::formatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "png";
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Gif: return "gif";
    case ImageFormat::Unknown: break;
  }
  return "";
}

std::optional<DecodedImage> ImageCodec::decode(const Data& bytes) {
  switch (sniff(bytes)) {
    case ImageFormat::Png: return decodePng(bytes);
    case ImageFormat::Jpeg: return decodeJpeg(bytes);
    case ImageFormat::Gif: {
      // The whole animation is decoded to get its first frame. One marked as cut still serves
      // here, as long as it has a frame.
      auto animation = decodeGif(bytes);
      if (!animation || animation->frames.empty()) return std::nullopt;
      return DecodedImage{animation->frames.front(), ImageOrientation::Up};
    }
    case ImageFormat::Unknown: break;
  }
  return std::nullopt;
}

// ---- PNG ------------------------------------------------------------------

std::optional<DecodedImage> ImageCodec::decodePng(const Data& bytes) {
  if (bytes.empty()) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  // Libpng's simplified API refuses a png_image whose version is not set, and the rest of the
  // struct has to be zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Only the header has been read so far, so an oversized image is refused before its pixels are
  // allocated. Libpng's sizes are unsigned; capping them at 2^30 keeps the cast to int from going
  // negative, and the capped value is still far above the limit.
  if (!ImageData::sizeAllowed(static_cast<int>(std::min<png_uint_32>(image.width, 1u << 30)),
                              static_cast<int>(std::min<png_uint_32>(image.height, 1u << 30)))) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Asking for RGBA makes libpng convert palette, grey and 16-bit images to four bytes per pixel.
  // Its alpha is not premultiplied, hence the false passed to fromRgbaBytes.
  image.format = PNG_FORMAT_RGBA;
  Data rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  auto data = ImageData::fromRgbaBytes(static_cast<int>(image.width), static_cast<int>(image.height), rgba, false);
  png_image_free(&image);
  if (!data) return std::nullopt;
  return DecodedImage{data, ImageOrientation::Up};
}

Data ImageCodec::encodePng(const ImageData& image) {
  if (image.width() <= 0 || image.height() <= 0) return {};
  // One pixel with alpha below 255 is enough to keep the alpha channel for the whole image.
  bool opaque = std::all_of(image.pixels(), image.pixels() + size_t(image.width()) * image.height(),
                            [](uint32_t w) { return (w >> 24) == 0xFF; });
  Data rgba = image.toRgbaBytes(false);
  Data rows;
  // Drops every fourth byte: pixel 1 is read from bytes 4 to 6 of the RGBA data and written to
  // bytes 3 to 5 of the rows.
  if (opaque) {
    rows.resize(size_t(image.width()) * image.height() * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
      rows[j] = rgba[i];
      rows[j + 1] = rgba[i + 1];
      rows[j + 2] = rgba[i + 2];
    }
  } else {
    rows = std::move(rgba);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call writes into a buffer
  // of that size and sets size to the bytes used. A row stride of 0 means rows without padding.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
  Data out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rows.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// ---- EXIF -----------------------------------------------------------------

ImageOrientation ImageCodec::exifOrientation(const uint8_t* block, size_t size) {
  // The 14 bytes are the 6-byte Exif prefix and the 8-byte TIFF header, so the fixed header reads
  // below stay inside the block.
  if (!block || size < 6 + 8 || std::memcmp(block, "Exif\0\0", 6) != 0) return ImageOrientation::Up;
  // Offsets inside EXIF count from the TIFF header, not from the start of the block, so both the
  // pointer and the remaining size skip the prefix.
  const uint8_t* tiff = block + 6;
  size_t n = size - 6;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') little = true;
  else if (tiff[0] == 'M' && tiff[1] == 'M') little = false;
  else return ImageOrientation::Up;
  // Neither reader checks bounds; callers must first make sure that the bytes lie below n. The
  // bytes 01 12 read as 0x0112 in big-endian order and as 0x1201 in little-endian order.
  auto u16 = [&](size_t at) -> uint32_t {
    return little ? uint32_t(tiff[at]) | uint32_t(tiff[at + 1]) << 8 : uint32_t(tiff[at]) << 8 | tiff[at + 1];
  };
  auto u32 = [&](size_t at) -> uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return ImageOrientation::Up;
  size_t ifd = u32(4);
  // The offset comes from the file. Comparing it with n before subtracting keeps the unsigned
  // difference from wrapping.
  if (ifd > n || n - ifd < 2) return ImageOrientation::Up;
  size_t count = u16(ifd);
  for (size_t i = 0; i < count; ++i) {
    size_t entry = ifd + 2 + i * 12;
    // The count also comes from the file and may promise more 12-byte entries than the block
    // holds, so each entry is checked before it is read.
    if (entry > n || n - entry < 12) break;
    if (u16(entry) == 0x0112) {
      uint32_t type = u16(entry + 2);
      // A SHORT sits in the first two bytes of the four-byte value field, so reading it as a LONG
      // would be wrong in big-endian blocks. Any other type gives 0, which ends as Up.
      uint32_t value = type == 3 ? u16(entry + 8) : type == 4 ? u32(entry + 8) : 0;
      if (value >= 1 && value <= 8) return orientationFromExif(static_cast<int>(value));
      return ImageOrientation::Up;
    }
  }
  return ImageOrientation::Up;
}

// ---- JPEG -----------------------------------------------------------------

namespace {

// The manager has to stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit
// casts that to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Libjpeg requires that error_exit does not return. The jump lands in the setjmp of whichever
// function set up this JpegError, which must still be running.
void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

// What the decoder fills in; it lives outside the frame that calls setjmp so
// that nothing with a destructor is skipped by the long jump.
struct JpegResult {
  std::shared_ptr<ImageData> data;
  ImageOrientation orientation = ImageOrientation::Up;
  // One decoded scanline, kept here rather than in decodeJpegInto for the same reason as the
  // bitmap.
  std::vector<uint8_t> row;
};

bool decodeJpegInto(const uint8_t* bytes, size_t size, JpegResult* result) {
  jpeg_decompress_struct info;
  JpegError error;
  // The error manager is set before the decompressor is created, because creating it can already
  // report an error.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegErrorExit;
  error.manager.output_message = jpegQuiet;
  // Returns 0 when first called and 1 after a fatal error anywhere below. Code after this point
  // must not keep locals with destructors across libjpeg calls.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  // Must come before the header is read, or libjpeg skips the APP1 segments and the orientation is
  // lost.
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      !ImageData::sizeAllowed(static_cast<int>(std::min<JDIMENSION>(info.image_width, 1u << 30)),
                              static_cast<int>(std::min<JDIMENSION>(info.image_height, 1u << 30)))) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // A file may hold several APP1 segments, for example XMP beside EXIF. Those without a usable
  // orientation read as Up, so the search goes on until one gives something else.
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1) {
      result->orientation = ImageCodec::exifOrientation(m->data, m->data_length);
      if (result->orientation != ImageOrientation::Up) break;
    }
  }
  // Libjpeg can turn YCCK into CMYK but not CMYK into RGB, so four-channel files come out as CMYK
  // and are converted in the pixel loop. The choice has to be made before decompression starts.
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  int components = info.output_components;
  result->data = ImageData::create(width, height);
  if (!result->data || (components != 3 && components != 4)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  result->row.resize(static_cast<size_t>(width) * components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rowPointer = result->row.data();
    // Taken before the read, which moves output_scanline on to the next row.
    int y = static_cast<int>(info.output_scanline);
    if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1) break;
    uint32_t* out = result->data->row(y);
    const uint8_t* s = result->row.data();
    for (int x = 0; x < width; ++x, s += components) {
      if (components == 3) {
        out[x] = packArgb(0xFF, s[0], s[1], s[2]);
      } else {
        // Adobe writes CMYK inverted, which is what libjpeg hands back.
        auto c = [&](int v) { return static_cast<uint8_t>((v * s[3] + 127) / 255); };
        // With inverted values each colour is its channel times the inverted black, over 255,
        // rounded to nearest: 200 and 128 give (25600 + 127) / 255 = 100.
        out[x] = packArgb(0xFF, c(s[0]), c(s[1]), c(s[2]));
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Owns what the encoder allocates, so that it outlives a long jump. The buffer comes from
// libjpeg's malloc, which is why it is released with free.
struct JpegOutput {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row;
  std::vector<uint8_t> exif;
  ~JpegOutput() { std::free(buffer); }
};

bool encodeJpegInto(const ImageData& image, int quality, JpegOutput* output) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegErrorExit;
  error.manager.output_message = jpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // Starting from a null buffer, libjpeg allocates one and grows it as needed. The final pointer
  // and size are settled by jpeg_finish_compress.
  jpeg_mem_dest(&info, &output->buffer, &output->size);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also reset the
  // quality tables, so the quality is set after them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Libjpeg accepts extra markers only between the start of compression and the first scanline.
  if (!output->exif.empty())
    jpeg_write_marker(&info, JPEG_APP0 + 1, output->exif.data(), static_cast<unsigned>(output->exif.size()));
  output->row.resize(static_cast<size_t>(image.width()) * 3);
  while (info.next_scanline < info.image_height) {
    const uint32_t* in = image.row(static_cast<int>(info.next_scanline));
    uint8_t* d = output->row.data();
    for (int x = 0; x < image.width(); ++x, d += 3) {
      // Alpha is dropped and the premultiplied colours are written as they are, which equals
      // drawing over black: half-transparent white (alpha 128) comes out as grey 128.
      d[0] = (in[x] >> 16) & 0xFF;
      d[1] = (in[x] >> 8) & 0xFF;
      d[2] = in[x] & 0xFF;
    }
    JSAMPROW rowPointer = output->row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// A minimal big-endian EXIF block holding only the orientation tag.
std::vector<uint8_t> exifBlockWithOrientation(ImageOrientation o) {
  // The value is a SHORT, so it fills the first two bytes of its four-byte field: Right is stored
  // as 0, 6, 0, 0. The block is 32 bytes long, and exifOrientation reads it back.
  std::vector<uint8_t> b = {'E', 'x', 'i', 'f', 0, 0,
                            'M', 'M', 0, 42, 0, 0, 0, 8,  // TIFF header, IFD0 at 8
                            0, 1,                         // one entry
                            0x01, 0x12, 0, 3, 0, 0, 0, 1,  // orientation, SHORT, count 1
                            0, static_cast<uint8_t>(exifOrientationValue(o)), 0, 0,
                            0, 0, 0, 0};  // no next IFD
  return b;
}

}  // namespace

std::optional<DecodedImage> ImageCodec::decodeJpeg(const Data& bytes) {
  if (sniff(bytes) != ImageFormat::Jpeg) return std::nullopt;
  JpegResult result;
  if (!decodeJpegInto(bytes.data(), bytes.size(), &result) || !result.data) return std::nullopt;
  return DecodedImage{result.data, result.orientation};
}

Data ImageCodec::encodeJpeg(const ImageData& image, double quality, ImageOrientation orientation) {
  if (image.width() <= 0 || image.height() <= 0) return {};
  // NaN would pass through clamp and has no defined rounding, so it is replaced first. Infinities
  // of either sign also become full quality.
  if (!std::isfinite(quality)) quality = 1;
  int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  JpegOutput output;
  // Up needs no block, since a file without the tag reads back as Up.
  if (orientation != ImageOrientation::Up) output.exif = exifBlockWithOrientation(orientation);
  if (!encodeJpegInto(image, q, &output) || !output.buffer) return {};
  return Data(output.buffer, output.buffer + output.size);
}

// ---- GIF ------------------------------------------------------------------

namespace {

struct GifReader {
  const Data* bytes;
  size_t offset = 0;
};

// Giflib's read callback. It copies at most what is left, so offset never passes the end, and a
// short count tells giflib that the data has run out.
int gifRead(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<GifReader*>(gif->UserData);
  size_t left = reader->bytes->size() - reader->offset;
  size_t n = std::min(left, static_cast<size_t>(std::max(length, 0)));
  std::memcpy(out, reader->bytes->data() + reader->offset, n);
  reader->offset += n;
  return static_cast<int>(n);
}

// Closes the GIF on every way out of decodeGif once it is open, including the early returns.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

}  // namespace

std::optional<DecodedAnimation> ImageCodec::decodeGif(const Data& bytes, int64_t pixelBudget) {
  if (sniff(bytes) != ImageFormat::Gif) return std::nullopt;
  GifReader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, gifRead, &error);
  if (!gif) return std::nullopt;
  GifCloser closer{gif};
  const int width = gif->SWidth, height = gif->SHeight;
  if (!ImageData::sizeAllowed(width, height)) return std::nullopt;

  DecodedAnimation animation;
  auto canvas = ImageData::create(width, height);
  // Describes the next image only: a graphics control extension fills it in, and it goes back to
  // these defaults after each frame.
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::vector<GifPixelType> line;
  int64_t totalPixels = 0;

  // Any way out of the loop but the trailer leaves frames out.
  bool cut = true;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) break;
    if (record == TERMINATE_RECORD_TYPE) {
      cut = false;
      break;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
      bool netscape = false;
      bool first = true;
      // Each block starts with its length, so the payload begins at block[1]. Only the first block
      // of an extension identifies it; later ones carry the data.
      while (block) {
        if (code == GRAPHICS_EXT_FUNC_CODE && first) {
          DGifExtensionToGCB(block[0], block + 1, &control);
        } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
          netscape = block[0] >= 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
        } else if (netscape && block[0] >= 3 && block[1] == 1) {
          // The count is little-endian: the payload 1, 5, 0 gives a loopCount of 5.
          animation.loopCount = block[2] | (block[3] << 8);
        }
        first = false;
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return std::nullopt;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) break;
    const GifImageDesc& desc = gif->Image;
    if (!ImageData::sizeAllowed(desc.Width, desc.Height)) break;
    // Counts the whole canvas, not the frame's own rectangle, because every frame is stored as a
    // full copy. With a 1000 x 1000 screen the default budget of 67108864 holds 67 frames.
    totalPixels += int64_t(width) * height;
    if (totalPixels > pixelBudget) {
      APP_LOG("ui", "GIF cut: its frames pass the budget of " + std::to_string(pixelBudget) + " pixels");
      break;
    }
    // A frame's own palette takes precedence over the shared one. With neither, the pixel loop
    // leaves the canvas as it was.
    const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;

    std::shared_ptr<ImageData> previous;
    // Saved before drawing, since this is the state to return to once the frame has been stored.
    if (control.DisposalMode == DISPOSE_PREVIOUS) previous = canvas->copy();

    // Interlaced images come in four passes of rows.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(desc.Height));
    if (desc.Interlace) {
      // For a height of 10 the rows arrive in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int r = starts[pass]; r < desc.Height; r += steps[pass]) order.push_back(r);
    } else {
      for (int r = 0; r < desc.Height; ++r) order.push_back(r);
    }
    line.resize(static_cast<size_t>(desc.Width));
    bool ok = true;
    for (int r : order) {
      if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
        ok = false;
        break;
      }
      int y = desc.Top + r;
      // The frame may reach outside the screen. Its line has already been read by now, so skipping
      // it does not put the decoder out of step.
      if (y < 0 || y >= height) continue;
      uint32_t* out = canvas->row(y);
      for (int c = 0; c < desc.Width; ++c) {
        int x = desc.Left + c;
        if (x < 0 || x >= width) continue;
        int index = line[static_cast<size_t>(c)];
        // Transparent pixels keep what earlier frames drew. NO_TRANSPARENT_COLOR is negative, so
        // without a transparent colour no index matches.
        if (index == control.TransparentColor) continue;
        if (!colors || index >= colors->ColorCount) continue;
        const GifColorType& color = colors->Colors[index];
        out[x] = packArgb(0xFF, color.Red, color.Green, color.Blue);
      }
    }
    // A frame cut short still shows what arrived, as viewers do.
    animation.frames.push_back(canvas->copy());
    double delay = control.DelayTime / 100.0;
    // Delays are in hundredths of a second. Values of 0 and 1 become 0.1 s, while 2 stays 0.02 s.
    animation.durations.push_back(delay < 0.011 ? 0.1 : delay);

    // Disposal happens after the copy above, so it affects only what the next frame is drawn on.
    // Background here means transparent, not the file's background colour.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = std::max(0, desc.Top); y < std::min(height, desc.Top + desc.Height); ++y) {
        uint32_t* out = canvas->row(y);
        for (int x = std::max(0, desc.Left); x < std::min(width, desc.Left + desc.Width); ++x) out[x] = 0;
      }
    } else if (control.DisposalMode == DISPOSE_PREVIOUS && previous) {
      canvas = previous;
    }
    control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    if (!ok) break;
  }
  if (animation.frames.empty()) return std::nullopt;
  animation.cut = cut;
  return animation;
}

}  // namespace platform::ui

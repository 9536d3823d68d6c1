#pragma once
// The JPEG and Base64 parts of the face-check benchmarks' floors: a
// picture's pixels as bare RGB rows, those rows compressed by libjpeg-turbo
// into memory, and EVP's Base64 block.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "platform/ui/graphics/ImageData.h"

namespace bench {

inline std::vector<unsigned char> rgbRows(const platform::ui::ImageData& data) {
  const int w = data.width(), h = data.height();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto p = data.pixel(x, y);
      unsigned char* o = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      o[0] = p.r, o[1] = p.g, o[2] = p.b;
    }
  return rgb;
}

// Compresses `rgb` (w x h) at `quality` (0 to 100) and hands the bytes to
// `use` before they are freed.
template <typename Use>
void bareJpeg(const std::vector<unsigned char>& rgb, int w, int h, int quality, Use&& use) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  jpeg_mem_dest(&info, &jpeg, &jpegSize);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<std::size_t>(info.next_scanline) * w * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  use(static_cast<const unsigned char*>(jpeg), static_cast<std::size_t>(jpegSize));
  std::free(jpeg);
}

inline std::string bareBase64(const unsigned char* data, std::size_t size) {
  std::string out(4 * ((size + 2) / 3), '\0');
  out.resize(static_cast<std::size_t>(
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size))));
  return out;
}

}  // namespace bench

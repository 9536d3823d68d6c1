#include "standin/servers/tiles/TileImageServer.h"

#include <gif_lib.h>

#include <cstdio>
#include <vector>

#include "platform/ui/graphics/ImageCodec.h"
#include "platform/ui/graphics/ImageData.h"

namespace standin {
using namespace ::platform;
namespace {

using platform::ui::ImageCodec;
using platform::ui::ImageData;

// "imageView2/2/w/<w>/h/<h>": the asked size, or the default.
void askedSize(const std::string& query, int& width, int& height) {
  width = height = TileImageServer::kDefaultSize;
  int w = 0, h = 0;
  if (std::sscanf(query.c_str(), "imageView2/2/w/%d/h/%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 2048 && h <= 2048) {
    width = w;
    height = h;
  }
}

// The name's colour, with a darker square in the middle so a picture is not flat.
std::shared_ptr<ImageData> tileBitmap(const std::string& name, int width, int height) {
  auto image = ImageData::create(width, height);
  if (!image) return nullptr;
  const std::uint32_t rgb = TileImageServer::tileColour(name);
  const platform::ui::Pixel base{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                 static_cast<uint8_t>(rgb), 255};
  const platform::ui::Pixel dark{static_cast<uint8_t>(base.r / 2), static_cast<uint8_t>(base.g / 2),
                                 static_cast<uint8_t>(base.b / 2), 255};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool middle = x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4;
      image->setPixel(x, y, middle ? dark : base);
    }
  return image;
}

int gifWrite(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// A one-frame GIF of two colours: the name's colour and its darker square.
std::string gifBytes(const std::string& name, int width, int height) {
  const std::uint32_t rgb = TileImageServer::tileColour(name);
  GifColorType colours[2] = {
      {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8), static_cast<GifByteType>(rgb)},
      {static_cast<GifByteType>((rgb >> 16 & 0xff) / 2), static_cast<GifByteType>((rgb >> 8 & 0xff) / 2),
       static_cast<GifByteType>((rgb & 0xff) / 2)}};
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, gifWrite, &error);
  if (!gif) return "";
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool ok = map && EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x)
      line[x] = x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4 ? 1 : 0;
    ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  if (map) GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : "";
}

std::string text(const platform::Data& data) { return std::string(data.begin(), data.end()); }

}  // namespace

TileImageServer::TileImageServer(LocalServer& server) : server_(server) {
  server_.handlePrefix("GET", kPrefix, [state = state_](const RecordedRequest& request) {
    const std::string file = request.path.substr(std::string(kPrefix).size());
    const auto dot = file.rfind('.');
    Reply reply = Reply::statusOnly(404);
    if (dot != std::string::npos && dot > 0) {
      int width = 0, height = 0;
      askedSize(request.query, width, height);
      const std::string name = file.substr(0, dot), type = file.substr(dot + 1);
      std::string bytes = tileBytes(name, type, width, height);
      if (!bytes.empty()) {
        const std::string kind = type == "jpg" || type == "jpeg" ? "jpeg" : type == "gif" ? "gif" : "png";
        reply = Reply::bytes(std::move(bytes), "image/" + kind);
      }
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    reply.gate = state->gate;
    return reply;
  });
}

std::string TileImageServer::tileUrl(const std::string& name, const std::string& type) const {
  return server_.url(std::string(kPrefix) + name + "." + type);
}

void TileImageServer::setGate(std::string gate) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->gate = std::move(gate);
}

std::size_t TileImageServer::requestsFor(const std::string& name, const std::string& type) const {
  return server_.requestsTo(std::string(kPrefix) + name + "." + type).size();
}

std::string TileImageServer::tileBytes(const std::string& name, const std::string& type, int width, int height) {
  if (name == "broken") return "these bytes are no picture";
  if (type == "gif") return gifBytes(name, width, height);
  auto bitmap = tileBitmap(name, width, height);
  if (!bitmap) return "";
  if (type == "jpg" || type == "jpeg") return text(ImageCodec::encodeJpeg(*bitmap, 0.9));
  if (type == "png" || type == "webp") return text(ImageCodec::encodePng(*bitmap));
  return "";
}

std::uint32_t TileImageServer::tileColour(const std::string& name) {
  // FNV-1a of the name, kept away from very dark and very light colours.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  const auto channel = [&](int shift) { return 64u + ((hash >> shift) & 0xffu) % 128u; };
  return channel(0) << 16 | channel(8) << 8 | channel(16);
}

}  // namespace standin

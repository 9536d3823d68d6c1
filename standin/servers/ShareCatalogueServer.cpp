/*
 * Serves a catalogue POST and picture GETs from settings held in the object, and draws each PNG
 * anew when it is asked for. The constructor registers two handlers that capture this, so the
 * object has to outlive the requests that reach them. Setters and handlers share one mutex:
 * answer() builds its whole reply under it, while picture() only reads its settings there. app()
 * leaves bare picture names in the items; appWithPictures() turns them into addresses that lead
 * back to picture(), which works out from the file name what to draw.
 */
#include "standin/servers/ShareCatalogueServer.h"

#include <png.h>
#include <qrencode.h>

#include "platform/foundation/Value.h"

namespace standin {
using namespace ::platform;

namespace {

// Registered as the route, stripped from request paths and prepended in pictureUrl(), so the
// addresses given out reach the handler.
constexpr const char* kPicturePrefix = "/share/img/";

// RGBA rows into a PNG file's bytes.
std::string writePng(int width, int height, const std::vector<unsigned char>& rgba) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Either creation may have failed; png_destroy_write_struct accepts null pointers here, so one
  // branch covers both cases.
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return out;
  }
  // libpng reports errors by jumping back to this point. The result is then an empty string, not
  // the bytes written so far.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng hands over the file in pieces; the callback finds out again through the io pointer and
  // appends each piece in order.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows lie back to back with no padding, width * 4 bytes each, so rgba must hold width *
  // height * 4 bytes. The cast comes first so that the offset is computed in size_t, not int.
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string solidPng(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    // Alpha 255 makes each pixel fully opaque.
    rgba[i + 3] = 255;
  }
  return writePng(width, height, rgba);
}

// Used both for "iosUrl" and for the text in the QR code, so scanning the picture gives the same
// link as the catalogue.
std::string linkOf(const std::string& appId) { return "https://apps.agent-app.example/ios/" + appId; }

}  // namespace

ShareCatalogueServer::ShareCatalogueServer(LocalServer& server) : server_(server) {
  server_.handle("POST", kPath, [this](const RecordedRequest&) { return answer(); });
  // The handler passes on only what follows the prefix: "/share/img/a1_logo.png" becomes
  // "a1_logo.png".
  server_.handlePrefix("GET", kPicturePrefix, [this](const RecordedRequest& request) {
    return picture(request.path.substr(std::string(kPicturePrefix).size()));
  });
}

std::string ShareCatalogueServer::pictureUrl(const std::string& fileName) const {
  return server_.url(kPicturePrefix + fileName);
}

// The key is the full file name with ".png". The delay applies only to a picture that is drawn;
// the 404 replies go out without it.
void ShareCatalogueServer::setPictureDelay(const std::string& fileName, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  pictureDelays_[fileName] = seconds;
}

void ShareCatalogueServer::setPictureMissing(const std::string& fileName) {
  std::lock_guard<std::mutex> lock(mutex_);
  missingPictures_.insert(fileName);
}

std::string ShareCatalogueServer::qrCodePng(const std::string& text) {
  // Version 0 lets libqrencode choose the smallest size that fits at error correction level M, and
  // the last argument keeps upper and lower case apart. A text that can't be encoded gives null,
  // and so an empty result.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return {};
  constexpr int kScale = 4;
  constexpr int kMargin = 4;  // modules of white around the code
  // The margin counts on both sides: a 21-module code gives (21 + 8) * 4 = 116 pixels.
  const int side = (code->width + 2 * kMargin) * kScale;
  // Starting with every byte at 255 gives opaque white, so the loops below only have to blacken
  // the dark modules and never touch alpha.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(side) * side * 4, 255);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a module byte tells black from white; the other bits describe the
      // module's role in the code.
      if (!(code->data[y * code->width + x] & 1)) continue;
      for (int dy = 0; dy < kScale; ++dy)
        for (int dx = 0; dx < kScale; ++dx) {
          // Byte offset of one pixel. With a side of 116, the first pixel of module (0, 0) is at
          // row 16, column 16: (16 * 116 + 16) * 4 = 7488.
          std::size_t at = (static_cast<std::size_t>((y + kMargin) * kScale + dy) * side + (x + kMargin) * kScale + dx) * 4;
          rgba[at] = rgba[at + 1] = rgba[at + 2] = 0;
        }
    }
  QRcode_free(code);
  return writePng(side, side, rgba);
}

Reply ShareCatalogueServer::picture(const std::string& fileName) const {
  double delay = 0;
  {
    // The lock ends with this block, so drawing a picture doesn't hold up the setters or other
    // requests.
    std::lock_guard<std::mutex> lock(mutex_);
    if (missingPictures_.count(fileName)) return Reply::statusOnly(404);
    auto it = pictureDelays_.find(fileName);
    if (it != pictureDelays_.end()) delay = it->second;
  }
  // Searching from the end lets an app id contain underscores: "my_app_icon.png" splits into
  // "my_app" and "icon".
  auto underscore = fileName.rfind('_');
  auto dot = fileName.rfind(".png");
  if (underscore == std::string::npos || dot == std::string::npos || dot < underscore) return Reply::statusOnly(404);
  std::string appId = fileName.substr(0, underscore);
  std::string kind = fileName.substr(underscore + 1, dot - underscore - 1);
  // The remainder is 0 to 159, so the shade is 60 to 219 and fits a byte. The same id gets the
  // same shade throughout a run of the program.
  auto shade = static_cast<unsigned char>(std::hash<std::string>()(appId) % 160 + 60);
  std::string png;
  if (kind == "logo") png = solidPng(60, 60, shade, 90, 200);
  else if (kind == "icon") png = solidPng(133, 84, 240, shade, 80);
  else if (kind == "qrcode") png = qrCodePng(linkOf(appId));
  else return Reply::statusOnly(404);
  return Reply::bytes(png, "image/png").withDelay(delay);
}

Json ShareCatalogueServer::appWithPictures(const std::string& appId, const std::string& name,
                                           const std::string& category, const std::string& company,
                                           const std::string& description) const {
  Json item = app(appId, name, category, company, description);
  // Iterates by reference, so the change lands in item itself: "a1_logo" becomes the address of
  // "a1_logo.png".
  for (auto& picture : item["imgs"]) picture["imgUrl"] = pictureUrl(picture["imgUrl"].get<std::string>() + ".png");
  return item;
}

void ShareCatalogueServer::setCatalogue(const std::string& version, const Json& apps) {
  // Version and apps change under one lock, so a reply can't pair a new version with the old apps.
  std::lock_guard<std::mutex> lock(mutex_);
  version_ = version;
  apps_ = apps;
}

void ShareCatalogueServer::setAnswer(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

void ShareCatalogueServer::setDelay(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = seconds;
}

Reply ShareCatalogueServer::answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  Json body = {{"dataApp", apps_}, {"dataVersion", version_}};
  // Two cases return a reply of their own; the others edit the normal body and fall out to the
  // common envelope, which keeps "code" at "0" even when a field was removed.
  switch (answer_) {
    case Answer::Catalogue: break;
    case Answer::ErrorStatus: return Reply::json("{\"code\":\"500\"}", 500).withDelay(delay_);
    case Answer::NoJson: return Reply::text("<html>maintenance</html>").withDelay(delay_);
    case Answer::NoDataApp: body.erase("dataApp"); break;
    case Answer::EmptyDataApp: body["dataApp"] = Json::array(); break;
    case Answer::NoDataVersion: body.erase("dataVersion"); break;
  }
  return Reply::json(value::toJsonString(Json{{"code", "0"}, {"body", body}})).withDelay(delay_);
}

Json ShareCatalogueServer::app(const std::string& appId, const std::string& name, const std::string& category,
                               const std::string& company, const std::string& description) {
  // For "a1" and "logo" this gives the id "a1-logo" and the address "a1_logo". The suffixes have
  // to match the kinds picture() knows, or the pictures answer 404.
  auto picture = [&](const char* type, const std::string& suffix) {
    return Json{{"imgId", appId + "-" + suffix}, {"imgType", type}, {"imgUrl", appId + "_" + suffix},
                {"updateTime", "2026-01-10"}};
  };
  return Json{{"appId", appId},
              {"appName", name},
              {"category", category},
              {"company", company},
              {"description", description},
              {"iosUrl", linkOf(appId)},
              {"imgs", Json::array({picture("OVANELOGOIMG", "logo"), picture("OVANEICONIMG", "icon"),
                                    picture("OVANEQRCODEIMG", "qrcode")})}};
}

}  // namespace standin

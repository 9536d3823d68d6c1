/*
 * Downloads a picture, decodes it off the main thread and hands it over on the main queue, on
 * request leaving a PNG copy for imageWithContentsOfFile to read later.
 */
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterImageFetch.h"

#include <filesystem>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/state/VmrLog.h"

void VmrPersonalCenterImageFetch::fetch(const std::string& url, std::optional<std::string> cachePath,
                                        Completion completion) {
  auto parsed = platform::Url::parse(url);
  if (!parsed || !(platform::text::equalsIgnoreCase(parsed->scheme(), "http") ||
                   platform::text::equalsIgnoreCase(parsed->scheme(), "https"))) {
    VMR_LOG("个人中心图片地址不是http或https，不下载");
    return;
  }
  platform::net::URLConnection::sendAsynchronousRequest(
      platform::net::URLRequest(url), platform::DispatchQueue::global(),
      [cachePath = std::move(cachePath), completion = std::move(completion)](const platform::net::HTTPResult& result) {
        // A failure returns without calling the completion, so a caller must show its fallback
        // beforehand.
        if (!result.ok() || result.data.empty()) return;
        auto bitmap = platform::ui::BitmapImage::imageWithEncodedData(result.data);
        if (!bitmap) return;
        if (cachePath) {
          // The folder has to exist before the write. The copy is encoded anew, so it is PNG
          // whatever format the server sent.
          platform::FileManager::createDirectoryAtPath(std::filesystem::path(*cachePath).parent_path().string());
          platform::FileManager::writeAtomically(*cachePath, bitmap->pngRepresentation());
        }
        auto image = platform::ui::render::imageFor(*bitmap);
        // Posted after the write, so a caller that sees the picture can count on the write having
        // been tried. An empty completion is allowed.
        platform::DispatchQueue::main()->async([completion, image] {
          if (completion) completion(image);
        });
      });
}

std::shared_ptr<platform::ui::Image> VmrPersonalCenterImageFetch::imageWithContentsOfFile(const std::string& path) {
  auto bitmap = platform::ui::BitmapImage::imageWithContentsOfFile(path);
  return bitmap ? platform::ui::render::imageFor(*bitmap) : nullptr;
}

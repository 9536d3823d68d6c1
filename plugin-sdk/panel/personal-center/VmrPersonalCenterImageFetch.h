#pragma once
// The personal centre's picture downloads: one request per call, only for an
// http or https address, nothing retried. The reply is decoded on a global
// queue; with a cache path, a decoded picture is written there as PNG
// (atomically) before it is shown. The completion runs on the main queue,
// and only for a reply without error that decodes as a picture.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class Image;
}

class VmrPersonalCenterImageFetch {
 public:
  using Completion = std::function<void(std::shared_ptr<platform::ui::Image> image)>;
  static void fetch(const std::string& url, std::optional<std::string> cachePath, Completion completion);
  // The file's picture, or nothing.
  static std::shared_ptr<platform::ui::Image> imageWithContentsOfFile(const std::string& path);
};

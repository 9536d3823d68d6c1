#pragma once
// What a face check reports to its host. All three methods are optional: a
// host that does not take one keeps the default, which answers "does not
// respond" (nothing, or false), and the check goes on without it. Called on
// the main thread.
#include <functional>
#include <memory>
#include <optional>

#include "face-check/model/JQCheckReport.h"
#include "face-check/model/JQFaceError.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"

class JQFaceCheck;

class JQCheckDelegate {
 public:
  virtual ~JQCheckDelegate() = default;
  using ResultBlock = std::function<void(const std::optional<platform::Json>& dictionary)>;

  // The local result (interface type "0"): the camera picture, the face cut
  // from it, the attribute dictionary and the block the host calls when it
  // is done. The number answered is not used.
  virtual std::optional<long> getJqcheckreportWithImage(const std::shared_ptr<platform::ui::Image>& image,
                                                        const std::shared_ptr<platform::ui::Image>& faceImage,
                                                        const platform::Json& faceImageInfo, ResultBlock resultBlock) {
    (void)image, (void)faceImage, (void)faceImageInfo, (void)resultBlock;
    return std::nullopt;
  }
  // The result after the check's own upload (or, without a picture and an
  // id, no report and the error "no image no ID"); true when taken.
  virtual bool getJQcheckReport(const std::optional<JQCheckReport>& report,
                                const std::shared_ptr<platform::ui::Image>& image,
                                const std::optional<JQFaceError>& error) {
    (void)report, (void)image, (void)error;
    return false;
  }
  // The failure report {"failedType", "failedTypeInfo"}; true when taken.
  virtual bool getSingleJQcheckReport(const platform::Json& report, const JQFaceError& error, JQFaceCheck& check) {
    (void)report, (void)error, (void)check;
    return false;
  }
};

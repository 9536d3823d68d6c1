/*
 * Carries the outcome of a step back to the session through one interface per step, each a pair of
 * result and failure. The steps hold these delegates weakly and call one method of the pair at
 * most once, guarded by their done_ flag.
 */
#pragma once
// What the three step screens of a signing session tell the session. All
// methods are required.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"

class SignViewDelegate {
 public:
  virtual ~SignViewDelegate() = default;
  virtual void signViewCallBackWithSignImage(const std::shared_ptr<platform::ui::Image>& image) = 0;
  // The message is nothing when the signer was refused without an empty field.
  virtual void signViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) = 0;
};

class PhotoViewDelegate {
 public:
  virtual ~PhotoViewDelegate() = default;
  virtual void photoViewCallBackWithPhotoData(const std::shared_ptr<platform::ui::Image>& photo) = 0;
  virtual void photoViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) = 0;
};

class RecordViewDelegate {
 public:
  virtual ~RecordViewDelegate() = default;
  // The data is empty when the recorder's notice brought no bytes.
  virtual void recordViewCallBackWithRcordData(const platform::Data& record) = 0;
  virtual void recordViewFaileCallBackWithCode(const std::string& code, const std::optional<std::string>& message) = 0;
};

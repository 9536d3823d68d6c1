#pragma once
// What an app card asks its download center around its download button's
// animation, so that one button shows at a time. Every method is optional:
// the answers are std::nullopt ("does not respond") unless overridden.
#include <memory>
#include <optional>

class VmrAppView;

class VmrAppViewFlippedNotify {
 public:
  virtual ~VmrAppViewFlippedNotify() = default;
  // The card's button starts to appear.
  virtual std::optional<bool> willShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) {
    (void)appView;
    return std::nullopt;
  }
  // The card's button has appeared.
  virtual std::optional<bool> doShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) {
    (void)appView;
    return std::nullopt;
  }
  // The card's button has gone away with its animation.
  virtual void endShowDownloadBtnAtAppView(const std::shared_ptr<VmrAppView>& appView) { (void)appView; }
};

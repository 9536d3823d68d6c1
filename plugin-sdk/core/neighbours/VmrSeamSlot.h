#pragma once
// Where one neighbour's services are installed: the installed object, or a
// default that acts as an empty system. Safe from any thread; the process start-over
// puts the default back.
#include <memory>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

template <class Seam>
class VmrSeamSlot {
 public:
  VmrSeamSlot() {
    platform::ProcessServices::add([this] { install(nullptr); });
  }
  VmrSeamSlot(const VmrSeamSlot&) = delete;
  VmrSeamSlot& operator=(const VmrSeamSlot&) = delete;

  std::shared_ptr<Seam> get() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!installed_) installed_ = std::make_shared<Seam>();
    return installed_;
  }
  // nullptr puts the empty default back.
  void install(std::shared_ptr<Seam> services) {
    std::shared_ptr<Seam> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      old = std::move(installed_);
      installed_ = std::move(services);
    }
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Seam> installed_;
};

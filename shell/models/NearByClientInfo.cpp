/*
 * Copies the position in or out while holding mutex_, so both coordinates always change together.
 */
#include "shell/models/NearByClientInfo.h"

platform::kits::CLLocationCoordinate2D NearByClientInfo::localPt() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return localPt_;
}

void NearByClientInfo::setLocalPt(platform::kits::CLLocationCoordinate2D point) {
  std::lock_guard<std::mutex> lock(mutex_);
  localPt_ = point;
}

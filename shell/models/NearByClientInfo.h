#pragma once
// One client on the nearby-client map: made by the map screen and held by
// its annotation. The map position is read and written as a whole, under
// one lock, from any thread (the other fields are the main thread's).
#include <memory>
#include <mutex>
#include <string>

#include "platform/device/MapKit.h"
#include "platform/foundation/Types.h"

class NearByClientInfo {
 public:
  static std::shared_ptr<NearByClientInfo> create() { return std::make_shared<NearByClientInfo>(); }

  platform::kits::CLLocationCoordinate2D localPt() const;
  void setLocalPt(platform::kits::CLLocationCoordinate2D point);
  // The annotation's coordinate setter: stores into localPt. It takes the
  // same lock as localPt's own setter, so a reader on another thread never
  // sees half a position.
  void setCoordinate(platform::kits::CLLocationCoordinate2D coordinate) { setLocalPt(coordinate); }

  std::string phone;
  std::string clientType;
  std::string clientName;
  std::string clientMainId;
  std::string address;
  platform::Json labelList;  // the client's labels (an array once set)
  std::shared_ptr<platform::kits::BMKGeoCodeSearch> useSearch;  // locates the address

 private:
  mutable std::mutex mutex_;
  platform::kits::CLLocationCoordinate2D localPt_;
};

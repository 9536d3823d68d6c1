#pragma once
// The map kit's classes as the shell's records use them. No map kit is on
// this machine: the map view is a plain view (it draws no map and loads no
// tiles), and the geocoder is an object a record can hold; neither searches
// or locates anything.
#include <memory>

#include "platform/device/LocationManager.h"
#include "platform/ui/View.h"

namespace platform::kits {

// A map coordinate (latitude, longitude in degrees).
using CLLocationCoordinate2D = device::Coordinate;

// The kit's map view.
class BMKMapView : public ui::View {
 public:
  explicit BMKMapView(const ui::Rect& frame = {}) : View(frame) {}
  static std::shared_ptr<BMKMapView> initWithFrame(const ui::Rect& frame) {
    return std::make_shared<BMKMapView>(frame);
  }
};

// The kit's geocoder (forward and reverse geocoding searches).
class BMKGeoCodeSearch {
 public:
  static std::shared_ptr<BMKGeoCodeSearch> create() { return std::make_shared<BMKGeoCodeSearch>(); }
};

}  // namespace platform::kits

#pragma once
// The client-detail map of the home page: the map kit's map view with the
// client's address. Main thread.
#include <memory>
#include <string>

#include "platform/device/MapKit.h"

class ClientDetailMapView : public platform::kits::BMKMapView {
 public:
  explicit ClientDetailMapView(const platform::ui::Rect& frame = {}) : BMKMapView(frame) {}
  static std::shared_ptr<ClientDetailMapView> initWithFrame(const platform::ui::Rect& frame) {
    return std::make_shared<ClientDetailMapView>(frame);
  }

  const std::string& clientAddress() const { return clientAddress_; }
  void setClientAddress(const std::string& address) { clientAddress_ = address; }

 private:
  std::string clientAddress_;
};

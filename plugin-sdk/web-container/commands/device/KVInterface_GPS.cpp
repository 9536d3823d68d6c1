#include "plugin-sdk/web-container/commands/device/KVInterface_GPS.h"

#include <cstdio>

#include "platform/device/LocationErrorDescription.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/state/VmrLog.h"

using platform::Json;
using platform::device::Location;
using platform::device::LocationError;
using platform::device::LocationManager;

namespace {

// "%f": six decimals.
std::string decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

std::shared_ptr<KVInterface_GPS> KVInterface_GPS::sharedKVInterface_GPS() {
  static platform::ProcessInstance<KVInterface_GPS> instance;
  return instance.get([] { return std::shared_ptr<KVInterface_GPS>(new KVInterface_GPS()); });
}

void KVInterface_GPS::getCurrentPosition(const VmrPageCall& call) {
  if (!call.checkLength(1)) return;
  GPSArgs_ = call;
  startGettingCurrentLocation();
}

void KVInterface_GPS::startGettingCurrentLocation() {
  stopUpdatingLocation();
  locationManager_ = LocationManager::create();
  locationManager_->setDelegate(weak_from_this());
  locationManager_->setDesiredAccuracy(LocationManager::kAccuracyBest);
  if (platform::DeviceProfile::current().systemVersionNumber() >= 8.0)
    locationManager_->requestWhenInUseAuthorization();
  locationManager_->startUpdatingLocation();
}

Json KVInterface_GPS::locationAnswer(const Location& location) {
  Json answer = Json::object();
  answer["latitude"] = decimal(location.coordinate.latitude);
  answer["longitude"] = decimal(location.coordinate.longitude);
  answer["accuracy"] = decimal(location.horizontalAccuracy);
  answer["altitudeAccuracy"] = decimal(location.verticalAccuracy);
  answer["speed"] = decimal(location.speed);
  answer["timestamp"] = platform::date::description(location.timestamp);
  answer["heading"] = "";
  return answer;
}

void KVInterface_GPS::didFinishedGettingCurrentLocation(const Location& location) {
  if (GPSArgs_) GPSArgs_->succeedWithObject(locationAnswer(location));
  stopUpdatingLocation();
}

void KVInterface_GPS::didFailGettingCurrentLocation(int code, const std::string& description) {
  Json answer = Json::object();
  answer["errorCode"] = std::to_string(code);
  answer["errorMsg"] = description;
  if (GPSArgs_) GPSArgs_->failWithObject(answer);
  stopUpdatingLocation();
}

void KVInterface_GPS::stopUpdatingLocation() {
  if (!locationManager_) return;
  locationManager_->stopUpdatingLocation();
  locationManager_->setDelegate({});
  locationManager_.reset();
}

void KVInterface_GPS::didUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                          const std::optional<Location>&) {
  if (!isHeld(manager)) return;
  manager.stopUpdatingLocation();
  didFinishedGettingCurrentLocation(newLocation);
}

void KVInterface_GPS::didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {
  if (!isHeld(manager) || locations.empty()) return;
  manager.stopUpdatingLocation();
  didFinishedGettingCurrentLocation(locations.back());
}

void KVInterface_GPS::didFailWithError(LocationManager& manager, const LocationError& error) {
  failed(manager, error, 1, "定位失败:");
}

void KVInterface_GPS::monitoringDidFailForRegion(LocationManager& manager, const LocationError& error) {
  failed(manager, error, 2, "定位范围出错:");
}

void KVInterface_GPS::failed(LocationManager& manager, const LocationError& error, int code, const char* logPrefix) {
  if (!isHeld(manager)) return;
  manager.stopUpdatingLocation();
  const std::string description = platform::device::localizedDescription(error);
  VMR_LOG(logPrefix + description);
  didFailGettingCurrentLocation(code, description);
}

#pragma once
// The page command "getCurrentPosition": one location fix of the platform's
// location manager, answered to the page as
// {"latitude", "longitude", "accuracy", "altitudeAccuracy", "speed",
// "timestamp", "heading"} (texts; numbers with six decimals, the date as the
// platform describes it, "heading" always empty), or a failure as
// {"errorCode": "1" (location) or "2" (region monitoring), "errorMsg": the
// platform's description}.
//
// The process-wide object keeps the latest call (GPSArgs) and the manager of
// the running request. A second call replaces both: the replaced manager is
// stopped and let go, so the replaced call goes unanswered and only the
// latest one is answered, in its own request context. A call with a short
// array is reported (1004) and leaves a running request alone. Main thread:
// the manager reports on the main run loop.
#include <memory>
#include <optional>
#include <string>

#include "platform/device/LocationManager.h"
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"

class KVInterface_GPS : public platform::device::LocationManagerDelegate,
                        public std::enable_shared_from_this<KVInterface_GPS> {
 public:
  static std::shared_ptr<KVInterface_GPS> sharedKVInterface_GPS();

  // An array of 2 or more elements, else the report 1004.
  void getCurrentPosition(const VmrPageCall& call);
  // A new manager (best accuracy, authorisation while in use), updating.
  void startGettingCurrentLocation();
  void didFinishedGettingCurrentLocation(const platform::device::Location& location);
  // Code 1 (location) or 2 (region monitoring).
  void didFailGettingCurrentLocation(int code, const std::string& description);
  // Stops the held manager, clears its delegate and lets it go.
  void stopUpdatingLocation();

  // ---- the manager's delegate (only the held manager is heard)
  void didUpdateToLocation(platform::device::LocationManager& manager, const platform::device::Location& newLocation,
                           const std::optional<platform::device::Location>& oldLocation) override;
  void didUpdateLocations(platform::device::LocationManager& manager,
                          const std::vector<platform::device::Location>& locations) override;
  void didFailWithError(platform::device::LocationManager& manager,
                        const platform::device::LocationError& error) override;
  // A region-monitoring failure of the manager (this command monitors no
  // region, so the stand-in platform never reports one).
  void monitoringDidFailForRegion(platform::device::LocationManager& manager,
                                  const platform::device::LocationError& error);

  // The answer for a fix.
  static platform::Json locationAnswer(const platform::device::Location& location);

  const std::optional<VmrPageCall>& GPSArgs() const { return GPSArgs_; }
  const std::shared_ptr<platform::device::LocationManager>& locationManager() const { return locationManager_; }

 private:
  KVInterface_GPS() = default;
  bool isHeld(const platform::device::LocationManager& manager) const { return locationManager_.get() == &manager; }
  void failed(platform::device::LocationManager& manager, const platform::device::LocationError& error, int code,
              const char* logPrefix);

  std::optional<VmrPageCall> GPSArgs_;
  std::shared_ptr<platform::device::LocationManager> locationManager_;
};

#pragma once
// The location manager of the stand-in platform: location services on or
// off, the application's authorisation, and fixes or failures delivered to
// updating managers on the main run loop. What the world answers is set by
// a test or by the application's settings through LocationManager's static
// setters (the "world"): by default services are on, the application is
// authorised while in use, and an updating manager gets one fix 0.2 s after
// it starts (at 31.230416, 121.473701, accuracy 10 m).
//
// Managers hold their delegate weakly; every call to it happens on the main
// thread, never from within the call that started updating. Several
// managers may update at once; each gets the world's answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace platform::device {

// Numbered as the platform numbers them.
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, AuthorizedAlways = 3, AuthorizedWhenInUse = 4 };

struct Coordinate {
  double latitude = 0;
  double longitude = 0;
};

struct Location {
  Coordinate coordinate;
  double altitude = 0;
  double horizontalAccuracy = 10;  // metres; negative: invalid
  double verticalAccuracy = 10;
  double speed = 0;    // metres a second; negative: invalid
  double course = -1;  // degrees; negative: invalid
  double timestamp = 0;  // wall-clock seconds since 1970 (filled in at delivery when 0)
};

struct LocationError {
  // The platform's codes: 0 location unknown, 1 denied, 2 network.
  enum class Code { LocationUnknown = 0, Denied = 1, Network = 2 };
  Code code = Code::LocationUnknown;
  std::string domain = "kCLErrorDomain";
};

class LocationManager;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // The older single-fix call comes first, then the list form.
  virtual void didUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                   const std::optional<Location>& oldLocation) {
    (void)manager, (void)newLocation, (void)oldLocation;
  }
  virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {
    (void)manager, (void)locations;
  }
  virtual void didFailWithError(LocationManager& manager, const LocationError& error) { (void)manager, (void)error; }
  virtual void didChangeAuthorizationStatus(LocationManager& manager, AuthorizationStatus status) {
    (void)manager, (void)status;
  }
};

class LocationManager : public std::enable_shared_from_this<LocationManager> {
 public:
  static std::shared_ptr<LocationManager> create();
  ~LocationManager();

  static bool locationServicesEnabled();
  static AuthorizationStatus authorizationStatus();

  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
  // Metres; kept, not used by the stand-in (every fix is as good as the world's).
  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }
  static constexpr double kAccuracyBest = -1;

  // While the status is not determined, the world's answer arrives after its
  // delay: the status changes and every manager's delegate is told.
  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();

  // Denied or restricted (or services off): the delegate gets a "denied"
  // failure. Not determined: nothing until the application is authorised.
  // Authorised: the world's fix, or its failure, after its delay, then again
  // every update interval while updating (none by default).
  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdating() const { return updating_; }
  // The last fix this manager delivered.
  const std::optional<Location>& location() const { return location_; }

  // ---- the world (tests and settings); back to the defaults at a process start-over
  static void setLocationServicesEnabled(bool enabled);
  static void setAuthorizationStatus(AuthorizationStatus status);
  // What an authorisation request answers, and after how many seconds.
  static void setAuthorizationAnswer(AuthorizationStatus answer, double delaySeconds = 0.5);
  // The fix an updating manager gets; nothing means no fix ever comes.
  static void setFix(std::optional<Location> fix, double delaySeconds = 0.2);
  // A failure in place of the fix; nothing goes back to the fix.
  static void setFailure(std::optional<LocationError> error);
  // Seconds between repeated fixes while updating (0: one fix).
  static void setUpdateInterval(double seconds);
  // Delivers a fix now to every updating, authorised manager.
  static void deliverFixToUpdatingManagers(const Location& fix);

 private:
  LocationManager() = default;
  void requestAuthorization(AuthorizationStatus wanted);
  void schedule(double delay);
  void deliver(const Location& fix);
  void fail(const LocationError& error);

  std::weak_ptr<LocationManagerDelegate> delegate_;
  double desiredAccuracy_ = 100;
  double distanceFilter_ = -1;
  bool updating_ = false;
  std::uint64_t generation_ = 0;  // a stop cancels what was scheduled
  std::optional<Location> location_;
};

}  // namespace platform::device

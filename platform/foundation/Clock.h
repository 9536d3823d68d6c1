#pragma once
// Wall-clock time and the device's time zone. Both are settings: real by
// default, fixed by tests. Monotonic scheduling time lives in RunLoop.
#include <string>

namespace platform::clock {

// Seconds since 1970 (UTC) as the device sees them. With the run loop's manual
// clock, wall time moves forward together with RunLoop::advance.
double wallNow();
long long wallNowMillis();

// Fixes the wall clock at this instant (seconds since 1970); it then moves with
// the run loop's clock. Used by tests and by settings.
void setWallTime(double secondsSince1970);
// Back to the real system time.
void useRealWallTime();

// The device's time zone as an IANA name (default "Asia/Shanghai").
std::string deviceTimeZone();
void setDeviceTimeZone(const std::string& ianaName);

}  // namespace platform::clock

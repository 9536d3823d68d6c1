#pragma once
// What the push server is told about the device: system, model, locale, time
// zone, carrier, screen and the persistent device identifier. Every answer
// comes from the device profile, the main screen and the identifier store;
// the machine name too (the host's own would read as the simulator's and
// switch registration off). Stateless; any thread.
#include <string>

class KDDevice {
 public:
  static std::string os();         // system name, or ""
  static std::string osVersion();  // system version, or ""
  // The model name for the machine name ("iPhone7,2" is "iPhone 6"); "" for
  // a machine the table does not know.
  static std::string made();
  static std::string madeForMachine(const std::string& machine);
  static std::string brand() { return "Apple"; }
  // Mobile country code and network code of the SIM's carrier when both are
  // present, else "".
  static std::string carrierCode();
  static std::string language();  // the locale's language code, or ""
  static std::string country();   // the locale's country code, or ""
  static std::string timeZone();  // the device's time zone name, or ""
  // The main screen's bounds in points; a value below 1 gives -1.
  static long screenWidth();
  static long screenHeight();
  // "%ld * %ld" of width and height ("320 * 568").
  static std::string resolution();
  // The persistent device identifier (the same across launches).
  static std::string uuid();
};

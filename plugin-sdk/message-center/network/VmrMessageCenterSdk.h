#pragma once
// What the message center takes from the SDK core for its pulls and its
// facade, in one place: the pull URL (request action 3), the host's
// parameters, a fresh set of request signatures, the message-center user id,
// the login time-out and the user-defaults write.
//
// Stand-ins until the SDK core's request configuration, parameter tools,
// signing and tools are in: each answers by the SDK core's contract (the
// message-center user id is the client number, else the member id; the login
// has timed out 900 s after "VelmoraLoginTimeStampKey", a time in
// milliseconds; the parameters come from the host's bundle), and the pull URL
// is a setting until the environment's request configuration resolves it.
// Stateless but for that setting; safe from any thread.
#include <optional>
#include <string>

class VmrMessageCenterSdk {
 public:
  // The pull URL ("" when none is known).
  static std::string pullUrl();
  static void setPullUrl(const std::string& url);

  // "ios_" and the device's model identifier.
  static std::string deviceName();
  // The host bundle's "CFBundleShortVersionString", else "CFBundleVersion".
  static std::string appVersion();
  // The host bundle's "KDropAppID".
  static std::optional<std::string> messageCenterAppId();

  // One time stamp (milliseconds since 1970) and the two signatures made with it.
  struct Signatures {
    std::string timestamp;
    std::string signTicket;  // "" without a ticket or session secret
    std::string mcSign;      // "" without a message-center secret
  };
  static Signatures sign();

  static std::string getUserId();
  static bool isLoginTimeout();
  // A user-defaults text, written through at once.
  static void setStrData(const std::string& value, const std::string& key);
};

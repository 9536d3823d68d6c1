// The settings of all URL loading in the process (HTTPClient.h), put back by
// the process start-over, which also abandons the loads still in flight.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "platform/foundation/ProcessServices.h"
#include "platform/net/CurlEngine.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/Loader.h"

namespace platform::net {

namespace {
// The mutex guards the two strings; the numbers are atomics, so they are read and set without it.
// The zeros below are placeholders that theSettings overwrites before it hands the object out.
struct Settings {
  std::mutex mutex;
  std::string userAgent;
  std::string caFile;
  std::atomic<std::uint64_t> loads{0};
  std::atomic<std::int64_t> maximumBodyBytes{0};
  std::atomic<double> dataTaskTimeout{0};
  std::atomic<std::int64_t> maximumDownloadBytes{0};
};

// 268,435,456 bytes; the LL suffix makes the multiplication 64-bit.
constexpr std::int64_t kDefaultMaximumDownloadBytes = 256LL * 1024 * 1024;

constexpr std::int64_t kDefaultMaximumBodyBytes = 64LL * 1024 * 1024;
constexpr double kDefaultDataTaskTimeout = 60;

const char* kDefaultUserAgent = "AgentApp/1.0 (iPhone; iOS 9.3; Scale/2.00)";

// The first call creates the state and registers the start-over steps, once even when several
// threads arrive together. The object is never deleted, so a thread still running while the
// process exits can go on reading it.
Settings& theSettings() {
  static Settings* s = [] {
    auto* created = new Settings();
    created->userAgent = kDefaultUserAgent;
    created->maximumBodyBytes = kDefaultMaximumBodyBytes;
    created->dataTaskTimeout = kDefaultDataTaskTimeout;
    created->maximumDownloadBytes = kDefaultMaximumDownloadBytes;
    // Puts back the values set at creation. The count of started loads is left out, so it keeps
    // rising across start-overs: compare differences, not absolute values.
    ProcessServices::add([created] {
      std::lock_guard<std::mutex> lock(created->mutex);
      created->userAgent = kDefaultUserAgent;
      created->caFile.clear();
      created->maximumBodyBytes = kDefaultMaximumBodyBytes;
      created->dataTaskTimeout = kDefaultDataTaskTimeout;
      created->maximumDownloadBytes = kDefaultMaximumDownloadBytes;
    });
    // Loads still in flight when a test ends go without a word.
    ProcessServices::add([] {
      // Loads are abandoned before their transfers are cancelled. In the other order, a cancelled
      // transfer could still be reported to a load's handlers as a failure.
      detail::Load::abandonAll();
      detail::CurlEngine::shared().cancelAllAndWait();
    });
    return created;
  }();
  return *s;
}
}  // namespace

namespace detail {
// Called for its side effect: the first access registers the start-over steps.
void prepareSettings() { theSettings(); }
void countLoadStarted() { ++theSettings().loads; }
}  // namespace detail

namespace settings {
void setDefaultUserAgent(const std::string& userAgent) {
  auto& s = theSettings();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An empty name restores the default instead of clearing the setting.
  s.userAgent = userAgent.empty() ? kDefaultUserAgent : userAgent;
}
std::string defaultUserAgent() {
  auto& s = theSettings();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.userAgent;
}
void setTrustedCertificatesFile(const std::string& pemPath) {
  auto& s = theSettings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.caFile = pemPath;
}
std::string trustedCertificatesFile() {
  auto& s = theSettings();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.caFile;
}
std::uint64_t loadsStarted() { return theSettings().loads.load(); }
// Negative limits become 0, and 0 is stored as given; it does not bring back the default, unlike
// in the two setters below.
void setMaximumBodyBytes(std::int64_t bytes) { theSettings().maximumBodyBytes = std::max<std::int64_t>(0, bytes); }
std::int64_t maximumBodyBytes() { return theSettings().maximumBodyBytes.load(); }
void setDataTaskTimeout(double seconds) {
  // 0, a negative number or NaN fails the comparison and gives the default of 60 seconds.
  theSettings().dataTaskTimeout = seconds > 0 ? seconds : kDefaultDataTaskTimeout;
}
double dataTaskTimeout() { return theSettings().dataTaskTimeout.load(); }
void setMaximumDownloadBytes(std::int64_t bytes) {
  theSettings().maximumDownloadBytes = bytes > 0 ? bytes : kDefaultMaximumDownloadBytes;
}
std::int64_t maximumDownloadBytes() { return theSettings().maximumDownloadBytes; }

}  // namespace settings

}  // namespace platform::net

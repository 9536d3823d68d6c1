#include "hybrid-framework/cache/KVWebCacheSettings.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace {
struct State {
  std::mutex mutex;
  std::string host = KVWebCacheSettings::kDefaultManifestHost;
  int port = KVWebCacheSettings::kDefaultManifestPort;
  std::string iv = KVWebCacheSettings::kDefaultInitializationVector;
  std::int64_t maximumPackageBytes = KVWebCacheSettings::kDefaultMaximumPackageBytes;
};
State& state() {
  static State* s = [] {
    auto* st = new State();
    platform::ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->host = KVWebCacheSettings::kDefaultManifestHost;
      st->port = KVWebCacheSettings::kDefaultManifestPort;
      st->iv = KVWebCacheSettings::kDefaultInitializationVector;
      st->maximumPackageBytes = KVWebCacheSettings::kDefaultMaximumPackageBytes;
    });
    return st;
  }();
  return *s;
}
}  // namespace

std::string KVWebCacheSettings::builtInManifestURL() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return "http://" + s.host + ":" + std::to_string(s.port) + kManifestPath;
}

void KVWebCacheSettings::setManifestHost(const std::string& host) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.host = host.empty() ? std::string(kDefaultManifestHost) : host;
}

std::string KVWebCacheSettings::manifestHost() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.host;
}

void KVWebCacheSettings::setManifestPort(int port) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.port = port > 0 && port < 65536 ? port : kDefaultManifestPort;
}

int KVWebCacheSettings::manifestPort() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.port;
}

std::string KVWebCacheSettings::initializationVector() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.iv;
}

void KVWebCacheSettings::setInitializationVector(const std::string& iv) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.iv = iv.empty() ? std::string(kDefaultInitializationVector) : iv;
}

std::int64_t KVWebCacheSettings::maximumPackageBytes() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.maximumPackageBytes;
}

void KVWebCacheSettings::setMaximumPackageBytes(std::int64_t bytes) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.maximumPackageBytes = bytes > 0 ? bytes : kDefaultMaximumPackageBytes;
}

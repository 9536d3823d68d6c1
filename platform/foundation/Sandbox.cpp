#include "platform/foundation/Sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::sandbox {
namespace fs = std::filesystem;
namespace {
// Never destroyed: work on other threads may still ask for paths while the
// process exits.
struct Root {
  std::mutex mutex;
  std::string path;
};
Root& root() {
  static Root* r = new Root();
  return *r;
}

// The application's files are its own, as the phone keeps them: from the
// moment a home is in use every file and folder the process creates
// (databases, logs of events, caches, the web cache) is its owner's only.
void ownerOnly() {
  static const bool set = [] {
    ::umask(077);
    return true;
  }();
  (void)set;
}

void makeFolders(const std::string& root) {
  ownerOnly();
  std::error_code ec;
  for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
    fs::create_directories(fs::path(root) / sub, ec);
}

std::string currentRoot() {
  static bool registered = [] {
    ProcessServices::add([] {
      std::lock_guard<std::mutex> lock(root().mutex);
      root().path.clear();
    });
    return true;
  }();
  (void)registered;
  Root& r = root();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.path.empty()) {
    r.path = defaultHome();
    makeFolders(r.path);
  }
  return r.path;
}
}  // namespace

void setRoot(const std::string& path) {
  currentRoot();
  makeFolders(path);
  std::lock_guard<std::mutex> lock(root().mutex);
  root().path = path;
}

std::string defaultHome() {
  if (const char* env = std::getenv("AGENT_APP_HOME"); env && *env) return env;
  const char* h = std::getenv("HOME");
  return std::string(h && *h ? h : "/tmp") + "/.agent-app/home";
}

std::string home() { return currentRoot(); }
std::string documents() { return currentRoot() + "/Documents"; }
std::string library() { return currentRoot() + "/Library"; }
std::string caches() { return currentRoot() + "/Library/Caches"; }
std::string preferences() { return currentRoot() + "/Library/Preferences"; }
std::string tmp() { return currentRoot() + "/tmp"; }
std::string keychainFolder() { return currentRoot() + ".keychain"; }

}  // namespace platform::sandbox

#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLog = "bundle";

struct Main {
  std::mutex mutex;
  std::string path;  // the setting; empty = default
  std::shared_ptr<Bundle> bundle;
};

Main& mainState() {
  static Main* m = [] {
    auto* st = new Main();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->path.clear();
      st->bundle.reset();
    });
    return st;
  }();
  return *m;
}

std::string defaultMainPath() {
  if (const char* env = std::getenv("AGENT_APP_BUNDLE"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path folder = ec ? fs::current_path(ec) : exe.parent_path();
  return (folder / "AgentApp.app").string();
}

// A relative path that stays inside its folder: no "..", no root.
bool staysInside(const std::string& relative) {
  if (relative.empty()) return true;
  fs::path p(relative);
  if (p.has_root_path()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return relative.find('\0') == std::string::npos;
}

bool hasType(const std::string& fileName, const std::string& type) {
  if (type.empty()) return true;
  const std::string suffix = "." + type;
  return fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutDot(const std::string& type) { return !type.empty() && type[0] == '.' ? type.substr(1) : type; }

}  // namespace

std::shared_ptr<Bundle> Bundle::mainBundle() {
  auto& m = mainState();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.bundle) {
    std::string path = m.path.empty() ? defaultMainPath() : m.path;
    m.bundle = bundleWithPath(path);
    // Without a folder the main bundle still answers, with nothing in it.
    if (!m.bundle) m.bundle = std::shared_ptr<Bundle>(new Bundle(path, Json::object()));
  }
  return m.bundle;
}

void Bundle::setMainBundlePath(const std::string& path) {
  auto& m = mainState();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.path = path;
  m.bundle.reset();
}

std::string Bundle::mainBundlePath() { return mainBundle()->bundlePath(); }

std::shared_ptr<Bundle> Bundle::bundleWithPath(const std::string& path) {
  if (path.empty() || !FileManager::isDirectoryAtPath(path)) return nullptr;
  std::string folder = fs::path(path).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Json info = Json::object();
  std::string infoPath = folder + "/Info.plist";
  if (FileManager::fileExistsAtPath(infoPath)) {
    FileStatus error;
    auto read = plist::readFile(infoPath, &error);
    if (read && read->is_object())
      info = std::move(*read);
    else
      APP_LOG(kLog, "unreadable Info.plist in " + fs::path(folder).filename().string());
  }
  return std::shared_ptr<Bundle>(new Bundle(std::move(folder), std::move(info)));
}

std::optional<Json> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  auto it = info_.find(key);
  if (it == info_.end()) return std::nullopt;
  return *it;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  auto v = objectForInfoDictionaryKey("CFBundleIdentifier");
  if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();
  return std::nullopt;
}

std::optional<std::string> Bundle::folderFor(const std::string& subdirectory) const {
  if (!staysInside(subdirectory)) return std::nullopt;
  return subdirectory.empty() ? path_ : path_ + "/" + subdirectory;
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                   const std::string& subdirectory) const {
  std::string ext = withoutDot(type);
  if (name.empty()) {
    if (ext.empty()) return std::nullopt;
    auto all = pathsForResourcesOfType(ext, subdirectory);
    if (all.empty()) return std::nullopt;
    return all.front();
  }
  auto folder = folderFor(subdirectory);
  if (!folder) return std::nullopt;
  std::string fileName = ext.empty() ? name : name + "." + ext;
  if (!staysInside(fileName) || ext.find('/') != std::string::npos) return std::nullopt;
  std::string path = *folder + "/" + fileName;
  if (!FileManager::fileExistsAtPath(path)) return std::nullopt;
  return path;
}

std::vector<std::string> Bundle::pathsForResourcesOfType(const std::string& type,
                                                         const std::string& subdirectory) const {
  std::vector<std::string> out;
  std::string ext = withoutDot(type);
  auto folder = folderFor(subdirectory);
  if (!folder || ext.find('/') != std::string::npos) return out;
  auto names = FileManager::contentsOfDirectoryAtPath(*folder);
  if (!names) return out;
  for (const auto& n : *names)
    if (hasType(n, ext)) out.push_back(*folder + "/" + n);
  return out;
}

std::shared_ptr<Bundle> Bundle::bundleNamed(const std::string& name) const {
  auto path = pathForResource(name, "bundle");
  return path ? bundleWithPath(*path) : nullptr;
}

}  // namespace platform

/*
 * Keeps the key and value pairs of one origin in memory and mirrors them to a JSON file. local()
 * hands out one shared area per origin string, and its constructor loads the file that fileFor()
 * names. Each change rewrites the whole file, and a running byte total enforces the quota without
 * adding up all items again. An area with an empty path lives in memory only.
 */
#include "platform/web/storage/StorageArea.h"

#include <map>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Types.h"
#include "platform/foundation/Value.h"

namespace platform::web {
namespace {

constexpr const char* kLog = "web";

std::map<std::string, std::shared_ptr<StorageArea>>& localAreas() {
  static auto* areas = [] {
    // The map is never deleted, so it outlives static destruction; the registered cleanup only
    // empties it. Areas still held elsewhere live on.
    auto* a = new std::map<std::string, std::shared_ptr<StorageArea>>();
    ProcessServices::add([a] { a->clear(); });
    return a;
  }();
  return *areas;
}

// A file name that stands for the origin and nothing else: letters, digits,
// "." and "-" as they are, every other byte as "%XX", the parts joined by "_".
std::string fileNamePart(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be invalid for isalnum and would give a wrong
  // index into hex. For example ':' (0x3A) becomes "%3A", and "_" becomes "%5F", so it cannot be
  // mistaken for the joint between parts.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '.' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

StorageArea::StorageArea(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) load();
}

// Two bytes per UTF-16 unit, for key and value alike: "ab" with "xyz" costs 2 * (2 + 3) = 10.
std::size_t StorageArea::cost(const std::string& key, const std::string& value) {
  return 2 * (text::utf16Length(key) + text::utf16Length(value));
}

std::optional<std::string> StorageArea::key(std::size_t index) const {
  if (index >= items_.size()) return std::nullopt;
  return items_[index].first;
}

std::optional<std::string> StorageArea::getItem(const std::string& key) const {
  for (const auto& [k, v] : items_)
    if (k == key) return v;
  return std::nullopt;
}

bool StorageArea::setItem(const std::string& key, const std::string& value) {
  for (auto& [k, v] : items_) {
    if (k != key) continue;
    // An unchanged value needs no rewrite of the file.
    if (v == value) return true;
    // The old cost is part of bytes_, so the subtraction cannot wrap. Replacing "xyz" by "x" under
    // "ab" takes the total from 10 to 10 - 10 + 6 = 6.
    std::size_t next = bytes_ - cost(k, v) + cost(key, value);
    // Over quota the old value, the total and the file all stay as they were.
    if (next > kQuotaBytes) return false;
    v = value;
    bytes_ = next;
    save();
    return true;
  }
  if (bytes_ + cost(key, value) > kQuotaBytes) return false;
  items_.emplace_back(key, value);
  bytes_ += cost(key, value);
  save();
  return true;
}

void StorageArea::removeItem(const std::string& key) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->first != key) continue;
    bytes_ -= cost(it->first, it->second);
    items_.erase(it);
    save();
    // Keys are unique, and erase() has invalidated the iterator, so the loop must end here.
    return;
  }
}

void StorageArea::clear() {
  if (items_.empty()) return;
  items_.clear();
  bytes_ = 0;
  save();
}

std::vector<std::string> StorageArea::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : items_) out.push_back(k);
  return out;
}

void StorageArea::load() {
  if (!FileManager::fileExistsAtPath(path_)) return;
  auto bytes = FileManager::contentsAtPath(path_);
  bool ok = false;
  if (bytes) {
    Json doc = value::parseJson(*bytes).value_or(Json());
    if (doc.is_object()) {
      ok = true;
      // One value that is not a string condemns the whole file; items read before it are dropped
      // below.
      for (auto it = doc.begin(); it != doc.end() && ok; ++it) {
        if (!it.value().is_string()) ok = false;
        else items_.emplace_back(it.key(), it.value().get<std::string>());
      }
    }
  }
  // The total is rebuilt from the items, as the file does not store it.
  for (const auto& [k, v] : items_) bytes_ += cost(k, v);
  if (ok && bytes_ <= kQuotaBytes) return;
  // Damaged: set aside where it can be looked at, and start empty.
  items_.clear();
  bytes_ = 0;
  FileManager::setAsideDamagedFile(path_);
  APP_LOG_WARNING(kLog, "a damaged local storage file was set aside");
}

void StorageArea::save() const {
  if (path_.empty()) return;
  Json doc = Json::object();
  for (const auto& [k, v] : items_) doc[k] = v;
  std::string folder = path_.substr(0, path_.rfind('/'));
  FileManager::createDirectoryAtPath(folder);
  // The replace handler writes a substitute character for invalid UTF-8, where dump() would
  // otherwise throw. Mode 0600 limits the file to its owner.
  auto status = FileManager::writeAtomically(path_, doc.dump(-1, ' ', false, Json::error_handler_t::replace), 0600);
  if (!status.ok) APP_LOG_WARNING(kLog, "local storage could not be written");
}

std::string StorageArea::fileFor(const std::string& origin) {
  // Origins without a usable address get no path, and so an area that is never written to disk.
  if (origin.empty() || origin == "null") return "";
  auto sep = origin.find("://");
  if (sep == std::string::npos) return "";
  std::string scheme = origin.substr(0, sep), hostPort = origin.substr(sep + 3), host = hostPort, port;
  auto colon = hostPort.rfind(':');
  if (colon != std::string::npos && hostPort.find(']', colon) == std::string::npos) {
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
  }
  if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "0";
  return sandbox::library() + "/WebKit/LocalStorage/" + fileNamePart(scheme) + "_" + fileNamePart(host) + "_" +
         fileNamePart(port) + ".localstorage";
}

std::shared_ptr<StorageArea> StorageArea::local(const std::string& origin) {
  auto& areas = localAreas();
  auto it = areas.find(origin);
  if (it != areas.end()) return it->second;
  auto area = std::make_shared<StorageArea>(fileFor(origin));
  areas[origin] = area;
  return area;
}

}  // namespace platform::web

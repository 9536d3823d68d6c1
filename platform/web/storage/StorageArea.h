#pragma once
// The items of a page's localStorage or sessionStorage for one origin, with
// the Storage rules pages see: texts for keys and values, insertion order, a
// quota of 5 MiB per origin (keys and values counted as UTF-16, two bytes a
// unit) that a change may not pass.
//
// localStorage areas are shared by every web view of the process and kept
// in the sandbox's Library folder, one file per origin (scheme, host, port),
// each change written atomically. A file that cannot be read as an area is
// set aside (renamed with ".damaged") and the origin starts empty. Pages of
// an origin that is not a network or file origin ("null") get an area that
// is not kept. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

class StorageArea {
 public:
  static constexpr std::size_t kQuotaBytes = 5 * 1024 * 1024;

  // An area kept in `path` (empty: kept nowhere).
  explicit StorageArea(std::string path = {});

  std::size_t length() const { return items_.size(); }
  std::optional<std::string> key(std::size_t index) const;
  std::optional<std::string> getItem(const std::string& key) const;
  // False (and nothing changed) when the change would pass the quota.
  bool setItem(const std::string& key, const std::string& value);
  void removeItem(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;

  // The localStorage area of an origin ("https://a.test:8443", "file://", "null").
  static std::shared_ptr<StorageArea> local(const std::string& origin);
  // The file an origin's area is kept in (empty for "null").
  static std::string fileFor(const std::string& origin);

 private:
  void load();
  void save() const;
  static std::size_t cost(const std::string& key, const std::string& value);

  std::string path_;
  std::vector<std::pair<std::string, std::string>> items_;
  std::size_t bytes_ = 0;
};

}  // namespace platform::web

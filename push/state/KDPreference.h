#pragma once
// The push client's private state file: ".kDrop_localData" in Library/Caches,
// one binary property-list dictionary (registered flag, and keyed archives of the
// read ids, custom views and tags; see KDGlobalCache).
//
// Every read loads the whole file; every change loads it, changes the one key
// and writes the whole dictionary back by an atomic replace, so a reader sees
// the old or the new file, never a part. A missing file reads as every key
// missing. A damaged file reads the same and is logged; the next change then
// starts a fresh dictionary. A failed write is logged and leaves the old file
// whole.
//
// Threads: the main queue and the push client's other threads. Each read and
// each read-modify-write runs under stateLock(), the one lock over all of the
// push client's state (two writers rewriting the whole file would otherwise
// lose each other's changes). The lock is recursive, so a caller may hold it
// across several steps.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/ArchiveValue.h"

class KDPreference {
 public:
  static constexpr const char* kFileName = ".kDrop_localData";

  static std::shared_ptr<KDPreference> sharedInstance();
  static std::recursive_mutex& stateLock();

  // The file's path, fixed when the instance is made (the Caches folder of the sandbox).
  const std::string& fileUrl() const { return fileUrl_; }
  const std::string& preferenceFileUrl() const { return fileUrl_; }

  // The whole dictionary; empty when the file is missing or unreadable.
  std::optional<platform::ArchiveValue> preferences() const;
  std::optional<platform::ArchiveValue> objectForKey(const std::string& key) const;
  // A null value removes the key. False when the file could not be written.
  bool setObject(const platform::ArchiveValue& value, const std::string& key);
  bool removeObjectForKey(const std::string& key);

  explicit KDPreference(std::string fileUrl) : fileUrl_(std::move(fileUrl)) {}

 private:
  bool write(const platform::ArchiveValue& dictionary);

  std::string fileUrl_;
};

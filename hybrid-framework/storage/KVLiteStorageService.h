#pragma once
// Two small key-value stores for the hosting application, kept in the
// user-defaults store: one global store (under "gLiteStorage") and one store
// per user (under the user's ID; the default user is "defaultUserLiteStorage").
//
// Each store is a dictionary held in memory and written back only on save.
// The dictionaries are handed out as shared pointers: callers read and change
// them directly, from one thread (the main thread). A pointer to the user's
// dictionary taken before switchToUserID stays valid but keeps the previous
// user's dictionary, which is no longer saved. Values must be property-list
// values (texts, numbers, booleans, arrays, dictionaries; no null).
//
// The one service is never destroyed (see ProcessInstance).
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Types.h"

class KVLiteStorageService {
 public:
  static constexpr const char* kGlobalKey = "gLiteStorage";
  static constexpr const char* kDefaultUserID = "defaultUserLiteStorage";

  // The one service, created on first use from what user defaults hold.
  static std::shared_ptr<KVLiteStorageService> GetInstance();

  // The in-memory dictionaries themselves.
  std::shared_ptr<platform::Json> getGlobalLiteStorage();
  std::shared_ptr<platform::Json> getUserLiteStorage();

  // Write the dictionary to user defaults and flush. False when it could not
  // be stored (a value a property list cannot hold); nothing is stored then.
  bool saveGlobalLiteStorage();
  bool saveUserLiteStorage();

  // Makes another user current: an empty ID means the default user. Switching
  // to the current user changes nothing; otherwise unsaved changes of the
  // current user are dropped and the new user's stored entries are loaded.
  void switchToUserID(const std::string& userID);
  void switchToDefaultUserID();
  std::string userID() const;

  // Remove a stored dictionary from user defaults (the in-memory dictionaries
  // stay as they are; a later save writes them back).
  void clearWithUserID(const std::string& userID);
  void clearDefaultUserLiteStorage();
  void cleaGlobalLiteStorage();

  KVLiteStorageService(const KVLiteStorageService&) = delete;
  KVLiteStorageService& operator=(const KVLiteStorageService&) = delete;

 private:
  KVLiteStorageService();
  static platform::Json loadStored(const std::string& key);
  static bool store(const platform::Json& dictionary, const std::string& key);
  static void removeStored(const std::string& key);

  mutable std::mutex mutex_;
  const std::shared_ptr<platform::Json> globalLiteStorage_;
  std::shared_ptr<platform::Json> userLiteStorage_;
  std::string userID_;
};

#pragma once
// The keychain: generic password items by service and account.
//
// Items are kept outside the application's data folders
// (platform::sandbox::keychainFolder()), so they outlive removal of those
// folders, in one owner-only (0600) file encrypted with AES-256-GCM. The key
// is random, made on first use and kept in its own owner-only file beside the
// items, unless a setting supplies it (setKey). A wrong key or a damaged file
// reads nothing and reports DecodeFailed; writes then leave the file alone, so
// no item is lost by accident.
//
// Safe to use from any thread. Every call reads the file, so a relaunch (or
// another instance of the process) sees the same items.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

class Keychain {
 public:
  enum class Status {
    Success,
    ItemNotFound,
    DecodeFailed,  // wrong key, or the items file is damaged
    BadParameter,  // empty service or account
    IoError,       // the files cannot be read or written
  };

  // Stores (or replaces) an item's secret.
  static Status set(const std::string& service, const std::string& account, const Data& secret);
  static Status setString(const std::string& service, const std::string& account, const std::string& secret);

  // An item's secret; empty when not found or not readable (see `status`).
  static std::optional<Data> get(const std::string& service, const std::string& account, Status* status = nullptr);
  static std::optional<std::string> getString(const std::string& service, const std::string& account,
                                              Status* status = nullptr);

  // Removes an item; ItemNotFound when there was none.
  static Status deleteItem(const std::string& service, const std::string& account);

  // Accounts holding an item of the service, sorted.
  static std::vector<std::string> accounts(const std::string& service, Status* status = nullptr);

  // Removes every item (and the key file when the key was made here): the way
  // out after the key was lost.
  static Status removeAllItems();

  // Supplies the 32-byte key instead of the key file; an empty Data goes back
  // to the key file. Returns false (changing nothing) for another size.
  static bool setKey(const Data& key);

  static std::string itemsFilePath();
  static std::string keyFilePath();

  static const char* statusText(Status status);
};

}  // namespace platform

#pragma once
// The SDK's typed access to the user-defaults store: one read and one write
// per value type, each write stored and synchronised before it returns, and a
// scrambled pair for texts that should not lie in the store as plain text.
//
// The agent's login values ("VelmoraKeySSOTicketKey", "VelmoraSessionSecretKey",
// "VelmoraVORBIdKey") are not kept in user defaults at all: the scramble (an
// XOR with one character) would leave them readable in all but name, so they
// are keychain items of the SDK's service, the key as account, holding the
// value itself. Their scrambled pair keeps its interface; writing them plainly
// with an empty text (logout) removes the item. At the store's first use in a
// process any of the three still in user defaults, from an older version, is
// unscrambled with the settings' scramble key, stored in the keychain and only
// then deleted (an empty one is just deleted); when the keychain cannot be
// written the old entry stays and is still read.
//
// A keychain that refuses a login value's write or removal (logged with the
// key and the keychain's status, never the value) makes the call answer
// false, and no older value is read as the current one afterwards: a refused
// write removes the older copies, and an item that cannot be removed is
// recorded as stale ("VmrKeychainStaleLoginKeys"): it reads as nothing, and
// each later use of a login value tries again to remove it.
//
// Every other key stays in user defaults. Safe from any thread. Log lines name
// the key only, never a value, its scrambled form or the scramble key.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/foundation/UserDefaults.h"

class VmrUserDefaultsConfig {
 public:
  // The keychain service of the login values.
  static constexpr const char* kKeychainService = "VelmoraSDK";

  // A text (a stored number gives its text); nothing when none is stored.
  static std::optional<std::string> getStrData(const std::string& key);
  // False only when the keychain refused a login value (see above).
  static bool setStrData(const std::string& value, const std::string& key);
  static std::optional<platform::Json> getArrData(const std::string& key);
  static void setArrData(const platform::Json& value, const std::string& key);
  static bool getBoolData(const std::string& key);  // NO when nothing usable is stored
  static void setBoolData(bool value, const std::string& key);
  static float getFloatData(const std::string& key);  // 0 when nothing usable is stored
  static void setFloatData(float value, const std::string& key);
  static std::int64_t getIntData(const std::string& key);  // 0 when nothing usable is stored
  static void setIntData(std::int64_t value, const std::string& key);
  static std::optional<platform::Json> getDictionaryData(const std::string& key);
  static void setDictionaryData(const platform::Json& value, const std::string& key);
  // Whatever is stored under the key (a date as written by setDateData).
  static std::optional<platform::UserDefaultsValue> getDateData(const std::string& key);
  static void setDateData(double secondsSince1970, const std::string& key);

  // Stores the value scrambled with the scramble key; nothing when the key,
  // the value or the scramble key is empty. A value whose scrambled form is
  // not a valid text (a surrogate pair the transform splits, or NUL) is not
  // stored and the key is logged. False when the value was not stored.
  static bool setStringValueForKey(const std::string& key, const std::string& value, const std::string& encryptKey);
  // The unscrambled value; nothing when the key or scramble key is empty or
  // no text, or an empty text, is stored. Another scramble key than the one
  // written with gives a garbled text.
  static std::optional<std::string> getDecryptedStringValueForKey(const std::string& key,
                                                                  const std::string& decryptKey);

  // The per-unit transform: unit u becomes (u XOR k) + 32, and back
  // (s - 32) XOR k, both modulo 65536; k is the key's first unit.
  static std::u16string scramble(const std::u16string& value, char16_t key);
  static std::u16string unscramble(const std::u16string& value, char16_t key);

  // Whether the key is one of the login values kept in the keychain.
  static bool isKeychainKey(const std::string& key);

 private:
  static void migrateOnce();
};

#pragma once
// For tests: the keychain refusing every read and write for a while (its
// items file unreadable, as while the device is locked), then coming back
// with the items it held.
#include <string>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"

namespace vmr::testing {

class VmrRefusingKeychain {
 public:
  VmrRefusingKeychain() {
    platform::Keychain::setString("other", "x", "y");  // the items file exists
    items_ = platform::FileManager::contentsAtPath(platform::Keychain::itemsFilePath()).value_or(platform::Data());
    platform::FileManager::writeAtomically(platform::Keychain::itemsFilePath(), std::string("locked"), 0600);
  }
  void comeBack() { platform::FileManager::writeAtomically(platform::Keychain::itemsFilePath(), items_, 0600); }

 private:
  platform::Data items_;
};

}  // namespace vmr::testing

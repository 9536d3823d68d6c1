/*
 * Turns certificate bytes into wrapped Base64 text and writes it, with the serial number, as a
 * property list in a folder that is created first.
 */
#include "standin/deployment/WexoConfigFile.h"

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"

namespace standin {

// The newline goes before each line but the first, so none trails: 136 Base64 characters become
// lines of 64, 64 and 8.
std::string certificateText(const platform::Data& der) {
  const std::string flat = KVCrypt::Encode_base64_NSDataToNSString(der);
  std::string text;
  for (std::size_t i = 0; i < flat.size(); i += 64) {
    if (i) text += "\n";
    text += flat.substr(i, 64);
  }
  return text;
}

bool writeWexoConfig(const std::string& bundleFolder, const platform::Json& items) {
  if (!platform::FileManager::createDirectoryAtPath(bundleFolder)) return false;
  return static_cast<bool>(platform::plist::writeFile(bundleFolder + "/WexoConfig.plist", items));
}

bool writeWexoConfig(const std::string& bundleFolder, const platform::Data& certificateDer, const std::string& serial) {
  return writeWexoConfig(bundleFolder, platform::Json{{"Cert", certificateText(certificateDer)}, {"Cert_Number", serial}});
}

}  // namespace standin

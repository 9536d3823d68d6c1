#pragma once
// The evidence package of a signing session: the session store (Config)
// turned into the form document (form header, one signature item per signed
// context with its picture, point text, device and location, the evidence
// hash records, the documents and evidence files, the seals), sealed in its
// envelope: the document's pretty-printed JSON encrypted with a fresh 3DES
// session key, the key wrapped with the RSA key of the certificate in the
// application's resource "WexoConfig" ("Cert", "Cert_Number"), and a CRC-32
// of the ciphertext.
//
// The facade makes one per upload datagram. Nothing here changes the store.
// Failures give nothing: a session that is not ready, a missing or unusable
// certificate or serial number, any cipher or random-source failure. No
// partial package is ever built. Main thread (the store is main-thread only).
//
// Logs carry no session key, point text, picture, document, envelope, name
// or identity number.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "signature/handwrite/public/Config.h"

class InterAction {
 public:
  static constexpr const char* kLogComponent = "signature";
  static constexpr std::size_t kSessionKeyLength = 24;

  static std::shared_ptr<InterAction> create() { return std::make_shared<InterAction>(); }

  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }

  // The deployment's placeholder e-mail address of "ExtInfo" (a setting).
  static void setExtInfoEmail(const std::string& email);
  static std::string extInfoEmail();

  // A session is complete when it has a form header ("WONo") and at least
  // one signed context, and every context below 30 or from 200 to 299 has
  // its point text.
  bool IsReady() const;

  // ---- the form document and its parts
  std::optional<platform::Json> getFormInfo() const;
  std::optional<platform::Json> getUSignArray(const std::string& contextKey) const;
  // Nothing without an info record of the context.
  std::optional<platform::Json> getSignRule(const std::string& contextKey) const;
  std::optional<platform::Json> getPoints(const std::string& contextKey) const;
  std::optional<platform::Json> getCertOID(const std::string& contextKey) const;
  std::optional<platform::Json> getBioFeature(const std::string& contextKey) const;
  std::optional<platform::Json> getScript(const std::string& contextKey) const;
  std::optional<platform::Json> getGeolocaSigner(const std::string& contextKey) const;
  platform::Json getPhotoArray(const std::string& contextKey) const;
  // Nothing when the context has no recordings.
  std::optional<platform::Json> getSoundArray(const std::string& contextKey) const;
  // Built anew for every script: it carries a freshly wrapped random text.
  std::optional<platform::Json> getDevice() const;
  platform::Json getClientOS() const;
  platform::Json getDataArray() const;
  std::optional<platform::Json> getCacherArray() const;
  platform::Json getExtInfo() const;
  // Base64 of the 20 SHA-1 bytes.
  static std::string getSha1StringFromNSData(const platform::Data& data);

  // ---- the envelope
  // {"Digest", "Version", "EncKey", "EncCertSN", "TermSrc", "EncData"}.
  std::optional<platform::Json> getPackage() const;
  static std::optional<std::string> genRandomString(std::size_t length);
  // zlib's CRC-32 as upper-case hexadecimal without leading zeros.
  static std::string inputCRC32(const platform::Data& bytes);

 private:
  // "Cert" decoded and "Cert_Number" of the resource; nothing when either is missing.
  struct Certificate {
    platform::Data der;
    std::string serial;
  };
  std::optional<Certificate> certificate() const;
  platform::Json signerData(const std::string& contextKey) const;

  std::shared_ptr<Config> myConfig_;
};

#pragma once
// The receiver of signature packages, on a LocalServer: it hands out the
// certificate whose key wraps each package's session key, and opens and
// checks packages as the maker's server would.
//
//   GET  /signature/certificate  {"Cert": Base64 DER, "Cert_Number": serial}
//   POST /signature/package      body: a result string (the envelope, or its
//                                "ESIGN_VERSION_1.0|keyword|serial|envelope"
//                                form with Base64 fields)
//        200 {"result": "ok", "WONo", "signatures", "photos", "recordings", "entries"}
//        422 {"result": "error", "reason"}
//
// Opening: the CRC-32 of "EncData", the serial number, "EncKey" unwrapped
// with the private key to 24 characters of [A-Za-z0-9], "EncData" decrypted
// (3DES-ECB) to the JSON form document. Checking the document: "WOHash",
// each signature's PNG picture, point text inflating to "Count" lines and
// "CertInfo" (serial and a wrapped 24-character text), and the evidence
// entries carrying "PointHash" against their files and their owner's hash
// records. Tests call the same check as a function. Thread-safe.
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

struct SignatureVerdict {
  bool ok = false;
  std::string reason;  // why not, when not ok
  std::string workOrder;
  int signatures = 0;
  int photos = 0;      // hash records of photos over all signatures
  int recordings = 0;  // hash records of recordings
  int entries = 0;     // documents and evidence files
  Json document;       // the opened form document (null when it could not be opened)

  // The reply body.
  Json reply() const;
};

class SignatureServer {
 public:
  static constexpr const char* kCertificatePath = "/signature/certificate";
  static constexpr const char* kPackagePath = "/signature/package";

  // Registers the routes with a key pair made now (2048 bits).
  explicit SignatureServer(LocalServer& server);
  SignatureServer(LocalServer& server, RsaIdentity identity);

  const RsaIdentity& identity() const { return identity_; }
  // {"Cert", "Cert_Number"} of the identity.
  Json certificateItems() const;
  // The verdicts of the packages received, in order.
  std::vector<SignatureVerdict> received() const;

  static SignatureVerdict check(const std::string& result, const RsaIdentity& identity);

 private:
  void install(LocalServer& server);
  RsaIdentity identity_;
  mutable std::mutex mutex_;
  std::vector<SignatureVerdict> received_;
};

}  // namespace standin

#pragma once
// Writes the application's resource "WexoConfig" (a property list in a
// bundle folder) with the certificate that wraps signature packages: "Cert"
// as Base64 of its DER bytes broken into lines of 64 characters, as
// deployers paste it, and "Cert_Number" its serial number. For tests and for
// the demo, which deploys the receiver stand-in's certificate.
#include <string>

#include "platform/foundation/Types.h"

namespace standin {

// The "Cert" text for DER bytes.
std::string certificateText(const platform::Data& der);
// Writes "<folder>/WexoConfig.plist"; false when it cannot be written.
bool writeWexoConfig(const std::string& bundleFolder, const platform::Data& certificateDer, const std::string& serial);
// Any items (a test's broken resource).
bool writeWexoConfig(const std::string& bundleFolder, const platform::Json& items);

}  // namespace standin

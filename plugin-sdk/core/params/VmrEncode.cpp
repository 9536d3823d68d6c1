#include "plugin-sdk/core/params/VmrEncode.h"

#include "platform/foundation/UrlEncoding.h"

std::string VmrEncode::encodeURL(const std::string& text) {
  static const platform::url::CharacterSet allowed = platform::url::CharacterSet::alphanumerics().adding("-._");
  return platform::url::percentEncode(text, allowed);
}

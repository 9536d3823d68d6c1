#pragma once
// Percent-encoding of texts for the SDK's URLs and login contexts.
#include <string>

class VmrEncode {
 public:
  // The text's UTF-8 bytes with everything but ASCII letters, digits, "-",
  // "." and "_" written as "%XX" (so ":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`" are
  // escaped too). Bytes that are not valid UTF-8 are escaped one by one, so
  // nothing of the input passes unescaped.
  static std::string encodeURL(const std::string& text);
};

/*
 * Builds the error value of a failed load and holds the fixed English text for the error codes.
 * make turns to standardDescription when its caller has no wording of its own, so a code alone is
 * enough for a readable error.
 */
#include "platform/net/NetError.h"

namespace platform::net {

NetError NetError::make(int code, std::string description, std::string failingUrl) {
  NetError error;
  error.code = code;
  // A given text is kept as it is; an empty one selects the code's own, so make(-1001, "", url)
  // carries "The request timed out.". The domain keeps the default from the struct.
  error.description = description.empty() ? standardDescription(code) : std::move(description);
  error.failingUrl = std::move(failingUrl);
  return error;
}

std::string NetError::standardDescription(int code) {
  switch (code) {
    case errc::kCancelled: return "cancelled";
    case errc::kBadURL: return "bad URL";
    case errc::kTimedOut: return "The request timed out.";
    case errc::kUnsupportedURL: return "unsupported URL";
    case errc::kCannotFindHost: return "A server with the specified hostname could not be found.";
    case errc::kCannotConnectToHost: return "Could not connect to the server.";
    case errc::kNetworkConnectionLost: return "The network connection was lost.";
    case errc::kHTTPTooManyRedirects: return "too many HTTP redirects";
    case errc::kResourceUnavailable: return "resource unavailable";
    case errc::kNotConnectedToInternet: return "The Internet connection appears to be offline.";
    case errc::kBadServerResponse: return "bad server response";
    case errc::kSecureConnectionRequired:
      return "The resource could not be loaded because a secure connection is required.";
    case errc::kCannotDecodeContentData: return "cannot decode content data";
    case errc::kDataLengthExceedsMaximum: return "resource exceeds maximum size";
    case errc::kFileDoesNotExist: return "The requested file does not exist.";
    case errc::kSecureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case errc::kServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case errc::kCannotCreateFile: return "cannot create file";
    case errc::kCannotWriteToFile: return "cannot write to file";
    // kUnknown and kRequestBodyInvalid are both -1 and land here, as does a code without a case
    // above. Giving each of the two its own case would not compile, because case labels must
    // differ.
    default: return "unknown error";
  }
}

}  // namespace platform::net

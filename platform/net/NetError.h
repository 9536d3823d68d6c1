#pragma once
// Errors of URL loading, with the platform's error codes. Every failed load
// carries one: its code, a readable description and the URL that failed.
#include <string>

namespace platform::net {

// The platform's URL loading error codes.
namespace errc {
inline constexpr int kUnknown = -1;
inline constexpr int kCancelled = -999;
inline constexpr int kBadURL = -1000;
inline constexpr int kTimedOut = -1001;
inline constexpr int kUnsupportedURL = -1002;
inline constexpr int kCannotFindHost = -1003;
inline constexpr int kCannotConnectToHost = -1004;
inline constexpr int kNetworkConnectionLost = -1005;
inline constexpr int kHTTPTooManyRedirects = -1007;
inline constexpr int kResourceUnavailable = -1008;
inline constexpr int kNotConnectedToInternet = -1009;
inline constexpr int kBadServerResponse = -1011;
// A redirect from https to plain http: the platform's code for a connection
// that must stay secure.
inline constexpr int kSecureConnectionRequired = -1022;
inline constexpr int kCannotDecodeContentData = -1016;
inline constexpr int kFileDoesNotExist = -1100;
inline constexpr int kDataLengthExceedsMaximum = -1103;
inline constexpr int kSecureConnectionFailed = -1200;
inline constexpr int kServerCertificateUntrusted = -1202;
inline constexpr int kCannotCreateFile = -3000;
inline constexpr int kCannotWriteToFile = -3003;
// A request body that cannot be written in its encoding (a form body that is
// not a dictionary, JSON text that is neither an object nor an array, texts
// that are not UTF-8, a file part whose file cannot be read).
inline constexpr int kRequestBodyInvalid = -1;
}  // namespace errc

struct NetError {
  int code = errc::kUnknown;
  std::string description;
  std::string failingUrl;
  std::string domain = "NSURLErrorDomain";

  static NetError make(int code, std::string description, std::string failingUrl);
  // The platform's standard description of a code ("The request timed out.").
  static std::string standardDescription(int code);
};

}  // namespace platform::net

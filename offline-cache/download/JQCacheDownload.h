#pragma once
// Fetches one address into memory for the offline web cache (its version
// file and manifest) and calls a block exactly once with the outcome.
//
// The request is a GET that never asks the URL cache, with a 10-second
// time-out, through a URL connection whose callbacks run on the main queue;
// so the block runs on the main thread. The HTTP status is not examined: an
// error page's body arrives like any other (failed NO). A transport failure,
// a server certificate the HTTP client's standard verification refuses
// included, gives failed YES and no data. The connection keeps the
// downloader alive until it ends.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/URLConnection.h"

class JQCacheDownload : public platform::net::URLConnectionDelegate {
 public:
  static constexpr double kTimeoutSeconds = 10;

  // `isFail` and the received bytes (empty on failure).
  using RequestResultBlock = std::function<void(bool isFail, const platform::Data& data)>;

  // Starts the download and returns at once.
  static void downloadWithURL(const std::string& url, RequestResultBlock complete);

  void didReceiveResponse(platform::net::URLConnection& connection,
                          const platform::net::HTTPURLResponse& response) override;
  void didReceiveData(platform::net::URLConnection& connection, const platform::Data& data) override;
  void didFinishLoading(platform::net::URLConnection& connection) override;
  void didFailWithError(platform::net::URLConnection& connection, const platform::net::NetError& error) override;

 private:
  explicit JQCacheDownload(RequestResultBlock block) : requestResultBlock_(std::move(block)) {}
  void finish(bool isFail);

  RequestResultBlock requestResultBlock_;  // taken by the one call
  platform::Data receivedData_;
};

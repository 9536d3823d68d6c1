#pragma once
// The connection-style interface: a request whose delegate hears of each
// redirect, the response, every chunk of data, and the end (finish or failure).
// Callbacks run on the main queue unless setDelegateQueue names another (a
// concurrent queue is made serial per connection, so callbacks keep their
// order). The connection holds its delegate, and is kept alive, until it ends.
// After cancel() the delegate hears nothing more.
#include <memory>
#include <optional>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::net {

class URLConnection;

class URLConnectionDelegate {
 public:
  virtual ~URLConnectionDelegate() = default;

  // Before following a redirect. nullopt (does not respond) follows `request`
  // as it is; an answer follows the request answered, and an answer whose URL
  // is empty (refuseRedirect()) stops: the redirect reply becomes the response.
  virtual std::optional<URLRequest> willSendRequest(URLConnection& connection, const URLRequest& request,
                                                    const HTTPURLResponse& redirectResponse) {
    (void)connection;
    (void)request;
    (void)redirectResponse;
    return std::nullopt;
  }
  virtual void didReceiveResponse(URLConnection& connection, const HTTPURLResponse& response) {
    (void)connection;
    (void)response;
  }
  virtual void didReceiveData(URLConnection& connection, const Data& data) {
    (void)connection;
    (void)data;
  }
  virtual void didFinishLoading(URLConnection& connection) { (void)connection; }
  virtual void didFailWithError(URLConnection& connection, const NetError& error) {
    (void)connection;
    (void)error;
  }

  static URLRequest refuseRedirect() { return URLRequest(); }
};

class URLConnection : public std::enable_shared_from_this<URLConnection> {
 public:
  // Starts at once.
  static std::shared_ptr<URLConnection> connectionWithRequest(const URLRequest& request,
                                                              std::shared_ptr<URLConnectionDelegate> delegate);
  static std::shared_ptr<URLConnection> initWithRequest(const URLRequest& request,
                                                        std::shared_ptr<URLConnectionDelegate> delegate,
                                                        bool startImmediately = true);

  // Before start().
  void setDelegateQueue(std::shared_ptr<DispatchQueue> queue);
  void start();
  void cancel();

  const URLRequest& originalRequest() const { return originalRequest_; }
  // The request being loaded now (after redirects).
  URLRequest currentRequest() const;

  // The whole reply in one completion, on `queue` (main when null).
  static void sendAsynchronousRequest(const URLRequest& request, std::shared_ptr<DispatchQueue> queue,
                                      DataCompletion completion);
  // Waits on the calling thread.
  static HTTPResult sendSynchronousRequest(const URLRequest& request);

 private:
  URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);

  URLRequest originalRequest_;
  std::shared_ptr<URLConnectionDelegate> delegate_;
  std::shared_ptr<DispatchQueue> queue_;
  std::shared_ptr<detail::Load> load_;
  bool started_ = false;
};

}  // namespace platform::net

/*
 * Turns one request into a stream of delegate calls by wrapping a detail::Load. start() binds the
 * delegate's methods into handlers, hands those and the delegate queue to the load, and begins it;
 * from then on cancel() and currentRequest() go through the load. A connection starts at most
 * once, so its queue has to be chosen before that. The two send functions make no connection and
 * pass the request to the shared HTTPClient.
 */
#include "platform/net/URLConnection.h"

#include "platform/net/Loader.h"

namespace platform::net {

URLConnection::URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
    : originalRequest_(std::move(request)), delegate_(std::move(delegate)), queue_(DispatchQueue::main()) {}

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request,
                                                                    std::shared_ptr<URLConnectionDelegate> delegate) {
  return initWithRequest(request, std::move(delegate), true);
}

std::shared_ptr<URLConnection> URLConnection::initWithRequest(const URLRequest& request,
                                                              std::shared_ptr<URLConnectionDelegate> delegate,
                                                              bool startImmediately) {
  // The constructor is private, so make_shared cannot reach it. The object must be owned by a
  // shared_ptr before start() runs, because start() calls shared_from_this().
  auto connection = std::shared_ptr<URLConnection>(new URLConnection(request, std::move(delegate)));
  if (startImmediately) connection->start();
  return connection;
}

void URLConnection::setDelegateQueue(std::shared_ptr<DispatchQueue> queue) {
  // Ignored once started, since the load has already been given its queue. Null puts the main
  // queue back.
  if (!started_) queue_ = queue ? std::move(queue) : DispatchQueue::main();
}

void URLConnection::start() {
  if (started_) return;
  started_ = true;
  // The handlers hold the connection and its delegate until the load ends.
  auto self = shared_from_this();
  auto delegate = delegate_;
  // From here the handlers own the delegate, so a caller that keeps an ended connection does not
  // keep the delegate through it.
  delegate_.reset();
  detail::LoadHandlers handlers;
  if (delegate) {
    handlers.redirect = [self, delegate](const URLRequest& next, const HTTPURLResponse& redirect) {
      return delegate->willSendRequest(*self, next, redirect);
    };
    handlers.response = [self, delegate](const HTTPURLResponse& response) {
      delegate->didReceiveResponse(*self, response);
    };
    handlers.data = [self, delegate](const Data& data) { delegate->didReceiveData(*self, data); };
    handlers.complete = [self, delegate](const HTTPResult& result) {
      // One of the two end calls is made, chosen by the error alone; the HTTP status is not looked
      // at here.
      if (result.error)
        delegate->didFailWithError(*self, *result.error);
      else
        delegate->didFinishLoading(*self);
    };
  }
  load_ = std::make_shared<detail::Load>(originalRequest_, detail::LoadKind::Stream, std::move(handlers), queue_,
                                         false);
  load_->begin();
}

void URLConnection::cancel() {
  // There is no load before start(); afterwards the member delegate is already empty and the load
  // holds the handlers.
  if (load_) load_->cancel();
  delegate_.reset();
}

URLRequest URLConnection::currentRequest() const { return load_ ? load_->currentRequest() : originalRequest_; }

void URLConnection::sendAsynchronousRequest(const URLRequest& request, std::shared_ptr<DispatchQueue> queue,
                                            DataCompletion completion) {
  HTTPClient::shared()->dataTask(request, std::move(completion), queue ? queue : DispatchQueue::main());
}

HTTPResult URLConnection::sendSynchronousRequest(const URLRequest& request) {
  return HTTPClient::shared()->sendSynchronousRequest(request);
}

}  // namespace platform::net

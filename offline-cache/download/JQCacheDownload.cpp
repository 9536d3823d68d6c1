/*
 * Collects the body of one request in memory and hands it to the caller's block when the
 * connection ends. Success and failure both go through finish, which gives the block away, so a
 * further call would find none.
 */
#include "offline-cache/download/JQCacheDownload.h"

#include "offline-cache/download/JQCacheLog.h"
#include "platform/foundation/Url.h"

using platform::net::URLRequest;
using platform::net::URLRequestCachePolicy;

void JQCacheDownload::downloadWithURL(const std::string& url, RequestResultBlock complete) {
  std::shared_ptr<JQCacheDownload> downloader(new JQCacheDownload(std::move(complete)));
  URLRequest request(url, kTimeoutSeconds, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
  platform::net::URLConnection::connectionWithRequest(request, downloader);
  JQCACHE_LOG("离线缓存 发送请求:" + platform::loggableUrl(url));
}

void JQCacheDownload::didReceiveResponse(platform::net::URLConnection&, const platform::net::HTTPURLResponse&) {
  // A response starts the body afresh, so bytes from before it are not mixed in.
  receivedData_.clear();
}

void JQCacheDownload::didReceiveData(platform::net::URLConnection&, const platform::Data& data) {
  receivedData_.insert(receivedData_.end(), data.begin(), data.end());
}

void JQCacheDownload::didFinishLoading(platform::net::URLConnection&) { finish(false); }

void JQCacheDownload::didFailWithError(platform::net::URLConnection&, const platform::net::NetError&) {
  receivedData_.clear();
  finish(true);
}

void JQCacheDownload::finish(bool isFail) {
  auto block = std::move(requestResultBlock_);
  // A moved-from std::function is left in an unspecified state, so it is cleared explicitly.
  requestResultBlock_ = nullptr;
  if (block) block(isFail, receivedData_);
}

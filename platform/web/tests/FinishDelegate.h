#pragma once
// A web view delegate for tests that counts the loads that finished and failed.
#include "platform/web/WebView.h"

namespace platform::web::testing {

class FinishDelegate : public WebViewDelegate {
 public:
  void webViewDidFinishLoad(WebView&) override { ++finished; }
  void didFailLoadWithError(WebView&, const net::NetError&) override { ++failed; }
  int ended() const { return finished + failed; }
  int finished = 0;
  int failed = 0;
};

}  // namespace platform::web::testing

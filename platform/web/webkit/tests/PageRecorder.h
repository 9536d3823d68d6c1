#pragma once
// A page client for the engine's tests: records every event in order as a
// short line ("ask http://...", "start", "finish", "fail -1004", "call
// Tessarin_NATIVE.call"), keeps the native calls, and refuses the URLs it is
// told to.
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/web/webkit/WebKitPage.h"
#include "standin/servers/LocalServer.h"

namespace platform::web::testing {

class PageRecorder : public WebKitPageClient {
 public:
  bool pageShouldStart(const WebRequest& request, WebViewNavigationType) override {
    events.push_back("ask " + request.url);
    asked.push_back(request);
    return refused.count(request.url) == 0;
  }
  void pageDidStart() override { events.push_back("start"); }
  void pageDidFinish() override {
    events.push_back("finish");
    ++ended;
  }
  void pageDidFail(const net::NetError& error) override {
    events.push_back("fail " + std::to_string(error.code));
    lastError = error;
    ++ended;
  }
  void pageCalledNative(const PageNativeCall& call) override {
    events.push_back("call " + call.object + "." + call.function);
    calls.push_back(call);
  }

  // Waits (real time, the engine's events) until `count` loads have ended.
  bool waitForEnd(int count = 1, double seconds = 20) {
    return RunLoop::main().runUntil([&] { return ended >= count; }, seconds);
  }
  bool waitForCalls(std::size_t count, double seconds = 20) {
    return RunLoop::main().runUntil([&] { return calls.size() >= count; }, seconds);
  }

  std::vector<std::string> events;
  std::vector<WebRequest> asked;
  std::vector<PageNativeCall> calls;
  std::set<std::string> refused;
  net::NetError lastError;
  int ended = 0;
};

// A reply of the local server that the engine shows as an HTML page.
inline standin::Reply htmlReply(const std::string& body) {
  standin::Reply reply = standin::Reply::text(body);
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

}  // namespace platform::web::testing

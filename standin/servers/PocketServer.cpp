/*
 * Registers the claim lookup and a few small HTML pages on a LocalServer and answers them from
 * memory. The constructor binds the routes once; the setters then change only the state that
 * lookup() reads, so a new answer takes effect at the next lookup without registering again. One
 * mutex guards that state, while the page handlers use nothing but their request and take no lock.
 */
#include "standin/servers/PocketServer.h"

#include "platform/foundation/Types.h"

namespace standin {
using namespace ::platform;

namespace {

// One pass over the input, so the ampersands it writes are not escaped a second time. Going byte
// by byte keeps UTF-8 text whole, because the four replaced characters are ASCII and do not occur
// inside a multi-byte sequence.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Both arguments go into the markup as they are, so request text must pass through escapeHtml()
// first.
Reply page(const std::string& title, const std::string& body) {
  Reply reply = Reply::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                            "</title><style>body{font-family:sans-serif;margin:16px;color:#333}"
                            "h1{font-size:20px;color:#f6390f}p{font-size:15px}</style></head><body><h1>" +
                            title + "</h1>" + body + "</body></html>");
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

}  // namespace

PocketServer::PocketServer(LocalServer& server) : server_(server) {
  // The handler captures this, so the object has to live as long as server_ may call it.
  server_.handle("GET", kLookupPath, [this](const RecordedRequest&) { return lookup(); });
  server_.handle("GET", kClaimPagePath, [](const RecordedRequest& request) {
    return page("理赔进度", "<p>理赔编号：" + escapeHtml(request.queryValue("token")) + "</p><p>来源：" +
                                 escapeHtml(request.queryValue("source")) + "</p>");
  });
  // The fixed pages are rendered once, here; the pages that show a query value are rendered per
  // request.
  server_.route("GET", "/pocket/claim/report.html", page("理赔报案", "<p>请选择出险人与出险类型。</p>"));
  server_.route("GET", "/pocket/insurance/index.html", page("口袋保险", "<p>热销产品与保障方案。</p>"));
  server_.route("GET", "/pocket/insurance/policies.html", page("口袋保单", "<p>您名下的保单一览。</p>"));
  server_.handle("GET", "/lanshe/index.html", [](const RecordedRequest& request) {
    return page("澜舍订阅", "<p>订阅用户：" + escapeHtml(request.queryValue("userId")) + "</p>");
  });
}

void PocketServer::setValue(const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  value_ = value;
}

void PocketServer::setAnswer(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

void PocketServer::setRedirectTarget(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  redirectTarget_ = url;
}

Reply PocketServer::lookup() const {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (answer_) {
    case Answer::Value: return Reply::json(Json{{"token", value_}}.dump());
    case Answer::ErrorStatus: return Reply::json(Json{{"token", value_}}.dump(), 500);
    case Answer::NoJson: return Reply::text("<html>maintenance</html>");
    // Well-formed JSON of the wrong shape: with the default value the body is ["CLM-2026-0001"].
    case Answer::NotAnObject: return Reply::json(Json::array({value_}).dump());
    case Answer::NumberValue: return Reply::json(Json{{"token", 42}}.dump());
    case Answer::RedirectElsewhere: return Reply::redirect(redirectTarget_);
  }
  // Reached only when answer_ holds no enumerator, as the switch covers them all.
  return Reply::statusOnly(500);
}

}  // namespace standin

/*
 * Answers the push routes of one device and one application from memory and reads the
 * LocalServer's request log back in terms of those routes. path() is the single source of the
 * addresses: the constructor registers them and requests() compares against them, so the two
 * cannot drift apart. Setters store status, delay and bodies under one mutex, and answer()
 * combines them when a request arrives.
 */
#include "standin/servers/PushServer.h"

#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/Value.h"

namespace standin {
using namespace ::platform;
namespace {
constexpr const char* kFetchPrefix = "/api/push/";

// Encodes everything outside the unreserved set, so an id with a slash still fills one path
// segment: "a/b" becomes "a%2Fb".
std::string segment(const std::string& text) {
  return url::percentEncode(text, url::CharacterSet::unreserved());
}

// An empty search text would match at every position and the loop would not end, hence the early
// return. The search goes on behind the inserted text, so a replacement that contains the search
// text is not replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

PushServer::PushServer(LocalServer& server, std::string deviceId, std::string appId)
    : server_(server), deviceId_(std::move(deviceId)), appId_(std::move(appId)), smsReply_(Json{{"code", "0"}}) {
  // Fetch is left out of this list because its path ends in a message id; it is registered by
  // prefix below. The route is captured by value, since the loop variable is gone when requests
  // arrive.
  for (Route route : {Route::Register, Route::Screen, Route::Read, Route::Daily, Route::Once, Route::Usage,
                      Route::Alias, Route::Tag, Route::AuthSms}) {
    server_.handle("POST", path(route), [this, route](const RecordedRequest& request) { return answer(route, request); });
  }
  server_.handlePrefix("GET", kFetchPrefix,
                       [this](const RecordedRequest& request) { return answer(Route::Fetch, request); });
}

std::string PushServer::path(Route route) const {
  const std::string u = segment(deviceId_);
  const std::string a = segment(appId_);
  switch (route) {
    case Route::Register: return "/api/q/i/" + u;
    case Route::Screen: return "/api/dv/" + u + "/screen/" + a;
    case Route::Read: return "/api/s/read/" + u;
    case Route::Daily: return "/api/statis/" + u;
    case Route::Once: return "/api/statis/" + u + "/" + a;
    case Route::Usage: return "/api/s/a/" + u + "/" + a;
    case Route::Alias: return "/api/dv/" + u + "/alias/" + a;
    case Route::Tag: return "/api/dv/" + u + "/tag";
    case Route::AuthSms: return "/api/dv/" + u + "/" + a + "/authsms";
    case Route::Fetch: return kFetchPrefix;
  }
  return "";
}

void PushServer::setStatus(Route route, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_[route].status = status;
}

void PushServer::setDelay(Route route, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_[route].delay = seconds;
}

void PushServer::setMessage(const std::string& id, const Json& message) {
  setMessageBody(id, value::toJsonString(message));
}

// A second body for the same id replaces the first. The content type is set after Reply::json() so
// that a body that is not JSON can be served under its own type.
void PushServer::setMessageBody(const std::string& id, std::string body, std::string contentType) {
  Reply reply = Reply::json(std::move(body));
  reply.contentType = std::move(contentType);
  std::lock_guard<std::mutex> lock(mutex_);
  messages_[id] = reply;
}

void PushServer::setSmsReply(const Json& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  smsReply_ = reply;
}

// Returns a copy, so the caller works on one consistent pair of status and delay without holding
// the lock. A route that was not configured gets the defaults, 200 and no delay.
PushServer::RouteSettings PushServer::settings(Route route) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = settings_.find(route);
  return it == settings_.end() ? RouteSettings{} : it->second;
}

// The settings are read before either branch locks the mutex, because settings() locks it too and
// std::mutex is not recursive. The delay is set last, since both branches replace the whole reply;
// it therefore applies to a 404 as well.
Reply PushServer::answer(Route route, const RecordedRequest& request) {
  RouteSettings s = settings(route);
  Reply reply = Reply::json("{\"code\":0}", s.status);
  if (route == Route::AuthSms) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply = Reply::json(value::toJsonString(smsReply_), s.status);
  } else if (route == Route::Fetch) {
    // Undoes the encoding of the id: "/api/push/m%201" looks up "m 1". If decoding fails the id is
    // empty and is looked up like any other.
    std::string id = url::percentDecode(request.path.substr(std::string(kFetchPrefix).size())).value_or("");
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = messages_.find(id);
    if (it == messages_.end()) {
      reply = Reply::statusOnly(404);
    } else {
      reply = it->second;
      // The configured status applies only to a stored message; an unknown id gets 404 whatever
      // setStatus() was given.
      reply.status = s.status;
    }
  }
  reply.delaySeconds = s.delay;
  return reply;
}

// Posted routes are compared by whole path, because the daily report's path is a prefix of the
// one-time report's and a prefix test would count both.
std::vector<RecordedRequest> PushServer::requests(Route route) const {
  std::vector<RecordedRequest> out;
  for (auto& request : server_.requests()) {
    bool match = route == Route::Fetch ? request.method == "GET" && request.path.rfind(kFetchPrefix, 0) == 0
                                       : request.method == "POST" && request.path == path(route);
    if (match) out.push_back(request);
  }
  return out;
}

std::vector<std::string> PushServer::seen() const {
  std::vector<std::string> out;
  for (auto& request : server_.requests()) {
    std::string p = request.path;
    // The device id goes first, then the app id with its leading slash, so that it is replaced
    // only where it begins a segment. With device D1 and app A1, /api/dv/D1/screen/A1 becomes
    // /api/dv/{U}/screen/{A}.
    replaceAll(p, segment(deviceId_), "{U}");
    replaceAll(p, "/" + segment(appId_), "/{A}");
    out.push_back(request.method + " " + p);
  }
  return out;
}

}  // namespace standin

#pragma once
// The push server's side of the local stand-in servers, registered on a
// LocalServer for one device (U, its identifier) and one application (A, its
// push app id):
//
//   POST /api/q/i/U             registration
//   POST /api/dv/U/screen/A     custom views
//   POST /api/s/read/U          read report
//   POST /api/statis/U          daily report
//   POST /api/statis/U/A        one-time report
//   POST /api/s/a/U/A           usage report
//   POST /api/dv/U/alias/A      alias
//   POST /api/dv/U/tag          tags
//   POST /api/dv/U/A/authsms    SMS code, answered with its reply ({"code", "err"})
//   GET  /api/push/<id>         a message: {"title", "content", "action": {"tp", "val"}, "ex"},
//                               a body of its own (a JSON fragment, no JSON), or 404
//
// Form bodies are recorded decoded, repeated keys in order (RecordedRequest::form).
// Each route's status and delay can change while the server runs; everything
// is answered from memory and safe to change from any thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class PushServer {
 public:
  enum class Route { Register, Screen, Read, Daily, Once, Usage, Alias, Tag, AuthSms, Fetch };

  PushServer(LocalServer& server, std::string deviceId, std::string appId);

  // The address the push client is given as "PushServiceURL".
  std::string baseUrl() const { return server_.baseUrl(); }
  // The route's path ("/api/push/" for Fetch).
  std::string path(Route route) const;

  void setStatus(Route route, int status);
  void setDelay(Route route, double seconds);
  // The message a fetch of the id gets (as JSON), or a body of its own.
  void setMessage(const std::string& id, const Json& message);
  void setMessageBody(const std::string& id, std::string body, std::string contentType = "application/json");
  void setSmsReply(const Json& reply);

  std::vector<RecordedRequest> requests(Route route) const;
  std::size_t count(Route route) const { return requests(route).size(); }
  // Every request received, in order, as "METHOD path" with the device id
  // written "{U}" and the app id "{A}".
  std::vector<std::string> seen() const;

 private:
  struct RouteSettings {
    int status = 200;
    double delay = 0;
  };
  Reply answer(Route route, const RecordedRequest& request);
  RouteSettings settings(Route route) const;

  LocalServer& server_;
  std::string deviceId_;
  std::string appId_;
  mutable std::mutex mutex_;
  std::map<Route, RouteSettings> settings_;
  std::map<std::string, Reply> messages_;
  Json smsReply_;
};

}  // namespace standin

#pragma once
// The local stand-in of the maker's servers: an HTTP (or HTTPS) server on
// 127.0.0.1 and a free port, started and stopped by a test or by the
// application. It answers routes with canned replies or handler functions,
// and records every request it receives.
//
//   auto server = LocalServer::start();
//   server->route("/api/ping", Reply::text("pong"));
//   server->handle("POST", "/api/echo", [](const RecordedRequest& r) { return Reply::text(r.body); });
//   ... load server->url("/api/ping") ...
//   EXPECT_EQ(server->requestCount(), 1u);
//
// Replies can wait before answering (delaySeconds, or a named gate that the
// test opens); waiting never holds up the server's other connections, and
// stop() ends every wait at once. Single byte ranges ("Range: bytes=a-b") of
// canned bodies and files are answered with 206 unless the reply refuses them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "standin/servers/TestCertificates.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct RecordedPart {
  std::string name;
  std::string fileName;  // empty for a plain field
  std::string contentType;
  std::string content;
};

struct RecordedRequest {
  int sequence = 0;  // 1 for the first request the server received
  std::string method;
  std::string path;   // without the query, as sent (escapes kept)
  std::string query;  // without "?", escapes kept
  Fields queryItems;  // decoded
  Fields headers;     // as received
  std::string body;                // empty for a multipart body (see parts)
  Fields form;                     // decoded fields of a form body
  std::vector<RecordedPart> parts; // parts of a multipart body, in order
  std::string remoteAddress;

  // Case-insensitive; empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  std::string queryValue(const std::string& name) const;
  std::string formValue(const std::string& name) const;
  const RecordedPart* part(const std::string& name) const;
};

struct Reply {
  int status = 200;
  Fields headers;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::string filePath;  // when set, the body is this file's contents (404 when missing)

  double delaySeconds = 0;  // wait before answering
  std::string gate;         // when set, wait until openGate(gate) (or stop)
  bool supportsRange = true;
  // Closes the connection after this many body bytes, having announced the whole length.
  std::optional<std::size_t> dropAfterBytes;
  // "gzip" or "deflate": the body goes out compressed with that Content-Encoding.
  std::string contentEncoding;

  static Reply text(std::string body, int status = 200);
  static Reply json(std::string jsonText, int status = 200);
  static Reply bytes(std::string body, std::string contentType = "application/octet-stream");
  static Reply file(std::string path, std::string contentType = "application/octet-stream");
  static Reply redirect(std::string location, int status = 302);
  static Reply statusOnly(int status);

  Reply& withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  Reply& withDelay(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
};

using Handler = std::function<Reply(const RecordedRequest& request)>;

class LocalServer {
 public:
  struct Options {
    std::optional<TlsIdentity> tls;  // HTTPS with this identity
    int threads = 32;                // connections served at the same time
    // Each received request posts a no-op to the main run loop, so a test
    // waiting with RunLoop::runUntil sees it at once.
    bool wakeMainRunLoop = true;
  };

  // Null when the server cannot start.
  static std::unique_ptr<LocalServer> start();
  static std::unique_ptr<LocalServer> start(Options options);
  static std::unique_ptr<LocalServer> startHttps(const TlsIdentity& identity);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Ends every wait, closes the listening socket and every open connection,
  // and joins the server's threads.
  void stop();
  bool isRunning() const;

  int port() const { return port_; }
  bool isHttps() const { return https_; }
  // "http://127.0.0.1:PORT" (or https://).
  std::string baseUrl() const;
  // The base URL followed by `pathAndQuery` ("/a?b=1").
  std::string url(const std::string& pathAndQuery) const;

  // Routes match the path exactly (the query is not part of it); an empty
  // method matches every method. A later route for the same method and path
  // replaces the earlier one. Requests no route answers get 404.
  void route(const std::string& path, Reply reply);
  void route(const std::string& method, const std::string& path, Reply reply);
  void handle(const std::string& path, Handler handler);
  void handle(const std::string& method, const std::string& path, Handler handler);
  // Every path starting with the prefix, after the exact routes.
  void handlePrefix(const std::string& method, const std::string& prefix, Handler handler);
  // Files of a folder under a URL prefix ("/files/" + relative path); no
  // listing; paths with ".." are refused.
  void serveDirectory(const std::string& prefix, const std::string& folder);
  void removeRoute(const std::string& method, const std::string& path);
  void clearRoutes();

  // Lets waiting replies with this gate go (and later ones pass at once).
  void openGate(const std::string& gate);
  void closeGate(const std::string& gate);
  // Requests waiting at the gate now.
  int waitingAt(const std::string& gate) const;

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;
  std::size_t requestCount() const;
  std::optional<RecordedRequest> lastRequest() const;
  void clearRequests();

 private:
  LocalServer() = default;
  bool listen(Options options);
  void serve(const httplib::Request& req, httplib::Response& res);
  RecordedRequest record(const httplib::Request& req);
  std::optional<Reply> answer(const RecordedRequest& recorded);
  // Ends the server's open connections (kept alive or mid-request).
  void shutDownConnections();
  // Waits for a delay or a gate; false when the server is stopping.
  bool wait(const Reply& reply);
  void send(const httplib::Request& req, httplib::Response& res, Reply reply);

  struct Route {
    std::string method;
    std::string path;
    bool prefix = false;
    Handler handler;
  };

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool https_ = false;
  bool wakeMainRunLoop_ = true;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool stopped_ = false;
  std::vector<Route> routes_;
  std::set<std::string> openGates_;
  std::map<std::string, int> waiting_;
  std::vector<RecordedRequest> requests_;
  int sequence_ = 0;
};

}  // namespace standin

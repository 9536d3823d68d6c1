#include "standin/servers/LocalServer.h"

#include <dirent.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"

namespace standin {
using namespace ::platform;
namespace {

constexpr int kListenBacklog = 1024;

std::string fieldValue(const Fields& fields, const std::string& name) {
  for (const auto& [n, v] : fields)
    if (text::equalsIgnoreCase(n, name)) return v;
  return "";
}

std::optional<std::string> readFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// zlib stream (deflate) or gzip wrapper around the bytes.
std::string compress(const std::string& bytes, bool gzip) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return bytes;
  std::string out;
  out.resize(deflateBound(&zs, bytes.size()) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" for a body of `total` bytes. Answers
// false when the header is not one range of that form; `satisfiable` tells
// whether the range lies within the body.
bool parseRange(const std::string& header, std::size_t total, std::size_t& first, std::size_t& last,
                bool& satisfiable) {
  std::string value = text::trim(header);
  if (!text::hasPrefixIgnoreCase(value, "bytes=")) return false;
  value = value.substr(6);
  if (value.find(',') != std::string::npos) return false;
  auto dash = value.find('-');
  if (dash == std::string::npos) return false;
  std::string a = text::trim(value.substr(0, dash));
  std::string b = text::trim(value.substr(dash + 1));
  auto digits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (a.empty()) {
    if (!digits(b)) return false;
    std::size_t suffix = std::stoull(b);
    satisfiable = suffix > 0 && total > 0;
    first = suffix >= total ? 0 : total - suffix;
    last = total == 0 ? 0 : total - 1;
    return true;
  }
  if (!digits(a) || (!b.empty() && !digits(b))) return false;
  first = std::stoull(a);
  last = b.empty() ? (total == 0 ? 0 : total - 1) : std::min<std::size_t>(std::stoull(b), total == 0 ? 0 : total - 1);
  satisfiable = first < total && (b.empty() || std::stoull(b) >= first);
  return true;
}

struct Pem {
  X509* cert = nullptr;
  EVP_PKEY* key = nullptr;
  ~Pem() {
    if (cert) X509_free(cert);
    if (key) EVP_PKEY_free(key);
  }
};

bool loadIdentity(const TlsIdentity& identity, Pem& out) {
  BIO* certBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
  out.cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  BIO_free(certBio);
  BIO* keyBio = BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
  out.key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  BIO_free(keyBio);
  return out.cert && out.key;
}

}  // namespace

// ---- RecordedRequest ----

std::string RecordedRequest::header(const std::string& name) const { return fieldValue(headers, name); }

bool RecordedRequest::hasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& f) { return text::equalsIgnoreCase(f.first, name); });
}

std::string RecordedRequest::queryValue(const std::string& name) const {
  for (const auto& [n, v] : queryItems)
    if (n == name) return v;
  return "";
}

std::string RecordedRequest::formValue(const std::string& name) const {
  for (const auto& [n, v] : form)
    if (n == name) return v;
  return "";
}

const RecordedPart* RecordedRequest::part(const std::string& name) const {
  for (const auto& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

// ---- Reply ----

Reply Reply::text(std::string body, int status) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Reply Reply::json(std::string jsonText, int status) {
  Reply r;
  r.status = status;
  r.contentType = "application/json; charset=utf-8";
  r.body = std::move(jsonText);
  return r;
}

Reply Reply::bytes(std::string body, std::string contentType) {
  Reply r;
  r.contentType = std::move(contentType);
  r.body = std::move(body);
  return r;
}

Reply Reply::file(std::string path, std::string contentType) {
  Reply r;
  r.contentType = std::move(contentType);
  r.filePath = std::move(path);
  return r;
}

Reply Reply::redirect(std::string location, int status) {
  Reply r;
  r.status = status;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

Reply Reply::statusOnly(int status) {
  Reply r;
  r.status = status;
  return r;
}

// ---- LocalServer ----

std::unique_ptr<LocalServer> LocalServer::start() { return start(Options{}); }

std::unique_ptr<LocalServer> LocalServer::start(Options options) {
  std::unique_ptr<LocalServer> server(new LocalServer());
  if (!server->listen(std::move(options))) return nullptr;
  return server;
}

std::unique_ptr<LocalServer> LocalServer::startHttps(const TlsIdentity& identity) {
  Options options;
  options.tls = identity;
  return start(std::move(options));
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::listen(Options options) {
  wakeMainRunLoop_ = options.wakeMainRunLoop;
  if (options.tls) {
    Pem pem;
    if (!loadIdentity(*options.tls, pem)) return false;
    server_ = std::make_unique<httplib::SSLServer>(pem.cert, pem.key);
    https_ = true;
    if (!static_cast<httplib::SSLServer*>(server_.get())->is_valid()) return false;
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  int threads = std::max(2, options.threads);
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A plain connection waits at most about 10 ms for its next request (the
  // library's shortest keep-alive time-out), so idle kept-alive connections
  // never hold the server's threads. The library applies that wait to the
  // first request of a connection too: on a busy machine a client that had
  // connected but not yet sent was closed with no answer. So the listening
  // socket hands over a connection only once its first bytes have arrived
  // (TCP_DEFER_ACCEPT). Over TLS those bytes are the handshake, and the wait
  // for the request comes after it: TLS connections wait a second instead.
  // stop() ends open connections itself, so it waits for neither.
  server_->set_keep_alive_timeout(options.tls ? 1 : 0);
  server_->set_keep_alive_max_count(100);
  server_->set_payload_max_length(256u << 20);
  // Replies go out at once (no Nagle delay between headers and body); accepted
  // sockets inherit the option from the listening one.
  auto listening = std::make_shared<std::atomic<int>>(-1);
  server_->set_socket_options([listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const void*>(&yes), sizeof yes);
    int deferSeconds = 30;
    setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, reinterpret_cast<const void*>(&deferSeconds), sizeof deferSeconds);
    *listening = static_cast<int>(sock);
  });

  auto plain = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
  auto reading = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    auto& mutableReq = const_cast<httplib::Request&>(req);
    if (req.is_multipart_form_data()) {
      mutableReq.files.clear();
      std::vector<httplib::MultipartFormData> parts;
      reader(
          [&](const httplib::MultipartFormData& file) {
            parts.push_back(file);
            return true;
          },
          [&](const char* data, std::size_t length) {
            if (!parts.empty()) parts.back().content.append(data, length);
            return true;
          });
      // Kept in arrival order (the request's own map sorts them by name).
      for (auto& p : parts) mutableReq.files.emplace(std::to_string(mutableReq.files.size()), p);
    } else {
      std::string body;
      reader([&](const char* data, std::size_t length) {
        body.append(data, length);
        return true;
      });
      mutableReq.body = std::move(body);
    }
    serve(req, res);
  };
  server_->Get(".*", plain);
  server_->Options(".*", plain);
  server_->Post(".*", reading);
  server_->Put(".*", reading);
  server_->Patch(".*", reading);
  server_->Delete(".*", reading);
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("handler failed", "text/plain");
  });

  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  // The library listens with a backlog of 5: a burst of connections beyond it
  // loses its SYNs and the clients wait a second to try again. Listening again
  // on the same socket only raises the backlog.
  if (*listening >= 0) ::listen(*listening, kListenBacklog);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    server_->listen_after_bind();
    *ended = true;
  });
  // stop() only reaches a server whose accept loop runs: wait for it to start.
  while (!server_->is_running() && !*ended) std::this_thread::yield();
  return !*ended;
}

void LocalServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
  }
  changed_.notify_all();
  if (server_) server_->stop();
  shutDownConnections();
  if (thread_.joinable()) thread_.join();
}

// The library keeps no list of its connections: they are found among the
// process's sockets as the connected ones whose local port is the server's
// (a client socket of this process has the server's port as its peer, not
// its own). Shutting one down ends the read its thread waits in.
void LocalServer::shutDownConnections() {
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder) return;
  const int own = ::dirfd(folder);
  while (dirent* entry = ::readdir(folder)) {
    const int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == own) continue;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != port_)
      continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;  // the listening socket
    ::shutdown(fd, SHUT_RDWR);
  }
  ::closedir(folder);
}

bool LocalServer::isRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !stopped_;
}

std::string LocalServer::baseUrl() const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string LocalServer::url(const std::string& pathAndQuery) const {
  if (pathAndQuery.empty() || pathAndQuery[0] != '/') return baseUrl() + "/" + pathAndQuery;
  return baseUrl() + pathAndQuery;
}

void LocalServer::route(const std::string& path, Reply reply) { route("", path, std::move(reply)); }

void LocalServer::route(const std::string& method, const std::string& path, Reply reply) {
  handle(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LocalServer::handle(const std::string& path, Handler handler) { handle("", path, std::move(handler)); }

void LocalServer::handle(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string m = text::toUpperAscii(method);
  routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                               [&](const Route& r) { return !r.prefix && r.method == m && r.path == path; }),
                routes_.end());
  routes_.push_back(Route{m, path, false, std::move(handler)});
}

void LocalServer::handlePrefix(const std::string& method, const std::string& prefix, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string m = text::toUpperAscii(method);
  routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                               [&](const Route& r) { return r.prefix && r.method == m && r.path == prefix; }),
                routes_.end());
  routes_.push_back(Route{m, prefix, true, std::move(handler)});
}

void LocalServer::serveDirectory(const std::string& prefix, const std::string& folder) {
  handlePrefix("GET", prefix, [prefix, folder](const RecordedRequest& request) {
    auto relative = url::percentDecode(request.path.substr(prefix.size()));
    if (!relative || relative->find("..") != std::string::npos) return Reply::statusOnly(404);
    std::string path = folder + "/" + *relative;
    std::string type = "application/octet-stream";
    if (text::hasSuffixIgnoreCase(path, ".html") || text::hasSuffixIgnoreCase(path, ".htm"))
      type = "text/html; charset=utf-8";
    else if (text::hasSuffixIgnoreCase(path, ".js"))
      type = "application/javascript";
    else if (text::hasSuffixIgnoreCase(path, ".css"))
      type = "text/css";
    else if (text::hasSuffixIgnoreCase(path, ".json"))
      type = "application/json";
    else if (text::hasSuffixIgnoreCase(path, ".png"))
      type = "image/png";
    return Reply::file(path, type);
  });
}

void LocalServer::removeRoute(const std::string& method, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string m = text::toUpperAscii(method);
  routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                               [&](const Route& r) { return r.method == m && r.path == path; }),
                routes_.end());
}

void LocalServer::clearRoutes() {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_.clear();
}

void LocalServer::openGate(const std::string& gate) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    openGates_.insert(gate);
  }
  changed_.notify_all();
}

void LocalServer::closeGate(const std::string& gate) {
  std::lock_guard<std::mutex> lock(mutex_);
  openGates_.erase(gate);
}

int LocalServer::waitingAt(const std::string& gate) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = waiting_.find(gate);
  return it == waiting_.end() ? 0 : it->second;
}

std::vector<RecordedRequest> LocalServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> LocalServer::requestsTo(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> result;
  for (const auto& r : requests_)
    if (r.path == path) result.push_back(r);
  return result;
}

std::size_t LocalServer::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

std::optional<RecordedRequest> LocalServer::lastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

void LocalServer::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

RecordedRequest LocalServer::record(const httplib::Request& req) {
  RecordedRequest r;
  r.method = req.method;
  std::string target = req.target.empty() ? req.path : req.target;
  auto question = target.find('?');
  r.path = target.substr(0, question);
  if (question != std::string::npos) r.query = target.substr(question + 1);
  for (const auto& item : url::parseQuery(r.query)) r.queryItems.emplace_back(item.name, item.value.value_or(""));
  for (const auto& [name, value] : req.headers) r.headers.emplace_back(name, value);
  r.body = req.body;
  r.remoteAddress = req.remote_addr;
  if (text::hasPrefixIgnoreCase(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded")) {
    if (auto pairs = url::formDecode(r.body)) r.form = *pairs;
  }
  std::vector<std::pair<int, RecordedPart>> ordered;
  for (const auto& [key, file] : req.files) {
    int index = std::atoi(key.c_str());
    ordered.emplace_back(index, RecordedPart{file.name, file.filename, file.content_type, file.content});
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [index, part] : ordered) r.parts.push_back(std::move(part));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    r.sequence = ++sequence_;
    requests_.push_back(r);
  }
  if (wakeMainRunLoop_) RunLoop::main().post([] {});
  return r;
}

std::optional<Reply> LocalServer::answer(const RecordedRequest& recorded) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string method = text::toUpperAscii(recorded.method);
    if (method == "HEAD") method = "GET";
    auto find = [&](bool prefix, bool anyMethod) -> const Route* {
      const Route* best = nullptr;
      for (const auto& r : routes_) {
        if (r.prefix != prefix) continue;
        if (anyMethod ? !r.method.empty() : r.method != method) continue;
        bool matches = prefix ? text::hasPrefix(recorded.path, r.path) : recorded.path == r.path;
        if (!matches) continue;
        if (!best || (prefix && r.path.size() > best->path.size())) best = &r;
      }
      return best;
    };
    const Route* route = find(false, false);
    if (!route) route = find(false, true);
    if (!route) route = find(true, false);
    if (!route) route = find(true, true);
    if (!route) return std::nullopt;
    handler = route->handler;
  }
  return handler(recorded);
}

bool LocalServer::wait(const Reply& reply) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (reply.delaySeconds > 0) {
    changed_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopping_; });
    if (stopping_) return false;
  }
  if (!reply.gate.empty()) {
    ++waiting_[reply.gate];
    if (wakeMainRunLoop_) RunLoop::main().post([] {});
    changed_.wait(lock, [&] { return stopping_ || openGates_.count(reply.gate) > 0; });
    --waiting_[reply.gate];
    if (stopping_) return false;
  }
  return !stopping_;
}

void LocalServer::serve(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest recorded = record(req);
  // The replies here decide about ranges and compression themselves.
  auto& mutableReq = const_cast<httplib::Request&>(req);
  mutableReq.ranges.clear();
  mutableReq.headers.erase("Accept-Encoding");  // the header map ignores case

  std::optional<Reply> reply;
  try {
    reply = answer(recorded);
  } catch (...) {
    reply = Reply::text("handler failed", 500);
  }
  if (!reply) reply = Reply::text("Not Found", 404);
  if (!wait(*reply)) {
    res.status = 503;
    res.set_header("Connection", "close");
    return;
  }
  send(req, res, std::move(*reply));
}

void LocalServer::send(const httplib::Request& req, httplib::Response& res, Reply reply) {
  std::string body = std::move(reply.body);
  if (!reply.filePath.empty()) {
    auto contents = readFile(reply.filePath);
    if (!contents) {
      res.status = 404;
      res.set_content("Not Found", "text/plain");
      return;
    }
    body = std::move(*contents);
  }
  if (reply.contentEncoding == "gzip" || reply.contentEncoding == "deflate") {
    body = compress(body, reply.contentEncoding == "gzip");
    res.set_header("Content-Encoding", reply.contentEncoding);
  }
  int status = reply.status;
  if (reply.supportsRange) res.set_header("Accept-Ranges", "bytes");
  std::string range = req.get_header_value("Range");
  if (reply.supportsRange && status == 200 && !range.empty()) {
    std::size_t first = 0, last = 0;
    bool satisfiable = false;
    if (parseRange(range, body.size(), first, last, satisfiable)) {
      std::string total = std::to_string(body.size());
      if (satisfiable) {
        status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + total);
        body = body.substr(first, last - first + 1);
      } else {
        status = 416;
        res.set_header("Content-Range", "bytes */" + total);
        body.clear();
      }
    }
  }
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.status = status;
  if (status == 204 || status == 304) return;

  if (reply.dropAfterBytes) {
    auto shared = std::make_shared<std::string>(std::move(body));
    std::size_t limit = std::min(*reply.dropAfterBytes, shared->size());
    res.set_content_provider(shared->size(), reply.contentType,
                             [shared, limit](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               if (offset >= limit) return false;  // the connection goes down here
                               std::size_t n = std::min(length, limit - offset);
                               sink.write(shared->data() + offset, n);
                               return true;
                             });
    return;
  }
  if (reply.contentType.empty())
    res.body = std::move(body);
  else
    res.set_content(std::move(body), reply.contentType);
}

}  // namespace standin

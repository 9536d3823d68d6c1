#pragma once
// The offline web cache's side of the local stand-in servers, registered on a
// LocalServer (HTTP, or HTTPS with a test identity): a web root under a URL
// path, whose address is the cache's domain, with its version file
// {"mfMD5", "support"} and manifest {"wwwroot"} made from the files' digests.
//
//   OfflineCacheServer web(*server);           // domain: <base>/www
//   web.publish({{"index.html", "<html>..."}, {"css/app.css", "body{}"}});
//   web.setFile("css/app.css", "body{color:red}");   // a new version
//   ... start the cache with web.domain() ...
//   EXPECT_EQ(web.requestsTo("css/app.css"), 1u);
//
// The digests are the cache's short form (MD5 bytes 0, 4, 8, 12 in upper-case
// hexadecimal). "support" is "0" unless set. A path can be made to fail with
// a 404 and an HTML body, or by dropping the connection mid-body. Everything
// is answered from memory and may change while the server runs.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class OfflineCacheServer {
 public:
  enum class Fault { None, NotFound, DropConnection };

  explicit OfflineCacheServer(LocalServer& server, const std::string& rootPath = "/www",
                              const std::string& webVersionFileName = "webVersion.json",
                              const std::string& manifestFileName = "manifest.json");

  // The web root's address: the server's base URL and the root path.
  std::string domain() const;
  // A file's address ("css/app.css").
  std::string url(const std::string& path) const;

  // Replaces every file (path -> bytes; paths without a leading "/").
  void publish(std::map<std::string, std::string> files);
  void setFile(const std::string& path, std::string bytes);
  void removeFile(const std::string& path);
  std::map<std::string, std::string> files() const;

  // The version file's "support" ("0" at first); nothing leaves it out.
  void setSupport(std::optional<std::string> support);
  // Sends these bytes instead of the version file or manifest made from the
  // files (nothing: made again).
  void setVersionBody(std::optional<std::string> body);
  void setManifestBody(std::optional<std::string> body);
  // How a request for a path (a file, or the version file or manifest name)
  // is answered.
  void setFault(const std::string& path, Fault fault);

  // What the server sends now.
  std::string versionBody() const;
  std::string manifestBody() const;
  // Writes the files, version file and manifest into a folder, as an app
  // bundle ships its copy of the root; false on a write failure.
  bool writeTo(const std::string& folder) const;

  // Requests to the root's paths, and how many went to one path.
  std::vector<RecordedRequest> requests() const;
  std::size_t requestsTo(const std::string& path) const;

  // The cache's digest form of some bytes ("abc" gives "903CD628").
  static std::string digest(std::string_view bytes);
  // The manifest of a set of files: each level's nodes in name order, a
  // folder as {"name", "folder", "children"}, a file as {"name", "lastModified"}.
  static Json manifestFor(const std::map<std::string, std::string>& files);

 private:
  struct State {
    mutable std::mutex mutex;
    std::map<std::string, std::string> files;
    std::optional<std::string> support = std::string("0");
    std::optional<std::string> versionBody;
    std::optional<std::string> manifestBody;
    std::map<std::string, Fault> faults;
  };
  static std::string manifestBodyLocked(const State& state);
  static std::string versionBodyLocked(const State& state);
  static Reply answer(const State& state, const std::string& path, const std::string& versionName,
                      const std::string& manifestName);

  LocalServer& server_;
  std::string rootPath_;
  std::string webVersionFileName_;
  std::string manifestFileName_;
  std::shared_ptr<State> state_;
};

}  // namespace standin

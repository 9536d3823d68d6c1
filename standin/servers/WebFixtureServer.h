#pragma once
// The page libraries the web view's tests load (jQuery 1.12 and 3.x, Zepto
// 1.2), served from the build tree where scripts/web-fixtures put them:
//
//   WebFixtureServer fixtures(*server);
//   page "<script src=\"" + fixtures.scriptUrl(WebLibrary::JQuery1) + "\"></script>"
//
//   GET /lib/<name>-<version>/<path>   any file of a fetched package
//                                      ("/lib/jquery-1.12.4/dist/jquery.js", Zepto's src/fx.js)
//
// The libraries are not committed: tests that need them ask available()
// first and skip with skipReason() when the fixtures were not fetched.
#include <string>

#include "standin/servers/LocalServer.h"

namespace standin {

enum class WebLibrary { JQuery1, JQuery3, Zepto };

class WebFixtureServer {
 public:
  static constexpr const char* kPrefix = "/lib/";

  // Registers the route; `folder` holds the packages (default: the build tree's).
  explicit WebFixtureServer(LocalServer& server, std::string folder = defaultFolder());

  // "<build>/web-fixtures".
  static std::string defaultFolder();
  // The package folder's name ("jquery-1.12.4") and its script ("dist/jquery.js").
  static std::string packageName(WebLibrary library);
  // The package name as an identifier ("jquery_1_12_4"), for test names.
  static std::string identifier(WebLibrary library);
  static std::string scriptFile(WebLibrary library);
  // The script on disk; whether every library was fetched.
  std::string scriptPath(WebLibrary library) const;
  bool available() const;
  static std::string skipReason();

  // "/lib/jquery-1.12.4/dist/jquery.js" and the same as a URL of the server.
  static std::string scriptRoute(WebLibrary library);
  std::string scriptUrl(WebLibrary library) const;

 private:
  LocalServer& server_;
  std::string folder_;
};

}  // namespace standin

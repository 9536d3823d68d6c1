/*
 * Maps each page library to its package folder, its script on disk and its URL, and has a
 * LocalServer serve the folder under one prefix. Disk path and route are built from the same
 * package name and script file, so they stay in step.
 */
#include "standin/servers/WebFixtureServer.h"

#include <cctype>
#include <filesystem>

namespace standin {

WebFixtureServer::WebFixtureServer(LocalServer& server, std::string folder)
    : server_(server), folder_(std::move(folder)) {
  // `server_` is held by reference, so the server must outlive this object.
  server_.serveDirectory(kPrefix, folder_);
}

std::string WebFixtureServer::defaultFolder() { return APP_WEB_FIXTURES_DIR; }

// The versions are those of scripts/web-fixtures.txt.
std::string WebFixtureServer::packageName(WebLibrary library) {
  switch (library) {
    case WebLibrary::JQuery1: return "jquery-1.12.4";
    case WebLibrary::JQuery3: return "jquery-3.7.1";
    case WebLibrary::Zepto: return "zepto-1.2.0";
  }
  return "";
}

std::string WebFixtureServer::identifier(WebLibrary library) {
  std::string name = packageName(library);
  // Changes dots and hyphens alike. The cast matters because isalnum is undefined for negative
  // char values.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

std::string WebFixtureServer::scriptFile(WebLibrary library) {
  return library == WebLibrary::Zepto ? "dist/zepto.js" : "dist/jquery.js";
}

std::string WebFixtureServer::scriptPath(WebLibrary library) const {
  return folder_ + "/" + packageName(library) + "/" + scriptFile(library);
}

bool WebFixtureServer::available() const {
  // The error_code overload makes a missing folder count as "not a file" instead of throwing.
  std::error_code ec;
  for (auto library : {WebLibrary::JQuery1, WebLibrary::JQuery3, WebLibrary::Zepto})
    if (!std::filesystem::is_regular_file(scriptPath(library), ec)) return false;
  return true;
}

std::string WebFixtureServer::skipReason() {
  return "the page libraries are not in " + defaultFolder() + " (run scripts/web-fixtures or scripts/setup)";
}

std::string WebFixtureServer::scriptRoute(WebLibrary library) {
  return std::string(kPrefix) + packageName(library) + "/" + scriptFile(library);
}

std::string WebFixtureServer::scriptUrl(WebLibrary library) const { return server_.url(scriptRoute(library)); }

}  // namespace standin

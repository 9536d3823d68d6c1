/*
 * Shows a web root being updated from a local server and then loaded in a web view. The files
 * shipped in the bundle are published again with one script changed, and the cache manager is
 * started on the working copy under the documents folder. After its finish code arrives, the page
 * is loaded twice, and the requests the server saw during each load are printed beside the page's
 * own values. Comparing them tells which files still came over the network.
 */
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "offline-cache/url-cache/JQCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/OfflineCacheServer.h"

namespace app {
namespace {

// The same name serves as the bundle resource, the folder under documents and the root directory
// handed to the cache manager, so the three have to stay equal.
constexpr const char* kRoot = "www";

// The web root the application ships, without its version file and manifest.
std::map<std::string, std::string> shippedFiles(const std::string& folder) {
  // Keys are paths relative to the folder. The two names are skipped at the top level alone, so a
  // manifest.json in a subfolder would be kept. A file that cannot be read is entered with empty
  // content.
  std::map<std::string, std::string> files;
  for (const auto& path : platform::FileManager::subpathsOfDirectoryAtPath(folder).value_or(std::vector<std::string>())) {
    if (path == "webVersion.json" || path == "manifest.json" || platform::FileManager::isDirectoryAtPath(folder + "/" + path))
      continue;
    files[path] = platform::FileManager::stringWithContentsOfFile(folder + "/" + path).value_or("");
  }
  return files;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text.empty() ? "none" : text;
}

}  // namespace

void showOfflineCache(standin::LocalServer& server) {
  const auto shipped = platform::Bundle::mainBundle()->pathForResource(kRoot, "");
  if (!shipped) {
    say("offline cache: the application bundle ships no web root");
    return;
  }
  // The server publishes the shipped root with a new script (new on every run).
  standin::OfflineCacheServer web(server);
  auto files = shippedFiles(*shipped);
  // The time in seconds makes the script's content differ from an earlier run's. The assignment
  // replaces a shipped js/app.js or adds the file if there is none.
  files["js/app.js"] = "window.appVersion = 'published " + std::to_string(std::time(nullptr)) + "';\n";
  web.publish(files);

  const std::string workingCopy = platform::sandbox::documents() + "/" + kRoot;
  // Read before the manager starts, so that it tells what an earlier run left and not what this
  // one writes.
  const auto stored = platform::plist::readFile(workingCopy + "/root.plist");
  say(std::string("offline cache: working copy ") +
      (stored ? "kept from an earlier run" : "installed from the application bundle") + ", " + workingCopy);

  auto manager = JQCacheManager::share();
  // -1 means not finished, and it is what gets printed after a 20-second timeout. The callback
  // shares ownership of the number, so a late call still writes to live memory.
  auto code = std::make_shared<int>(-1);
  manager->startWebCacheWithRootDirectory(kRoot, web.domain(), "", "", true, [code](int c) { *code = c; });
  platform::RunLoop::main().runUntil([&] { return *code >= 0; }, 20);
  std::vector<std::string> deleted;
  // A path listed in the manifest with no file in the working copy counts as deleted. This is
  // checked after the wait, once the update has had its time to finish.
  for (const auto& path : JQCache::share()->manifestURLsArray())
    if (!platform::FileManager::fileExistsAtPath(workingCopy + "/" + path)) deleted.push_back(path);
  say("offline cache: finish code " + std::to_string(*code) + ", files the update deleted: " + joined(deleted));

  auto view = KVHybridWebView::initWithFrame({{0, 0}, {375, 667}});
  for (int load = 1; load <= 2; ++load) {
    // Cleared before each load, so that the list printed below belongs to that load alone.
    server.clearRequests();
    view->loadURL(web.url("index.html"));
    platform::RunLoop::main().runUntil([&] { return !view->loading(); }, 10);
    std::vector<std::string> seen;
    for (const auto& request : web.requests()) seen.push_back(request.method + " " + request.path);
    say("offline page, load " + std::to_string(load) + ": \"" +
        view->stringByEvaluatingJavaScriptFromString("document.querySelector('h1').textContent") + "\", script " +
        view->stringByEvaluatingJavaScriptFromString("window.appVersion") +
        ", picture " + view->stringByEvaluatingJavaScriptFromString("window.logoShown") +
        "; requests the server saw: " + joined(seen));
  }
}

}  // namespace app

// The application's exit while downloads are still in flight: plug-in
// downloads and plain file downloads wait at the local server when main
// returns; stopping the server lets their replies and failures reach the
// completions on worker threads while the process exits. The sanitizer build
// fails this program when anything that exit tears down is still used.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PluginCacheServer.h"

namespace {

constexpr int kPlugins = 6;
constexpr int kFiles = 12;
constexpr int kHeldAtTheServer = 6;  // the connections one host gets

// In the working folder (the build tree under CTest): the downloads that race
// the exit may still write into it after main has returned, so it is emptied
// when the next run starts, not when this one ends.
std::string homeFolder() {
  const std::string home = (std::filesystem::current_path() / "exit-check-home").string();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  std::filesystem::create_directories(home, ec);
  return ec ? std::string() : home;
}

}  // namespace

int main() {
  const std::string home = homeFolder();
  if (home.empty()) return 2;
  platform::sandbox::setRoot(home + "/home");
  auto server = standin::LocalServer::start();
  if (!server) return 2;
  standin::PluginCacheServer plugins(*server);
  plugins.setPackageGate("packages");
  auto waiting = standin::Reply::bytes(std::string(64 * 1024, 'x'));
  waiting.gate = "files";
  server->route("/file", waiting);

  if (!KVInterface_HybridCache::initCache("app-exit", "1.0", "k3y-of-the-cache")) return 2;
  for (int i = 0; i < kPlugins; ++i) {
    standin::PluginRelease release;
    release.pluginId = "p" + std::to_string(i);
    release.version = 2;
    release.packages = 2;
    release.files["/index.html"] = {"<p>" + release.pluginId + "</p>"};
    release.files["/js/app.js"] = {"var v = 2;"};
    plugins.publish(release);
    KVInterface_HybridCache::downloadPluginCacheFile(plugins.manifestUrl(), release.pluginId,
                                                      [](const std::optional<platform::Json>&, KVWebCacheResult) {});
  }
  auto client = platform::net::HTTPClient::create();
  for (int i = 0; i < kFiles; ++i) {
    platform::net::URLRequest request(server->url("/file?n=" + std::to_string(i)));
    // Completions on worker threads, where they can meet the exit.
    client->downloadTask(request, home + "/file-" + std::to_string(i), nullptr,
                         [](const platform::net::DownloadResult&) {}, platform::DispatchQueue::global());
  }
  // Everything is under way: version answers given, packages and files held at the server.
  platform::RunLoop::main().runUntil([&] { return server->waitingAt("packages") + server->waitingAt("files") >= kHeldAtTheServer; },
                                     30);
  std::printf("exit-check: %d requests waiting; exiting\n", server->waitingAt("packages") + server->waitingAt("files"));
  server->openGate("packages");
  server->openGate("files");
  server.reset();  // replies and failures now race the exit
  return 0;
}

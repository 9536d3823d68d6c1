#include <atomic>
#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "push/device/KDDevice.h"
#include "push/device/MOCheckProvision.h"
#include "push/state/KDGlobalCache.h"
#include "push/transport/KDHTTPRequestOperation.h"
#include "push/transport/KDNetworkRequest.h"
#include "standin/servers/LocalServer.h"

namespace app {
namespace {

void showDeviceData() {
  auto mode = MOCheckProvision::releaseMode();
  std::string model = KDDevice::made();
  say("push device data: machine " + platform::DeviceProfile::current().machine + " (model name \"" + model + "\"" +
      (model.empty() ? ", past the push client's table" : "") + "), system " + KDDevice::os() + " " +
      KDDevice::osVersion() + ", screen " + KDDevice::resolution() + ", locale " + KDDevice::language() + "_" +
      KDDevice::country() + ", zone " + KDDevice::timeZone() + ", carrier code " + KDDevice::carrierCode() +
      ", release mode " + std::to_string(static_cast<int>(mode)) + ", prod " + MOCheckProvision::getProdParam());
}

void showFormPost(standin::LocalServer& server) {
  server.handle("POST", "/api/push/echo", [](const standin::RecordedRequest& r) {
    return standin::Reply::json("{\"fields\":" + std::to_string(r.form.size()) + "}");
  });
  auto request = KDNetworkRequest::requestWithURLString(server.url("/api/push/echo"), "POST",
                                                        platform::Json{{"app", "demo"}, {"ver", "1.8.8"}});
  struct Seen {
    std::atomic<bool> done{false};
    int status = 0;
    std::size_t length = 0;
    std::atomic<bool> onWorker{false};
  };
  auto seen = std::make_shared<Seen>();
  auto operation = KDHTTPRequestOperation::HTTPRequest(
      *request, nullptr,
      [seen](const platform::Data& body, const platform::net::HTTPURLResponse& response) {
        seen->status = response.statusCode;
        seen->length = body.size();
        seen->done = true;
      },
      [seen](const platform::Data&, const std::optional<platform::net::HTTPURLResponse>&,
             const platform::net::NetError& error) {
        seen->status = error.code;
        seen->done = true;
      });
  operation->addStateObserver([seen](const std::string& key) {
    if (key == "isFinished") seen->onWorker = KDHTTPRequestOperation::workerThread().isCurrent();
  });
  operation->start();
  platform::RunLoop::main().runUntil([&] { return seen->done.load() && operation->isFinished(); }, 10);
  say("push form POST through the push client's request layer: status " + std::to_string(seen->status) +
      ", body " + std::to_string(seen->length) + " bytes, finished on the worker thread: " +
      (seen->onWorker ? "yes" : "no"));
}

void showState() {
  for (const char* id : {"m1", "m2", "m3"}) KDGlobalCache::saveReaded(std::string(id));
  KDGlobalCache::cacheUserTags({"agent", "shanghai"});
  KDGlobalCache::cacheUnUploadTags({"new"});
  auto read = KDGlobalCache::loadReaded();
  auto tags = KDGlobalCache::userTags();
  say("push state stored and read back: " + std::to_string(read ? read->size() : 0) + " read ids, " +
      std::to_string(tags ? tags->size() : 0) + " tags, " + std::to_string(KDGlobalCache::loadUnUploadTags().size()) +
      " tag still to upload");
  KDGlobalCache::clearReaded();
  KDGlobalCache::removeUnUploadUserTags();
}

}  // namespace

void showPushClient(standin::LocalServer& server) {
  showDeviceData();
  showFormPost(server);
  showState();
}

}  // namespace app

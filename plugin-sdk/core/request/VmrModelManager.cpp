#include "plugin-sdk/core/request/VmrModelManager.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

// The process-wide lists: managers with a request in flight, and the keys of
// the text-path requests in flight.
struct InFlight {
  std::mutex mutex;
  std::vector<std::shared_ptr<VmrModelManager>> managers;
  std::set<std::string> keys;
};

InFlight& inFlight() {
  static InFlight* state = [] {
    auto* s = new InFlight();
    platform::ProcessServices::add([s] {
      std::vector<std::shared_ptr<VmrModelManager>> managers;
      {
        std::lock_guard<std::mutex> lock(s->mutex);
        managers.swap(s->managers);
        s->keys.clear();
      }
    });
    return s;
  }();
  return *state;
}

void keepAlive(const std::shared_ptr<VmrModelManager>& manager) {
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.managers.push_back(manager);
}

// Lets one entry of the manager go; the caller still holds it.
void release(const VmrModelManager* manager) {
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto it = std::find_if(state.managers.begin(), state.managers.end(),
                         [manager](const auto& held) { return held.get() == manager; });
  if (it != state.managers.end()) state.managers.erase(it);
}

}  // namespace

std::string VmrModelManager::requestKey(const std::string& url, const std::optional<platform::Json>& postData) {
  const std::string json = postData ? platform::value::toJsonString(*postData) : "";
  return KVInterface_Crypt::Encode_md5(url + "?" + json).value_or("");
}

std::string VmrModelManager::errorSummary(const std::optional<platform::Json>& info) {
  if (!info || !info->is_object() || !info->contains("status")) return "no status";
  return "status " + platform::value::getText(*info, "status");
}

bool VmrModelManager::isRequestInFlight(const std::string& key) {
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.keys.count(key) > 0;
}

std::size_t VmrModelManager::managersInFlight() {
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.managers.size();
}

void VmrModelManager::finish(const std::string& key) {
  releaseKey(key);
  release(this);
}

void VmrModelManager::releaseKey(const std::string& key) {
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.keys.erase(key);
}

bool VmrModelManager::notFetchedToday() {
  auto last = databaseServer()->requestDataDate();
  return !last || !VmrTools::isTodayWithCurrentDate(platform::Date{*last});
}

void VmrModelManager::loadData() {
  if (!VmrTools::networkAvailable()) return;
  auto server = networkServer();
  if (!server) return;
  auto url = server->getURLString();
  if (!url || url->empty()) return;
  if (!checkIsDownloadData()) return;
  const std::string key = requestKey(*url, server->getPostData());
  {
    auto& state = inFlight();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.keys.insert(key).second) {
      VMR_LOG("an identical request is in flight: " + platform::loggableUrl(*url));
      return;
    }
  }
  auto self = shared_from_this();
  keepAlive(self);
  std::weak_ptr<VmrModelManager> weak = self;
  // Every ending (a reply, a failure, a time-out, a cancel) lets the key go,
  // also when the manager is gone by then.
  const bool sent = server->loadDataSuccesBlock(
      [weak, key](const std::optional<platform::Json>& info) {
        if (auto manager = weak.lock()) {
          manager->handleResponseInfo(info);
          manager->finish(key);
        } else {
          releaseKey(key);
        }
      },
      [weak, key](const std::optional<platform::Json>& info) {
        if (auto manager = weak.lock()) {
          manager->handleResponseErrorInfo(info);
          manager->finish(key);
        } else {
          releaseKey(key);
        }
      });
  if (!sent) finish(key);  // the URL went away between the two asks: nothing follows
}

void VmrModelManager::loadFileData() {
  if (!checkIsDownloadData()) return;
  auto server = networkServer();
  if (!server) return;
  auto self = shared_from_this();
  keepAlive(self);
  std::weak_ptr<VmrModelManager> weak = self;
  const bool sent = server->loadFileDataSuccesBlock(
      [weak](const std::optional<platform::Data>& data) {
        if (auto manager = weak.lock()) {
          manager->hanleResponseFileData(data);
          release(manager.get());
        }
      },
      [weak](const std::optional<platform::Json>& info) {
        if (auto manager = weak.lock()) {
          manager->handleResponseErrorInfo(info);
          release(manager.get());
        }
      });
  // Without a URL nothing is sent and no reply will come: let the manager go now.
  if (!sent) release(this);
}

void VmrModelManager::handleResponseInfo(const std::optional<platform::Json>& info) {
  if (!info || info->is_null()) {
    VMR_LOG("没有返回数据");
    handleResponseErrorInfo(std::nullopt);
    return;
  }
  const platform::Json* data = platform::value::find(*info, "data");
  if (!data || data->is_null() || (data->is_string() && data->get<std::string>().empty())) {
    VMR_LOG("返回的数据的DATA字段为空或是NSNull对象");
    handleResponseErrorInfo(info);
    return;
  }
  const platform::Json reply =
      data->is_string() ? platform::value::parseJsonOrNull(data->get<std::string>()) : *data;
  const platform::Json* code = platform::value::find(reply, "code");
  if (code && code->is_string() && platform::text::equalsIgnoreCase(code->get<std::string>(), "0")) {
    const platform::Json* body = platform::value::find(reply, "body");
    handleBodyData(body ? std::optional<platform::Json>(*body) : std::nullopt);
    return;
  }
  VMR_LOG("the reply's code is not \"0\"");
  handleResponseErrorInfo(info);
}

bool VmrModelManager::checkIsUpdateLocalDataWithNetworkDataVersion(
    const std::optional<std::string>& networkDataVersion) {
  auto stored = dataVersion();
  if (!networkDataVersion || !stored) return true;
  return !platform::text::equalsIgnoreCase(*networkDataVersion, *stored);
}

std::optional<platform::Json> VmrModelManager::queryAllItems() {
  auto server = databaseServer();
  return server ? server->queryAllItems() : std::nullopt;
}

std::optional<std::string> VmrModelManager::dataVersion() {
  auto server = databaseServer();
  return server ? server->dataVersion() : std::nullopt;
}

void VmrModelManager::updateDataVersion(const std::string& version) {
  if (auto server = databaseServer()) server->updateDataVersion(version);
}

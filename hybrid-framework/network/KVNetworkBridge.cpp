#include "hybrid-framework/network/KVNetworkBridge.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

using namespace _jq_kv;
using platform::Json;

std::shared_ptr<KVNetworkBridge> KVNetworkBridge::sharedInstance() {
  static platform::ProcessInstance<KVNetworkBridge> instance;
  return instance.get([] { return std::shared_ptr<KVNetworkBridge>(new KVNetworkBridge()); });
}

void KVNetworkBridge::postRequest(const std::string& url, const Json& fields, KVInt32 timeout,
                                  KVNetworkCallback callback) {
  network_->postRequestWithURL(url, fields, timeout, 0, [callback](const Json& result, int failed) {
    if (!callback) return;
    KVInt32 status = KVNetworkStatusCode(result);
    if (failed) {
      callback(KVString(), KVString(), status);
      return;
    }
    std::string data = result.value("data", std::string());
    std::string header = platform::value::description(result.value("header", Json::object()));
    callback(KVString::FromUtf8(data), KVString::FromUtf8(header), status);
  });
}

namespace _jq_kv {

KVInt32 KVNetwork::PostRequest(const KVString& url, const KVNetworkParams& params, KVInt32 timeout,
                               KVNetworkCallback callback) {
  if (url.IsEmpty() || params.GetCount() == 0) return 0;
  std::string target = url.ToUtf8();
  if (target.empty()) return 0;  // not convertible

  Json fields = Json::object();
  KVPosition position = KVStartPosition();
  while (position) {
    KVString key, value;
    params.GetNextPositionElement(position, key, value);
    std::string k = key.ToUtf8();
    std::string v = value.ToUtf8();
    // A pair whose key or value does not convert is left out; an empty value is an empty field.
    if ((k.empty() && !key.IsEmpty()) || (v.empty() && !value.IsEmpty())) continue;
    fields[k] = v;
  }
  if (fields.empty()) return 0;

  m_strUrl = url;
  m_nTimeout = timeout;
  KVNetworkBridge::sharedInstance()->postRequest(target, fields, timeout, callback);
  return 1;
}

}  // namespace _jq_kv

#pragma once
// The platform side of the portable core's network: one process-wide network
// facade through which the core's requests go.
#include <memory>
#include <string>

#include "hybrid-framework/core/base/KVTypes.h"
#include "hybrid-framework/network/KVInterface_Network.h"
#include "hybrid-framework/network/KVNetwork.h"
#include "platform/foundation/Types.h"

class KVNetworkBridge {
 public:
  // The one bridge, created on first use and never destroyed (see ProcessInstance).
  static std::shared_ptr<KVNetworkBridge> sharedInstance();

  // The bridge's facade; its queue has no bound.
  const std::shared_ptr<KVInterface_Network>& networkInterface() const { return network_; }
  const std::shared_ptr<KVInterface_Network>& network() const { return network_; }

  // A form POST of `fields` with no retry; the callback gets the texts as
  // UTF-16 and the status as a signed number.
  void postRequest(const std::string& url, const platform::Json& fields, _jq_kv::KVInt32 timeout,
                   _jq_kv::KVNetworkCallback callback);

 private:
  KVNetworkBridge() : network_(KVInterface_Network::create()) {}
  std::shared_ptr<KVInterface_Network> network_;
};

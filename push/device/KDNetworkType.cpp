#include "push/device/KDNetworkType.h"

#include <set>

#include "platform/foundation/DeviceProfile.h"
#include "platform/net/Reachability.h"

using platform::net::NetworkStatus;
using platform::net::Reachability;

bool KDNetworkType::isReachable() { return Reachability::isReachable(); }

bool KDNetworkType::isReachableViaWiFi() { return Reachability::currentStatus() == NetworkStatus::ReachableViaWiFi; }

std::string KDNetworkType::label() {
  namespace radio = platform::radio;
  switch (Reachability::currentStatus()) {
    case NetworkStatus::NotReachable: return "无网络";
    case NetworkStatus::ReachableViaWiFi: return "Wifi";
    case NetworkStatus::ReachableViaWWAN: break;
  }
  static const std::set<std::string> second = {radio::kGPRS, radio::kEdge, radio::kCDMA1x};
  static const std::set<std::string> third = {radio::kWCDMA,         radio::kHSDPA,         radio::kHSUPA,
                                              radio::kCDMAEVDORev0, radio::kCDMAEVDORevA, radio::kCDMAEVDORevB,
                                              radio::kEHRPD};
  std::string technology = Reachability::currentRadioAccessTechnology();
  if (technology.empty()) return "蜂窝网络";
  if (second.count(technology)) return "2G";
  if (third.count(technology)) return "3G";
  if (technology == radio::kLTE) return "4G";
  return "未知网络";
}

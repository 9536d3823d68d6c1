#pragma once
// What the push client asks of the network-status monitor: whether a network
// (or Wi-Fi) is reachable, and the label of the current network type the
// daily report sends ("无网络", "Wifi", "2G", "3G", "4G", "蜂窝网络" for a
// cellular network of unknown radio, "未知网络" for a radio it does not know).
// Any thread.
#include <string>

class KDNetworkType {
 public:
  static bool isReachable();
  static bool isReachableViaWiFi();
  static std::string label();
};

#pragma once
// The operation package itself: a POST without fields to its URL, the reply
// taken as raw bytes.
#include <string>

#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrOperationPluginZipPackageNetworkServer : public VmrNetworkServer {
 public:
  explicit VmrOperationPluginZipPackageNetworkServer(std::string url) : url_(std::move(url)) {}
  std::optional<std::string> getURLString() override { return url_; }

 private:
  std::string url_;
};

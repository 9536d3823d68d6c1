#pragma once
// The operation package's manifest: a POST without fields to the base URL
// (ending in "/") followed by "manifest.json".
#include <string>

#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrOperationPluginManifestNetworkServer : public VmrNetworkServer {
 public:
  explicit VmrOperationPluginManifestNetworkServer(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}
  std::optional<std::string> getURLString() override { return baseUrl_ + "manifest.json"; }

 private:
  std::string baseUrl_;
};

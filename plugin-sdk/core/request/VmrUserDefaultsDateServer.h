#pragma once
// The stored data of a feature that only throttles: its last request date,
// kept under one user-defaults key and synchronised when written.
#include <string>

#include "plugin-sdk/core/request/VmrDatabaseServer.h"

class VmrUserDefaultsDateServer : public VmrDatabaseServer {
 public:
  explicit VmrUserDefaultsDateServer(std::string dateKey) : dateKey_(std::move(dateKey)) {}

  std::optional<double> requestDataDate() override;
  void updateRequestDataDate(double secondsSince1970) override;

 private:
  std::string dateKey_;
};

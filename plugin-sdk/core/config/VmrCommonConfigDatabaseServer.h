#pragma once
// The date of the last common configuration ("VelmoraRequestConfigDate"), synchronised when written.
#include "plugin-sdk/core/request/VmrDatabaseServer.h"

class VmrCommonConfigDatabaseServer : public VmrDatabaseServer {
 public:
  std::optional<double> requestDataDate() override;
  void updateRequestDataDate(double secondsSince1970) override;
};

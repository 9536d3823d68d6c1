#pragma once
// One client of the client-selection view. Main thread.
#include <string>

struct ClientInformationModel {
  std::string clientMobile;
  std::string clientName;
  std::string clientID;
  std::string clientType;
};

#pragma once
// One signer in the signing procedure. Main thread.
#include <cstdint>
#include <string>

#include "platform/foundation/Types.h"

struct SignPersonModel {
  std::string signName;
  std::string signSex;
  std::string signPersonID;
  std::string signEncodeStr;  // the signer's encoded signature text
  platform::Json signDataArr;  // the signer's signature data items (an array once set)
  std::int32_t signPerType = 0;  // the signer's role
};

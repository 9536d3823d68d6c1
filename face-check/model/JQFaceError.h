#pragma once
// An error the face check reports to its host: a domain text, a code, a
// readable description and a dictionary of details.
#include <string>

#include "platform/foundation/Types.h"

struct JQFaceError {
  std::string domain;
  long code = 0;
  std::string description;
  platform::Json userInfo = platform::Json::object();
};

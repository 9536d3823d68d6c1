#pragma once
// The host's analytics hand for the module: told each share ("分享塔维",
// label "iOS", the app's name, id and link). Optional.
#include <string>

#include "platform/foundation/Types.h"

class DataTalkingDelegate {
 public:
  virtual ~DataTalkingDelegate() = default;
  virtual void DataTrackWith(const std::string& event, const std::string& label, const platform::Json& parameters) {
    (void)event;
    (void)label;
    (void)parameters;
  }
};

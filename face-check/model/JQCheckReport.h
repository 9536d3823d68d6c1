#pragma once
// The success report of the check's own upload: the id the face service
// gave the picture, and one JQFaceInfo per passed liveness action, in order.
#include <memory>
#include <string>
#include <vector>

#include "face-check/model/JQFaceInfo.h"

struct JQCheckReport {
  std::string imageID;
  std::vector<std::shared_ptr<JQFaceInfo>> imageInfoArr;
};

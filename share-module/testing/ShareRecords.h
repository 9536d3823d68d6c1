/*
 * Makes records by hand, with no server or pictures, and reduces a list to its ids so that a test
 * can compare members and order in one expectation.
 */
#pragma once
// Small catalogues for the module's tests.
#include <string>
#include <vector>

#include "share-module/data/JQappModer.h"

namespace sharetest {

inline std::shared_ptr<JQappModer> record(const std::string& appId, const std::string& category,
                                          const std::string& company, const std::string& name = "") {
  auto r = JQappModer::create();
  r->appId = appId;
  // With no name given, "a1" is called "应用a1".
  r->appName = name.empty() ? "应用" + appId : name;
  r->category = category;
  r->company = company;
  r->iosUrl = "https://apps.agent-app.example/ios/" + appId;
  return r;
}

inline std::vector<std::string> ids(const JQappModerList& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r->appId);
  return out;
}

}  // namespace sharetest

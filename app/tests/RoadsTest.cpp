// The roads' declared screens: no screen name is written by two roads (nor
// twice in one road's list), so no road's picture overwrites another's, and
// every name is a plain file name. The run checks each road's pictures
// against its list (ScreensIndexTest).
#include "app/Roads.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace app {
namespace {

TEST(Roads, NoScreenNameStandsInTwoLists) {
  std::map<std::string, std::string> writer;  // screen -> road
  std::vector<RoadInfo> all{startUpRoad()};
  all.insert(all.end(), roadList().begin(), roadList().end());
  for (const auto& road : all) {
    for (const auto& screen : road.screens) {
      auto [at, added] = writer.emplace(screen, road.name);
      EXPECT_TRUE(added) << "\"" << screen << "\" is written by " << at->second << " and by " << road.name;
      EXPECT_FALSE(screen.empty() || screen.find('/') != std::string::npos || screen.front() == '.' ||
                   screen.ends_with(".png"))
          << road.name << ": \"" << screen << "\"";
    }
  }
  EXPECT_GT(writer.size(), 80u);
}

TEST(Roads, EachRoadHasOneNameAndOneLine) {
  std::set<std::string> names{startUpRoad().name};
  for (const auto& road : roadList()) {
    EXPECT_TRUE(names.insert(road.name).second) << road.name;
    EXPECT_FALSE(road.shows.empty()) << road.name;
    EXPECT_EQ(road.shows.find('\n'), std::string::npos) << road.name;
  }
  // The roads an agent follows on the plug-in SDK, each named for what it shows.
  for (const char* name : {"sdk-startup", "plugin-center", "panel", "web-container", "offline-cache"})
    EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace app

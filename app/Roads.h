#pragma once
// The application's roads: what each one shows an agent and the screens it
// writes (the names under <home>/screens, without ".png"). The start-up comes
// first and runs before every road; each other road runs alone after it
// (agent-app --road NAME) or all of them in this order. The run checks what
// each road wrote against its list (app::ScreensIndex), so the lists stay
// true; no screen name stands in two lists.
// Plain data, any thread.
#include <string>
#include <vector>

namespace app {

struct RoadInfo {
  std::string name;
  std::string shows;  // one line: what an agent sees on it
  std::vector<std::string> screens;
};

// The start-up's record: it is not a road one can name.
const RoadInfo& startUpRoad();
// Every road one can name, in the order of the whole run.
const std::vector<RoadInfo>& roadList();

}  // namespace app

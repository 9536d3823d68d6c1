// A line's level decides only whether it reaches standard error: below the
// level set there it is dropped, while captures see every written line with
// its level, and the component's switch still decides whether APP_LOG writes.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class LogLevelTest : public testing::PlatformTest {};

std::string standardErrorOf(void (*write)()) {
  ::testing::internal::CaptureStderr();
  write();
  return ::testing::internal::GetCapturedStderr();
}

constexpr int kWarningLine = __LINE__ + 4;
void writeEachLevel() {
  APP_LOG_AT(log::Level::Debug, "leveltest", "a debug line");
  APP_LOG("leveltest", "an information line");
  APP_LOG_WARNING("leveltest", "a warning line");
  APP_LOG_ERROR("leveltest", "an error line");
}

TEST_F(LogLevelTest, StandardErrorShowsTheLinesFromItsLevelUp) {
  log::setEnabled("leveltest", true);
  const struct {
    log::Level lowest;
    std::vector<std::string> shown, dropped;
  } cases[] = {
      {log::Level::Debug, {"a debug line", "an information line", "a warning line", "an error line"}, {}},
      {log::Level::Warning, {"a warning line", "an error line"}, {"a debug line", "an information line"}},
      {log::Level::Error, {"an error line"}, {"a debug line", "an information line", "a warning line"}},
  };
  for (const auto& c : cases) {
    log::setStandardErrorLevel(c.lowest);
    const std::string err = standardErrorOf(writeEachLevel);
    for (const auto& text : c.shown) EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
    for (const auto& text : c.dropped) EXPECT_EQ(err.find(text), std::string::npos) << text << "\n" << err;
  }
  // The line's text is the component's own, whatever its level.
  log::setStandardErrorLevel(log::Level::Warning);
  EXPECT_NE(standardErrorOf(writeEachLevel).find(log::formatLine("leveltest", "writeEachLevel", kWarningLine,
                                                                 "a warning line")),
            std::string::npos);
}

TEST_F(LogLevelTest, CapturesSeeEveryLineWithItsLevelAndTheSwitchStillRules) {
  log::setStandardErrorLevel(log::Level::Error);
  log::setEnabled("leveltest", true);
  {
    log::Capture capture;
    writeEachLevel();
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.levels(),
              (std::vector<log::Level>{log::Level::Debug, log::Level::Info, log::Level::Warning, log::Level::Error}));
    EXPECT_TRUE(capture.contains("an information line"));
  }
  log::setEnabled("leveltest", false);
  log::Capture silent;
  writeEachLevel();
  EXPECT_TRUE(silent.lines().empty());
  EXPECT_EQ(standardErrorOf(writeEachLevel), "");
}

}  // namespace
}  // namespace platform

// The application's data stays its own: what it creates in its home is
// readable by its owner only, and the device's and member's ids never stand
// whole in a log line.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class OwnerOnlyAndMaskedTest : public testing::PlatformTest {};

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST_F(OwnerOnlyAndMaskedTest, FilesAndFoldersOfTheHomeAreTheOwnersOnly) {
  const std::string folder = sandbox::documents() + "/Velmora/db";
  ASSERT_TRUE(FileManager::createDirectoryAtPath(folder, true));
  const std::string single = sandbox::documents() + "/single";
  ASSERT_TRUE(FileManager::createDirectoryAtPath(single, false));
  ASSERT_TRUE(FileManager::writeAtomically(folder + "/written.plist", std::string("x")));
  // A file opened the plain way (an event log appended to, a database).
  { std::ofstream(sandbox::documents() + "/Velmora/VMRTrackEvent.txt", std::ios::app) << "event\n"; }
  for (const std::string& path : {sandbox::documents(), sandbox::documents() + "/Velmora", folder, single,
                                  folder + "/written.plist", sandbox::documents() + "/Velmora/VMRTrackEvent.txt"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(modeOf(path) & 077, 0u);
  }
}

TEST_F(OwnerOnlyAndMaskedTest, IdsAreMaskedInEveryLine) {
  EXPECT_EQ(log::maskIdentifier("0123456789"), "0123****89");
  EXPECT_EQ(log::maskIdentifier("abc"), "***");
  log::setEnabled("test", true);
  const std::string device = DeviceProfile::deviceIdentifier();
  const std::string member = "M-20000001-member";
  log::maskInEveryLine(member);
  log::Capture capture;
  APP_LOG("test", "GET http://127.0.0.1/api/q/i/" + device + " for " + member + " and " + member);
  APP_LOG("test", "short ids stay: u1");
  ASSERT_EQ(capture.lines().size(), 2u);
  const std::string& line = capture.lines()[0];
  EXPECT_EQ(line.find(device), std::string::npos) << line;
  EXPECT_EQ(line.find(member), std::string::npos) << line;
  EXPECT_NE(line.find("/api/q/i/" + log::maskIdentifier(device)), std::string::npos) << line;
  EXPECT_NE(capture.lines()[1].find("u1"), std::string::npos);
}

}  // namespace
}  // namespace platform

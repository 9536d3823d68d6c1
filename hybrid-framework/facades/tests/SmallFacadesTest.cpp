#include <cstdlib>
#include <string>

#include "hybrid-framework/facades/HardwareModel.h"
#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "hybrid-framework/facades/KVTool.h"
#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

class SmallFacadesTest : public platform::testing::PlatformTest {};

// Set only in the child process of the exit test below: the model is then
// asked for after every static destructor has run, as late as a worker
// thread may still ask while the process exits.
bool gAskForTheModelAtExit = false;

__attribute__((destructor)) void askForTheModelAfterStaticDestructors() {
  if (gAskForTheModelAtExit) std::_Exit(HardwareModel::hardwareModel() == "iPhone6" ? 0 : 1);
}

TEST_F(SmallFacadesTest, SizeTexts) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0B"},          {1023, "1023B"},          {1024, "1.0K"},       {1536, "1.5K"},
      {1048575, "1024.0K"}, {1048576, "1.0M"},      {1073741823, "1024.0M"}, {1073741824, "1.0G"},
      {5368709120LL, "5.0G"},
  };
  for (const auto& c : cases) EXPECT_EQ(KVTool::number2String(c.bytes), c.text) << c.bytes;
}

TEST_F(SmallFacadesTest, ModelNamesAreComputedOnce) {
  struct Case {
    const char* machine;
    const char* name;
  } cases[] = {{"iPhone7,2", "iPhone6"}, {"iPhone8,1", "unkown"}, {"x86_64", "iPhoneSimulator"},
               {"iPad2,4", "iPad2Wifi"}, {"", "unkown"}};
  for (const auto& c : cases) EXPECT_EQ(HardwareModel::modelNameForMachine(c.machine), c.name) << c.machine;

  auto profile = platform::DeviceProfile::current();
  profile.machine = "iPhone7,2";
  useDevice(profile);
  EXPECT_EQ(HardwareModel::hardwareModel(), "iPhone6");
  profile.machine = "iPhone4,1";
  useDevice(profile);
  EXPECT_EQ(HardwareModel::hardwareModel(), "iPhone6");
  EXPECT_EQ(HardwareModel::carrierName(), profile.carrierName);
}

TEST_F(SmallFacadesTest, TheModelIsStillThereWhileTheProcessExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto profile = platform::DeviceProfile::current();
        profile.machine = "iPhone7,2";
        useDevice(profile);
        if (HardwareModel::hardwareModel() != "iPhone6") std::_Exit(2);
        // A model worked out again would now be another one.
        profile.machine = "iPhone4,1";
        useDevice(profile);
        gAskForTheModelAtExit = true;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SmallFacadesTest, PathsAndFolders) {
  const std::string lib = platform::sandbox::library();
  EXPECT_EQ(KVTool::docPath(), platform::sandbox::documents());
  EXPECT_EQ(KVTool::libPrefPath(), lib + "/Preference");
  EXPECT_EQ(KVTool::libCachePath(), lib + "/Caches");
  EXPECT_EQ(KVTool::tmpPath(), lib + "/tmp");

  EXPECT_FALSE(KVTool::createDirectory(""));
  const std::string deep = KVTool::docPath() + "/a/b/c";
  EXPECT_TRUE(KVTool::createDirectory(deep));
  EXPECT_TRUE(platform::FileManager::isDirectoryAtPath(deep));
  EXPECT_TRUE(KVTool::createDirectory(deep));
  const std::string file = KVTool::docPath() + "/file";
  ASSERT_TRUE(platform::FileManager::writeAtomically(file, platform::dataFromString("x")).ok);
  EXPECT_FALSE(KVTool::createDirectory(file));
  EXPECT_EQ(KVTool::touch(file), file);
  EXPECT_FALSE(platform::FileManager::isDirectoryAtPath(file));
  EXPECT_EQ(KVTool::touch(KVTool::docPath() + "/t/u"), KVTool::docPath() + "/t/u");
  EXPECT_TRUE(platform::FileManager::isDirectoryAtPath(KVTool::docPath() + "/t/u"));
}

TEST_F(SmallFacadesTest, TimestampFollowsTheMonotonicClock) {
  double before = KVTool::timestamp();
  platform::RunLoop::main().advance(2.5);
  EXPECT_DOUBLE_EQ(KVTool::timestamp() - before, 2.5);
}

TEST_F(SmallFacadesTest, ClassesByName) {
  platform::ClassRegistry::registerClass("Thing", [] { return std::static_pointer_cast<void>(std::make_shared<int>(4)); });
  EXPECT_NE(KVTool::allocByClassName("Thing"), nullptr);
  EXPECT_EQ(KVTool::allocByClassName(""), nullptr);
  EXPECT_EQ(KVTool::allocByClassName("Nothing"), nullptr);
}

TEST_F(SmallFacadesTest, StatisticsReachTheAnalyticsClient) {
  auto& client = platform::AnalyticsClient::shared();
  KVInterface_Statistics::setExceptionReportEnabled(true);
  KVInterface_Statistics::setSignalReportEnabled(true);
  KVInterface_Statistics::setSignalReportEnabled(false);
  EXPECT_TRUE(client.switches().exceptionReport);
  EXPECT_FALSE(client.switches().signalReport);

  KVInterface_Statistics::sessionStarted("key");
  KVInterface_Statistics::sessionStarted("key", "channel");
  ASSERT_EQ(client.sessions().size(), 2u);
  EXPECT_FALSE(client.sessions()[0].channelId.has_value());
  EXPECT_EQ(client.sessions()[1].channelId, "channel");

  KVInterface_Statistics::setGlobalKV("agent", "007");
  KVInterface_Statistics::trackEvent("open");
  KVInterface_Statistics::removeGlobalKV("agent");
  KVInterface_Statistics::trackEvent("share", "wechat", Json{{"page", "home"}});
  auto events = client.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "open");
  EXPECT_EQ(events[0].globals, (Json{{"agent", "007"}}));
  EXPECT_EQ(events[1].label, "wechat");
  EXPECT_EQ(events[1].parameters, (Json{{"page", "home"}}));
  EXPECT_TRUE(events[1].globals.empty());

  KVInterface_Statistics::trackPageBegin("home");
  platform::RunLoop::main().advance(3);
  KVInterface_Statistics::trackPageEnd("home");
  auto pages = client.pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_DOUBLE_EQ(pages[1].wallTime - pages[0].wallTime, 3.0);
  EXPECT_FALSE(KVInterface_Statistics::getDeviceID().empty());
  EXPECT_EQ(KVInterface_Statistics::getDeviceID(), KVInterface_Statistics::getDeviceID());
}

}  // namespace

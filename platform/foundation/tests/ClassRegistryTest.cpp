#include "platform/foundation/ClassRegistry.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/foundation/ProcessServices.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

struct Panel {
  virtual ~Panel() = default;
  virtual std::string kind() const { return "panel"; }
};
struct VoicePanel : Panel {
  std::string kind() const override { return "voice"; }
};
struct Other {};

class ClassRegistryTest : public testing::PlatformTest {};

TEST_F(ClassRegistryTest, LookupsFindOnlyWhatWasRegisteredAsItsType) {
  EXPECT_TRUE(ClassRegistry::classNames().empty());
  EXPECT_FALSE(ClassRegistry::classExists("VmrVoiceControlPanel"));
  EXPECT_FALSE(ClassRegistry::create<Panel>("VmrVoiceControlPanel"));

  ClassRegistry::registerClass<Panel>("VmrVoiceControlPanel",
                                      std::function<std::shared_ptr<Panel>()>([] { return std::make_shared<VoicePanel>(); }));
  ClassRegistry::registerClass<Other>("Other");
  ClassRegistry::registerClass("WeiboSDK", [] { return std::make_shared<int>(1); });

  struct Case {
    const char* name;
    bool exists;
    bool asPanel;
    bool asOther;
    bool untyped;
  };
  const Case cases[] = {
      {"VmrVoiceControlPanel", true, true, false, true},
      {"Other", true, false, true, true},
      {"WeiboSDK", true, false, false, true},  // untyped: exists, but never handed out as a type
      {"vmrvoicecontrolpanel", false, false, false, false},  // names are exact
      {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassRegistry::classExists(c.name), c.exists) << c.name;
    EXPECT_EQ(ClassRegistry::create<Panel>(c.name) != nullptr, c.asPanel) << c.name;
    EXPECT_EQ(ClassRegistry::create<Other>(c.name) != nullptr, c.asOther) << c.name;
    EXPECT_EQ(ClassRegistry::createInstance(c.name) != nullptr, c.untyped) << c.name;
  }
  auto panel = ClassRegistry::create<Panel>("VmrVoiceControlPanel");
  EXPECT_EQ(panel->kind(), "voice");
  EXPECT_NE(panel, ClassRegistry::create<Panel>("VmrVoiceControlPanel"));  // a new instance each time
  EXPECT_FALSE(ClassRegistry::create<VoicePanel>("VmrVoiceControlPanel"));  // registered as Panel

  ClassRegistry::unregisterClass("Other");
  EXPECT_FALSE(ClassRegistry::classExists("Other"));
  EXPECT_EQ(ClassRegistry::classNames(), (std::vector<std::string>{"VmrVoiceControlPanel", "WeiboSDK"}));
}

TEST_F(ClassRegistryTest, ReplacingFailingFactoriesAndReset) {
  ClassRegistry::registerClass<Panel>("P");
  ClassRegistry::registerClass<Panel>("P", std::function<std::shared_ptr<Panel>()>([]() -> std::shared_ptr<Panel> {
                                        throw std::runtime_error("no kit");
                                      }));
  EXPECT_TRUE(ClassRegistry::classExists("P"));
  EXPECT_FALSE(ClassRegistry::create<Panel>("P"));  // a failing factory gives nothing, throws nothing

  ProcessServices::startOver();
  EXPECT_FALSE(ClassRegistry::classExists("P"));
}

}  // namespace
}  // namespace platform

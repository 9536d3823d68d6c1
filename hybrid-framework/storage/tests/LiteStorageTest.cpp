/*
 * Checks the storage service against what user defaults hold: changes go in through the shared
 * dictionaries, and stored() reads the saved copy back past the service. The service is one
 * instance per process, so the relaunch test has to drop it before it can see stored entries
 * loaded afresh.
 */
#include <string>

#include "hybrid-framework/storage/KVLiteStorageService.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

class LiteStorageTest : public platform::testing::PlatformTest {
 protected:
  static std::shared_ptr<KVLiteStorageService> service() { return KVLiteStorageService::GetInstance(); }
  // Nothing when no dictionary is stored under the key, so the checks that dereference the result
  // rely on a save made before them.
  static std::optional<Json> stored(const std::string& key) {
    return platform::UserDefaults::standard()->dictionaryForKey(key);
  }
};

TEST_F(LiteStorageTest, EachUserHasItsOwnStoreAndUnsavedChangesGoWithASwitch) {
  auto s = service();
  EXPECT_EQ(s->userID(), "defaultUserLiteStorage");
  (*s->getUserLiteStorage())["city"] = "Hangzhou";
  ASSERT_TRUE(s->saveUserLiteStorage());
  (*s->getGlobalLiteStorage())["theme"] = "dark";
  ASSERT_TRUE(s->saveGlobalLiteStorage());

  s->switchToUserID("agent-7");
  EXPECT_EQ(s->userID(), "agent-7");
  // agent-7 has nothing stored yet, so its dictionary starts empty and does not inherit city.
  EXPECT_TRUE(s->getUserLiteStorage()->empty());
  EXPECT_EQ((*s->getGlobalLiteStorage())["theme"], "dark");  // the global store does not switch
  (*s->getUserLiteStorage())["saved"] = 1;
  ASSERT_TRUE(s->saveUserLiteStorage());
  (*s->getUserLiteStorage())["unsaved"] = 2;

  s->switchToUserID("");  // the default user
  EXPECT_EQ(*s->getUserLiteStorage(), (Json{{"city", "Hangzhou"}}));
  s->switchToUserID("agent-7");
  // Switching away dropped the entry added after the save; only the saved one is loaded again.
  EXPECT_EQ(*s->getUserLiteStorage(), (Json{{"saved", 1}}));

  EXPECT_EQ(*stored("agent-7"), (Json{{"saved", 1}}));
  EXPECT_EQ(*stored("defaultUserLiteStorage"), (Json{{"city", "Hangzhou"}}));
  EXPECT_EQ(*stored("gLiteStorage"), (Json{{"theme", "dark"}}));
}

TEST_F(LiteStorageTest, AUserStoreTakenBeforeASwitchStaysUsable) {
  auto s = service();
  (*s->getUserLiteStorage())["city"] = "Hangzhou";
  ASSERT_TRUE(s->saveUserLiteStorage());
  // Holds the default user's dictionary across the switch, while the service moves on to another
  // one.
  auto before = s->getUserLiteStorage();
  s->switchToUserID("agent-7");
  EXPECT_EQ(*before, (Json{{"city", "Hangzhou"}}));  // the previous user's dictionary, still alive
  (*before)["late"] = 1;                            // changes it, not the new user's
  EXPECT_TRUE(s->getUserLiteStorage()->empty());
  ASSERT_TRUE(s->saveUserLiteStorage());
  // late went into the old dictionary, so it reaches neither stored copy: agent-7 saves an empty
  // object, and the default user's copy still has just city.
  EXPECT_EQ(*stored("agent-7"), Json::object());
  EXPECT_EQ(*stored("defaultUserLiteStorage"), (Json{{"city", "Hangzhou"}}));
}

TEST_F(LiteStorageTest, SwitchingToTheCurrentUserKeepsUnsavedChanges) {
  auto s = service();
  s->switchToUserID("u1");
  (*s->getUserLiteStorage())["draft"] = "kept";
  // The ID equals the current one, so nothing is loaded and draft, which was never saved,
  // survives.
  s->switchToUserID("u1");
  EXPECT_EQ((*s->getUserLiteStorage())["draft"], "kept");
  s->switchToDefaultUserID();
  (*s->getUserLiteStorage())["d"] = true;
  // An empty ID maps to the default user, already current, so this changes nothing either.
  s->switchToUserID("");
  EXPECT_EQ((*s->getUserLiteStorage())["d"], true);
}

TEST_F(LiteStorageTest, ClearingRemovesOnlyTheStoredCopy) {
  auto s = service();
  (*s->getGlobalLiteStorage())["k"] = "v";
  ASSERT_TRUE(s->saveGlobalLiteStorage());
  s->cleaGlobalLiteStorage();
  EXPECT_FALSE(stored("gLiteStorage"));
  EXPECT_EQ((*s->getGlobalLiteStorage())["k"], "v");
  // The dictionary in memory still has k, so this save puts back what the clear removed.
  ASSERT_TRUE(s->saveGlobalLiteStorage());
  EXPECT_EQ(*stored("gLiteStorage"), (Json{{"k", "v"}}));

  (*s->getUserLiteStorage())["x"] = 1;
  ASSERT_TRUE(s->saveUserLiteStorage());
  s->clearWithUserID("");  // the default user's
  EXPECT_FALSE(stored("defaultUserLiteStorage"));
  s->switchToUserID("u2");
  (*s->getUserLiteStorage())["y"] = 2;
  ASSERT_TRUE(s->saveUserLiteStorage());
  s->clearWithUserID("u2");
  EXPECT_FALSE(stored("u2"));
}

TEST_F(LiteStorageTest, StoresOutliveARelaunch) {
  auto s = service();
  (*s->getGlobalLiteStorage())["n"] = 3;
  s->saveGlobalLiteStorage();
  (*s->getUserLiteStorage())["list"] = Json::array({"a", "b"});
  s->saveUserLiteStorage();
  s->switchToUserID("u3");  // a relaunch starts with the default user again
  // Without this the test's own pointer would keep the old service alive past startOver.
  s.reset();

  KVLiteStorageService::GetInstance();  // still the same process: same instance
  platform::ProcessServices::startOver();            // drops the service (and the defaults object)
  // The root is set before the next GetInstance, because the constructor reads user defaults at
  // once.
  platform::sandbox::setRoot(sandboxRoot() + "/home");
  auto again = KVLiteStorageService::GetInstance();
  EXPECT_EQ(again->userID(), "defaultUserLiteStorage");
  EXPECT_EQ(*again->getGlobalLiteStorage(), (Json{{"n", 3}}));
  EXPECT_EQ(*again->getUserLiteStorage(), (Json{{"list", {"a", "b"}}}));
}

TEST_F(LiteStorageTest, AValueAPropertyListCannotHoldIsNotSaved) {
  auto s = service();
  (*s->getUserLiteStorage())["ok"] = 1;
  ASSERT_TRUE(s->saveUserLiteStorage());
  (*s->getUserLiteStorage())["bad"] = nullptr;
  // One null fails the save of the whole dictionary, ok included.
  EXPECT_FALSE(s->saveUserLiteStorage());
  EXPECT_EQ(*stored("defaultUserLiteStorage"), (Json{{"ok", 1}}));  // the earlier copy stands
}

}  // namespace

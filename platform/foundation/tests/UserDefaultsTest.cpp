#include "platform/foundation/UserDefaults.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class UserDefaultsTest : public testing::PlatformTest {
 protected:
  std::shared_ptr<UserDefaults> defaults() { return UserDefaults::standard(); }

  // The stored file as JSON, read without the store.
  Json fileContents() {
    auto json = plist::readFile(defaults()->filePath());
    return json ? *json : Json();
  }
};

struct RoundTrip {
  const char* name;
  UserDefaultsValue value;
};

TEST_F(UserDefaultsTest, EveryKindOfValueSurvivesAReload) {
  const RoundTrip cases[] = {
      {"text", Json("中文 text")},
      {"empty text", Json("")},
      {"negative integer", Json(std::int64_t{-9007199254740993})},
      {"large integer", Json(std::int64_t{INT64_MAX})},
      {"real", Json(0.1)},
      {"integral real", Json(2.0)},
      {"true", Json(true)},
      {"false", Json(false)},
      {"date", UserDefaultsValue::date(1768444200.25)},
      {"date before 2001", UserDefaultsValue::date(86400.5)},
      {"data with NUL bytes", UserDefaultsValue(Data{0, 1, 0, 255})},
      {"empty data", UserDefaultsValue(Data{})},
      {"dictionary", Json::parse(R"({"z":1,"a":[true,"x",{"n":1.5}],"empty":{}})")},
      {"array", Json::parse(R"([1,"two",[3]])")},
      {"empty dictionary", Json::object()},
  };
  for (const auto& c : cases) EXPECT_TRUE(defaults()->setObject(c.value, c.name)) << c.name;

  defaults()->reloadFromDisk();
  for (const auto& c : cases) {
    auto read = defaults()->objectForKey(c.name);
    ASSERT_TRUE(read.has_value()) << c.name;
    EXPECT_TRUE(*read == c.value) << c.name;
  }
  // Types survive too: an integral real stays a real, booleans stay booleans.
  EXPECT_TRUE(defaults()->objectForKey("integral real")->json()->is_number_float());
  EXPECT_TRUE(defaults()->objectForKey("true")->json()->is_boolean());
  // Dictionaries keep their order.
  EXPECT_EQ(defaults()->dictionaryForKey("dictionary")->begin().key(), "z");
}

TEST_F(UserDefaultsTest, AbsentIsToldApartFromEmpty) {
  defaults()->setString("", "empty");
  defaults()->setData({}, "emptyData");

  EXPECT_FALSE(defaults()->objectForKey("missing").has_value());
  EXPECT_FALSE(defaults()->stringForKey("missing").has_value());
  ASSERT_TRUE(defaults()->stringForKey("empty").has_value());
  EXPECT_EQ(*defaults()->stringForKey("empty"), "");
  ASSERT_TRUE(defaults()->dataForKey("emptyData").has_value());
  EXPECT_TRUE(defaults()->dataForKey("emptyData")->empty());

  // Typed reads of a missing key give the platform's zero values.
  EXPECT_FALSE(defaults()->boolForKey("missing"));
  EXPECT_EQ(defaults()->integerForKey("missing"), 0);
  EXPECT_EQ(defaults()->doubleForKey("missing"), 0);

  defaults()->removeObjectForKey("empty");
  EXPECT_FALSE(defaults()->objectForKey("empty").has_value());
  defaults()->reloadFromDisk();
  EXPECT_FALSE(defaults()->objectForKey("empty").has_value());
  EXPECT_TRUE(defaults()->objectForKey("emptyData").has_value());
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAreReadButNeverWritten) {
  defaults()->registerDefaults({{"UserAgent", "IPHONE OS/velMora"}, {"limit", 600}});
  defaults()->registerDefault("since", UserDefaultsValue::date(1000));
  defaults()->setInteger(100, "limit");

  EXPECT_EQ(*defaults()->stringForKey("UserAgent"), "IPHONE OS/velMora");
  EXPECT_EQ(*defaults()->dateForKey("since"), 1000);
  EXPECT_EQ(defaults()->integerForKey("limit"), 100);  // the stored value wins
  EXPECT_EQ(defaults()->dictionaryRepresentation().count("UserAgent"), 1u);

  ASSERT_TRUE(defaults()->synchronize());
  Json file = fileContents();
  EXPECT_FALSE(file.contains("UserAgent"));
  EXPECT_FALSE(file.contains("since"));
  EXPECT_EQ(file["limit"], 100);

  defaults()->removeObjectForKey("limit");
  EXPECT_EQ(defaults()->integerForKey("limit"), 600);  // the registered value shows again

  defaults()->reloadFromDisk();  // a relaunch forgets registrations
  EXPECT_FALSE(defaults()->objectForKey("UserAgent").has_value());
  EXPECT_FALSE(defaults()->objectForKey("limit").has_value());
}

TEST_F(UserDefaultsTest, TypedReadsConvertAsThePlatformDoes) {
  struct Case {
    const char* key;
    Json stored;
    std::optional<std::string> text;
    std::int64_t integer;
    double real;
    bool flag;
  };
  const Case cases[] = {
      {"int", 12, "12", 12, 12, true},
      {"real", 1.5, "1.5", 1, 1.5, true},
      {"zero", 0, "0", 0, 0, false},
      {"true", true, "1", 1, 1, true},
      {"leading number", "42abc", "42abc", 42, 42, true},
      {"signed text", "  -7.25", "  -7.25", -7, -7.25, true},
      {"YES", "YES", "YES", 0, 0, true},
      {"no", "no", "no", 0, 0, false},
      {"zeros then digit", "0001", "0001", 1, 1, true},
      {"N", "N", "N", 0, 0, false},
      {"dictionary", Json::object({{"a", 1}}), std::nullopt, 0, 0, false},
  };
  for (const auto& c : cases) defaults()->setObject(c.stored, c.key);
  for (const auto& c : cases) {
    EXPECT_EQ(defaults()->stringForKey(c.key), c.text) << c.key;
    EXPECT_EQ(defaults()->integerForKey(c.key), c.integer) << c.key;
    EXPECT_DOUBLE_EQ(defaults()->doubleForKey(c.key), c.real) << c.key;
    EXPECT_EQ(defaults()->boolForKey(c.key), c.flag) << c.key;
  }
  defaults()->setFloat(1.1f, "float");
  EXPECT_EQ(*defaults()->stringForKey("float"), "1.1");
  EXPECT_FLOAT_EQ(defaults()->floatForKey("float"), 1.1f);
  EXPECT_FALSE(defaults()->dictionaryForKey("int").has_value());
  EXPECT_FALSE(defaults()->arrayForKey("dictionary").has_value());
}

TEST_F(UserDefaultsTest, ValuesWithoutAPropertyListFormAreRefusedWhole) {
  defaults()->setString("kept", "banner");
  EXPECT_FALSE(defaults()->setObject(Json::parse(R"({"a":1,"b":null})"), "banner"));
  EXPECT_FALSE(defaults()->setObject(Json(std::string("a\0b", 3)), "banner"));
  EXPECT_FALSE(defaults()->setDate(-5e9, "banner"));
  EXPECT_EQ(*defaults()->stringForKey("banner"), "kept");

  // A null at the top removes the key, as setting nothing does on the platform.
  EXPECT_TRUE(defaults()->setObject(Json(nullptr), "banner"));
  EXPECT_FALSE(defaults()->objectForKey("banner").has_value());
}

TEST_F(UserDefaultsTest, FileIsNamedByTheBundleIdentifier) {
  EXPECT_EQ(defaults()->filePath(), sandbox::preferences() + "/com.agent.app.plist");

  ProcessServices::startOver();
  sandbox::setRoot(sandboxRoot() + "/home");
  std::string bundle = sandboxRoot() + "/App.app";
  ASSERT_TRUE(FileManager::createDirectoryAtPath(bundle));
  ASSERT_TRUE(plist::writeFile(bundle + "/Info.plist", {{"CFBundleIdentifier", "com.example.agent"}}));
  Bundle::setMainBundlePath(bundle);
  EXPECT_EQ(defaults()->filePath(), sandbox::preferences() + "/com.example.agent.plist");

  ProcessServices::startOver();
  sandbox::setRoot(sandboxRoot() + "/home");
  UserDefaults::setBundleIdentifier("../../escape");
  EXPECT_EQ(defaults()->filePath(), sandbox::preferences() + "/com.agent.app.plist");
}

TEST_F(UserDefaultsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  defaults()->setString("v", "k");
  ASSERT_TRUE(FileManager::writeAtomically(defaults()->filePath(), std::string("not a property list")));
  defaults()->reloadFromDisk();
  EXPECT_FALSE(defaults()->objectForKey("k").has_value());
  EXPECT_EQ(*FileManager::stringWithContentsOfFile(defaults()->filePath() + ".damaged"), "not a property list");

  defaults()->setString("w", "k2");
  defaults()->reloadFromDisk();
  EXPECT_EQ(*defaults()->stringForKey("k2"), "w");
}

TEST_F(UserDefaultsTest, WritesFromSeveralThreadsAreAllKept) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i) UserDefaults::standard()->setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  defaults()->reloadFromDisk();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i) EXPECT_EQ(defaults()->integerForKey("t" + std::to_string(t) + "-" + std::to_string(i)), i);
}

TEST_F(UserDefaultsTest, StartOverDropsTheInstanceButNotTheFile) {
  auto before = defaults();
  before->setBool(true, "flag");
  ProcessServices::startOver();
  sandbox::setRoot(sandboxRoot() + "/home");
  EXPECT_NE(defaults().get(), before.get());
  EXPECT_TRUE(defaults()->boolForKey("flag"));
}

}  // namespace
}  // namespace platform

/*
 * Pins down the session store's contract: what it refuses, what it shares by reference, what a
 * reset keeps and in which order it lists keys. Each test works on a new store, and some build
 * further stores where earlier writes would spoil the check. The main bundle is pointed at a
 * sandbox folder, so that the resource file can be absent, written and rewritten during a test.
 */
#include "signature/handwrite/public/Config.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

// The test framework builds a new fixture object for each test, so no dictionary survives from one
// test to the next.
class ConfigTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    app_ = sandboxRoot() + "/Agent.app";
    ASSERT_TRUE(platform::FileManager::createDirectoryAtPath(app_));
    // The store's resource reads are meant to land in this folder, which starts without a
    // WexoConfig.plist; the missing-file checks depend on that.
    platform::Bundle::setMainBundlePath(app_);
  }
  // Writes to the same path each time, so a second call replaces the first file.
  void writeResource(const Json& items, platform::plist::Format format) {
    ASSERT_TRUE(platform::plist::writeFile(app_ + "/WexoConfig.plist", items, format));
  }

  std::shared_ptr<Config> store = Config::create();
  std::string app_;
};

// Reads a key while the outer dictionary, the context and the inner key are missing in turn. Each
// level must answer with an empty value or null rather than fail.
TEST_F(ConfigTest, GettersAnswerNothingAtAnyMissingLevelAndCreateNothing) {
  EXPECT_TRUE(store->getSignData("20", "SignImage").isEmpty());  // no sign dictionaries at all
  EXPECT_EQ(store->getMyAllInfo(), nullptr);
  EXPECT_EQ(store->getSignCameraInfo("20"), nullptr);
  EXPECT_TRUE(store->getSignCid().empty());
  EXPECT_EQ(store->getMyAllInfo(), nullptr);  // asking made nothing

  auto sign = ConfigDictionary::create();
  sign->set("signImageWidth", "120");
  // The setters answer 0 for a stored value and -1 for a refused one.
  ASSERT_EQ(store->setSignDictionary("20", sign), 0);
  EXPECT_TRUE(store->getSignData("21", "signImageWidth").isEmpty());  // no such context
  EXPECT_TRUE(store->getSignData("20", "SignImage").isEmpty());       // no such inner key
  EXPECT_EQ(store->getSignData("20", "signImageWidth").text(), "120");
  // The two dictionaries made at creation are there, empty.
  ASSERT_TRUE(store->pointStrDic());
  EXPECT_TRUE(store->pointStrDic()->empty());
  EXPECT_TRUE(store->getConfigNSDictionary("1").isEmpty());
}

// Runs the same sequence over five setter and getter pairs, so that they all keep one rule for
// missing keys and values.
TEST_F(ConfigTest, SettersRefuseAMissingKeyOrValueAndChangeNothing) {
  using Setter = std::function<int(const std::string&, ConfigValue)>;
  using Getter = std::function<ConfigValue(const std::string&)>;
  struct Case {
    const char* name;
    Setter set;
    Getter get;
  };
  // The lambdas hold the fixture's store by reference, so the rows share one store. The key "WONo"
  // can be reused because each row reads back through its own getter.
  const std::vector<Case> cases = {
      {"info", [&](auto& k, auto v) { return store->setInfoMyValue(k, v); }, [&](auto& k) { return store->getMyInfo(k); }},
      {"sign", [&](auto& k, auto v) { return store->setSignValue(k, v); }, [&](auto& k) { return store->getSignValue(k); }},
      {"camera", [&](auto& k, auto v) { return store->setCameraPreInfo(k, v); },
       [&](auto& k) { return store->getCameraPreInfoValue(k); }},
      {"config", [&](auto& k, auto v) { return store->setConfigValue(k, v); },
       [&](auto& k) { return store->getConfigNSDictionary(k); }},
      {"free", [&](auto& k, auto v) { return store->setConfigMyValue(k, v); }, [&](auto& k) { return store->getMyValue(k); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusals come before the first good write, to show that nothing is stored, and one is
    // repeated after it, to show that an existing value is neither erased nor replaced.
    EXPECT_EQ(c.set("WONo", ConfigValue()), -1);
    EXPECT_EQ(c.set("WONo", Json()), -1);  // a JSON null is no value either
    EXPECT_EQ(c.set("", "x"), -1);
    EXPECT_TRUE(c.get("WONo").isEmpty());
    EXPECT_EQ(c.set("WONo", "WO-1"), 0);
    EXPECT_EQ(c.set("WONo", ConfigValue()), -1);
    EXPECT_EQ(c.get("WONo").text(), "WO-1");  // unchanged by the refused write
  }
  // A refused write made no dictionary either.
  auto fresh = Config::create();
  EXPECT_EQ(fresh->setInfoMyValue("WONo", ConfigValue()), -1);
  EXPECT_EQ(fresh->getMyAllInfo(), nullptr);
  EXPECT_EQ(fresh->setTableValue("data", ConfigValue()), -1);
  EXPECT_TRUE(fresh->getTableValue("data").isEmpty());
}

// Callers may change a fetched dictionary in place and rely on the store seeing it; a getter that
// returned a copy would break them.
TEST_F(ConfigTest, FetchedDictionariesAreTheStoredOnes) {
  auto record = ConfigDictionary::create();
  record->set("SignerData", Json{{"Width", "200"}});
  ASSERT_EQ(store->setInfoMyValue("20", record), 0);
  ASSERT_EQ(store->setSignDictionary("20", ConfigDictionary::create()), 0);

  // The write goes through one getter and is read back through another, without a setter call in
  // between.
  store->getSignDictionary("20")->set("SignerGeo", Json{{"Latitude", "31.2"}});
  EXPECT_EQ(store->getSignData("20", "SignerGeo").json().at("Latitude"), "31.2");
  store->getMyInfo("20").dictionary()->set("SignerData", Json{{"Width", "300"}});
  // The caller's own handle sees the change too, because the store kept the object it was given.
  EXPECT_EQ(record->get("SignerData").json().at("Width"), "300");
  // Compares pointers, so an equal copy would not pass.
  EXPECT_EQ(store->getMyAllInfo()->get("20").dictionary(), record);
}

// Fills the store's different dictionaries first, so that the checks after the reset can find a
// leftover in any of those they read.
TEST_F(ConfigTest, ResetKeepsOnlyTheCameraHandOver) {
  auto photo = platform::ui::Image::create({4, 3});
  store->setCameraPreInfo("preCameraDB", photo);
  store->setCameraPreInfo("preCameraInfoDB", Json{{"Cid", "50"}});
  auto sign = ConfigDictionary::create();
  sign->set("SignImage", platform::ui::Image::create({10, 10}));
  store->setSignDictionary("20", sign);
  store->setSignCameraInfo("20", photo);
  store->setInfoMyValue("WONo", "WO-1");
  store->setInfoMyValue("DataArray", Json::array({Json{{"Cid", "53"}, {"Format", "media/wave"}}}));
  store->pointStrDic()->set("20", Json{{"pointString", "eJwDAAAAAAE="}, {"pointCount", "0"}});
  store->setConfigValue("1", ConfigDictionary::create());
  // The second argument is the text of template ids joined with '#', which setConfigTid() later
  // hands out.
  store->setTableValue("rows", "1#2");
  store->setConfigMyValue("free", "x");
  store->setSignCamera("free", "y");

  store->reset();
  // The very same picture object must survive, not just one of equal size.
  EXPECT_EQ(store->getCameraPreInfoValue("preCameraDB").image(), photo);
  EXPECT_FALSE(store->getCameraPreInfoValue("preCameraInfoDB").isEmpty());
  EXPECT_TRUE(store->getSignCid().empty());
  EXPECT_EQ(store->getSignCameraInfo("20"), nullptr);
  EXPECT_TRUE(store->getMyInfo("WONo").isEmpty());
  EXPECT_TRUE(store->getMyInfo("DataArray").isEmpty());
  EXPECT_TRUE(store->pointStrDic()->empty());
  EXPECT_TRUE(store->getConfigNSDictionary("1").isEmpty());
  EXPECT_TRUE(store->getTableValue("tid").isEmpty());
  EXPECT_TRUE(store->getMyValue("free").isEmpty());
  EXPECT_TRUE(store->getSignCamera("free").isEmpty());
  // The dictionaries stay: the info dictionary is there, empty.
  ASSERT_TRUE(store->getMyAllInfo());
  EXPECT_TRUE(store->getMyAllInfo()->empty());
}

// Template ids are handed out by position: the first goes to the package with the lowest number.
// With "a#b" the packages 2 and 10 get a and b, and 33 gets none.
TEST_F(ConfigTest, TemplateIdsGoToThePackagesInIntegerOrder) {
  struct Case {
    const char* tid;
    std::vector<std::pair<const char*, const char*>> expected;  // key, tid (nullptr: none)
  };
  // The second row has one id more than there are packages, and the extra "d" is dropped. Text
  // without a '#' counts as a single id.
  const std::vector<Case> cases = {
      {"a#b#c", {{"2", "a"}, {"10", "b"}, {"33", "c"}}},
      {"a#b#c#d", {{"2", "a"}, {"10", "b"}, {"33", "c"}}},
      {"a#b", {{"2", "a"}, {"10", "b"}, {"33", nullptr}}},
      {"solo", {{"2", "solo"}, {"10", nullptr}, {"33", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tid);
    // A new store for each row, since ids left from a longer row would hide that a shorter one
    // assigns none.
    auto s = Config::create();
    // The keys are added out of order, and sorting them as text would put "10" before "2"; only
    // integer order gives the expected result.
    for (const char* key : {"10", "2", "33"}) ASSERT_EQ(s->setConfigValue(key, ConfigDictionary::create()), 0);
    s->setConfigTid();  // no table data yet: nothing happens
    EXPECT_TRUE(s->getConfigValue("2", "tid").isEmpty());
    ASSERT_EQ(s->setTableValue(Json::array(), c.tid), 0);
    s->setConfigTid();
    for (const auto& [key, tid] : c.expected) {
      auto got = s->getConfigValue(key, "tid");
      if (tid) EXPECT_EQ(got.text(), tid) << key;
      else EXPECT_TRUE(got.isEmpty()) << key;
    }
  }
}

// Each call adds to the context's list instead of replacing the last photo, and the order of the
// calls is the order of the list.
TEST_F(ConfigTest, PhotosWhileSigningAppendInCallOrder) {
  auto first = platform::ui::Image::create({1, 1});
  auto second = platform::ui::Image::create({2, 2});
  store->setSignCameraInfo("20", first);
  store->setSignCameraInfo("20", second);
  auto list = store->getSignCameraInfo("20");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].image(), first);
  EXPECT_EQ((*list)[1].image(), second);
  store->clearSignCameraInfo("20");
  // Clearing leaves an empty list, whereas a context that never had a photo answers null.
  EXPECT_TRUE(store->getSignCameraInfo("20")->empty());
}

// Sorted as text the keys would come out as 20, 200, 21, 3.
TEST_F(ConfigTest, SignContextsAreListedInIntegerOrder) {
  for (const char* key : {"200", "21", "3", "20"}) store->setSignDictionary(key, ConfigDictionary::create());
  EXPECT_EQ(store->getSignCid(), (std::vector<std::string>{"3", "20", "21", "200"}));
}

// Goes from no file to an XML file to a binary one at the same path, with different values, so a
// cached first read would be caught.
TEST_F(ConfigTest, ResourceItemsAreReadAfreshInEitherFormat) {
  EXPECT_EQ(store->getItemValue("Cert_Number"), Config::kMissingItemText);  // no file
  EXPECT_FALSE(store->getxml("Cert").has_value());

  writeResource(Json{{"Cert", "MIIB"}, {"Cert_Number", "1001"}}, platform::plist::Format::Xml);
  EXPECT_EQ(store->getItemValue("Cert_Number"), "1001");
  writeResource(Json{{"Cert", "MIIC"}, {"Cert_Number", 1002}}, platform::plist::Format::Binary);
  // The second file holds a number here, and getItemValue() answers with its text; getxml() below
  // keeps the JSON type.
  EXPECT_EQ(store->getItemValue("Cert_Number"), "1002");  // the changed file, read again
  EXPECT_EQ(store->getxml("Cert"), Json("MIIC"));
  EXPECT_EQ(store->getxml("Cert_Number"), Json(1002));

  // A file that exists but lacks the key gives the same answers as no file at all.
  EXPECT_EQ(store->getItemValue("Missing"), Config::kMissingItemText);
  EXPECT_FALSE(store->getxml("Missing").has_value());
}

// The package helpers are static, change the dictionary passed in and return that same one. A null
// dictionary gives null and none is made.
TEST_F(ConfigTest, PackageDictionaryHelpers) {
  auto dict = ConfigDictionary::create();
  EXPECT_EQ(Config::getPackageDic("Tid", "7", dict), dict);
  EXPECT_EQ(dict->get("Tid").text(), "7");
  EXPECT_EQ(Config::getPackageDic("Tid", ConfigValue(), dict)->get("Tid").text(), "7");  // no value: unchanged
  EXPECT_EQ(Config::getPackageDic("Tid", "8", nullptr), nullptr);
  // This helper takes the value before the key, the reverse of getPackageDic(): "9" is stored
  // under "Other".
  EXPECT_EQ(Config::getAllPackageDic("9", "Other", dict)->get("Other").text(), "9");
  EXPECT_EQ(Config::getAllPackageDic("9", "Other", nullptr), nullptr);

  store->setConfigValue("5", dict);
  EXPECT_EQ(store->getMyidPackageDic("5").dictionary(), dict);
  EXPECT_TRUE(store->getMyidPackageDic("6").isEmpty());
  // Releasing drops the store's package dictionary, while dict itself lives on through the test's
  // own handle.
  store->releaseMyConfig();
  EXPECT_TRUE(store->getMyidPackageDic("5").isEmpty());
  EXPECT_EQ(store->setConfigValue("5", dict), 0);  // made again by the next write
}

}  // namespace

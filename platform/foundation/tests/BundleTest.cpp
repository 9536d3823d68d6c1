/*
 * Checks bundle lookup and property list reading against real files in the test sandbox. SetUp
 * builds a small application folder with an Info.plist and makes it the main bundle. The tests
 * then read its dictionary, look up resources and open bundles nested inside it. The last test
 * works on property list bytes in memory and does not use the folder.
 */
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

using FM = FileManager;

// Gives each test a freshly written Agent.app and points the process-wide main bundle at it, so a
// test may redirect the main bundle without affecting the setup of the next.
class BundleTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    // Comes first because the paths below are built from sandboxRoot().
    PlatformTest::SetUp();
    app_ = sandboxRoot() + "/Agent.app";
    // The empty name creates the application folder itself, ahead of the folders inside it.
    for (const char* folder : {"", "/images", "/VelmoraSDKBundle.bundle", "/nested.bundle"})
      ASSERT_TRUE(FM::createDirectoryAtPath(app_ + folder));
    for (const char* file : {"/config.plist", "/logo.png", "/logo@2x.png", "/Logo.PNG", "/images/arrow.png",
                             "/VelmoraSDKBundle.bundle/appList.json", "/plain"})
      ASSERT_TRUE(FM::writeAtomically(app_ + file, std::string("x")));
    // Lies beside the bundle and really exists, so a failed lookup of "../outside" shows that the
    // path was refused, not that the file was missing.
    ASSERT_TRUE(FM::writeAtomically(sandboxRoot() + "/outside.png", std::string("secret")));
    // Mixes texts, a boolean and an integer, so the tests can see that types survive the binary
    // format. The test of the dictionary size counts these seven entries; adding one here means
    // changing that number.
    Json info = {{"CFBundleIdentifier", "com.example.agent"},
                 {"CFBundleShortVersionString", "3.2.1"},
                 {"CFBundleVersion", "321"},
                 {"CFBundleDisplayName", "展业"},
                 {"KDropAppID", "drop-app-7"},
                 {"UIRequiresFullScreen", true},
                 {"Build", 42}};
    ASSERT_TRUE(plist::writeFile(app_ + "/Info.plist", info, plist::Format::Binary));
    // Set last, when Info.plist and the resources are already on disk.
    Bundle::setMainBundlePath(app_);
  }

  std::string app_;
};

TEST_F(BundleTest, MainBundleReadsItsInfoDictionary) {
  auto main = Bundle::mainBundle();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->bundlePath(), app_);
  EXPECT_EQ(main->resourcePath(), app_);
  EXPECT_EQ(main->bundleIdentifier(), "com.example.agent");
  EXPECT_EQ(*main->objectForInfoDictionaryKey("CFBundleShortVersionString"), "3.2.1");
  EXPECT_EQ(*main->objectForInfoDictionaryKey("CFBundleDisplayName"), "展业");
  EXPECT_EQ(*main->objectForInfoDictionaryKey("KDropAppID"), "drop-app-7");
  EXPECT_EQ(*main->objectForInfoDictionaryKey("UIRequiresFullScreen"), true);
  EXPECT_EQ(*main->objectForInfoDictionaryKey("Build"), 42);
  EXPECT_FALSE(main->objectForInfoDictionaryKey("PushServiceURL").has_value());
  EXPECT_EQ(main->infoDictionary().size(), 7u);
  // Compares addresses, not contents: both calls must hand out the same object.
  EXPECT_EQ(Bundle::mainBundle().get(), main.get());  // read once

  // A folder without Info.plist, or no folder at all, answers an empty dictionary.
  Bundle::setMainBundlePath(sandboxRoot() + "/nothing-here");
  // mainBundle() still answers an object for a missing folder, only with nothing in it, whereas
  // bundleWithPath answers none.
  EXPECT_TRUE(Bundle::mainBundle()->infoDictionary().empty());
  EXPECT_FALSE(Bundle::mainBundle()->bundleIdentifier().has_value());
  EXPECT_FALSE(Bundle::bundleWithPath(sandboxRoot() + "/nothing-here"));
}

TEST_F(BundleTest, ResourceLookupIsCaseSensitiveAndStaysInside) {
  auto main = Bundle::mainBundle();
  struct Case {
    const char* name;
    const char* type;
    const char* subdirectory;
    const char* found;  // relative to the bundle; nullptr = none
  };
  // Besides plain hits, the rows cover a wrong case in name or type, a type given with its dot, a
  // full file name with an empty type, and a file in a subfolder that is found only when the
  // folder is named. The last four rows try to leave the bundle through the name, the subdirectory
  // or an absolute path, or give no name at all.
  const Case cases[] = {
      {"config", "plist", "", "/config.plist"},
      {"config", "PLIST", "", nullptr},
      {"logo", "png", "", "/logo.png"},
      {"Logo", "PNG", "", "/Logo.PNG"},
      {"logo", "PNG", "", nullptr},
      {"logo", ".png", "", "/logo.png"},
      {"config.plist", "", "", "/config.plist"},
      {"plain", "", "", "/plain"},
      {"arrow", "png", "images", "/images/arrow.png"},
      {"arrow", "png", "", nullptr},
      {"VelmoraSDKBundle", "bundle", "", "/VelmoraSDKBundle.bundle"},
      {"../outside", "png", "", nullptr},
      {"outside", "png", "..", nullptr},
      {"/etc/passwd", "", "", nullptr},
      {"", "", "", nullptr},
  };
  for (const auto& c : cases) {
    auto path = main->pathForResource(c.name, c.type, c.subdirectory);
    if (c.found)
      EXPECT_EQ(path, app_ + c.found) << c.name << "." << c.type;
    else
      EXPECT_FALSE(path.has_value()) << c.name << "." << c.type << " -> " << path.value_or("");
  }
  // The comparison is sensitive to order as well as content. Logo.PNG is absent because the type
  // matches by case, and images/arrow.png because subfolders are not searched.
  EXPECT_EQ(main->pathsForResourcesOfType("png"),
            (std::vector<std::string>{app_ + "/logo.png", app_ + "/logo@2x.png"}));
  EXPECT_EQ(main->pathsForResourcesOfType("png", "images"), std::vector<std::string>{app_ + "/images/arrow.png"});
  EXPECT_TRUE(main->pathsForResourcesOfType("png", "..").empty());
}

TEST_F(BundleTest, ResourceBundlesInsideTheMainBundle) {
  // The name is given without its extension; the lookup supplies ".bundle".
  auto sdk = Bundle::mainBundle()->bundleNamed("VelmoraSDKBundle");
  ASSERT_TRUE(sdk);
  EXPECT_EQ(sdk->bundlePath(), app_ + "/VelmoraSDKBundle.bundle");
  EXPECT_EQ(sdk->pathForResource("appList", "json"), app_ + "/VelmoraSDKBundle.bundle/appList.json");
  // This folder has no Info.plist, and the bundle is usable all the same.
  EXPECT_TRUE(sdk->infoDictionary().empty());
  EXPECT_FALSE(Bundle::mainBundle()->bundleNamed("Missing"));

  // The trailing slash must not show up in bundlePath(), or paths built from it would contain a
  // double slash.
  auto byPath = Bundle::bundleWithPath(app_ + "/nested.bundle/");
  ASSERT_TRUE(byPath);
  EXPECT_EQ(byPath->bundlePath(), app_ + "/nested.bundle");
}

TEST_F(BundleTest, PropertyListsReadBothFormsAndRefuseWhatTheyCannotHold) {
  // Holds "&" and "<", which XML must escape, along with non-ASCII text, a negative integer, a
  // real, a boolean and nested collections, one of them empty.
  Json value = {{"text", "中文 & <tag>"}, {"int", -3}, {"real", 2.5}, {"flag", false},
                {"list", {1, "two", Json::object()}}, {"dict", {{"z", 1}, {"a", 2}}}};
  for (auto format : {plist::Format::Xml, plist::Format::Binary}) {
    auto bytes = plist::serialize(value, format);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(plist::parse(*bytes), value);
  }
  // Property lists have no null, so serializing one fails as a whole and does not drop the entry.
  EXPECT_FALSE(plist::serialize({{"a", nullptr}}).has_value());
  EXPECT_FALSE(plist::parse(dataFromString("definitely not a plist")).has_value());
  EXPECT_FALSE(plist::parse(Data{}).has_value());

  // Dates and data from property lists written elsewhere read as number and base64 text.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>when</key><date>2001-01-01T00:01:00Z</date>
<key>bytes</key><data>AAEC</data>
</dict></plist>)";
  auto read = plist::parse(dataFromString(xml));
  ASSERT_TRUE(read);
  // The date is one minute after the start of 2001 in UTC, so the expected number is kEpochOffset
  // plus 60 seconds.
  EXPECT_DOUBLE_EQ((*read)["when"].get<double>(), plist::kEpochOffset + 60);
  EXPECT_EQ((*read)["bytes"], "AAEC");
}

}  // namespace
}  // namespace platform

/*
 * Checks how a plug-in's manifest becomes data the cache can use: checksums, the flattened content
 * table, the encrypted copy on disk, the version read from it, and the version request with its
 * answer. The tests feed literal JSON to the helpers, and requests are inspected as they are
 * built, without a server to answer them. A stored manifest is written with
 * saveDownloadedVersionFile() and reads back only under the same key and initialisation vector.
 * Input that cannot be used gives an empty optional, or version "0" from readPluginVersion().
 */
#include "hybrid-framework/cache/KVWebCacheChecksum.h"
#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"
#include "hybrid-framework/cache/KVWebCacheOperation.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceProfile.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"

using namespace webcache_test;

namespace {

class ManifestTest : public WebCacheTest {};

TEST_F(ManifestTest, ChecksumIsTheMiddleOfTheMd5InLowerCase) {
  // The MD5 of abc is 900150983cd24fb0d6963f7d28e17f72. Leaving out the first 8 and the last 8 of
  // its 32 digits gives the 16 expected here.
  EXPECT_EQ(KVWebCacheChecksum::checksumOfData(platform::dataFromString("abc")), "3cd24fb0d6963f7d");
  EXPECT_EQ(KVWebCacheChecksum::checksumOfData({}), std::nullopt);  // an empty file matches nothing
  const std::string path = platform::sandbox::documents() + "/abc.txt";
  writeText(path, "abc");
  EXPECT_EQ(KVWebCacheChecksum::checksumOfFile(path), "3cd24fb0d6963f7d");
  writeText(path, "");
  EXPECT_EQ(KVWebCacheChecksum::checksumOfFile(path), std::nullopt);
  // A missing file is answered like an empty one, with no checksum at all.
  EXPECT_EQ(KVWebCacheChecksum::checksumOfFile(path + ".missing"), std::nullopt);
}

TEST_F(ManifestTest, ContentTreeFlattensIntoKeyPaths) {
  // Each key is the chain of names from the root, joined by slashes. The folder "empty" adds no
  // key, a number 1 counts as true for "encrypted", and the space in "a b.png" is kept as it is.
  const Json content = Json::parse(R"([
    {"name": "index.html", "checksum": "aaaa", "encrypted": false},
    {"name": "css", "children": [{"name": "main.css", "checksum": "bbbb", "encrypted": 1},
                                 {"name": "empty", "children": []}]},
    {"name": "img", "children": [{"name": "a b.png", "checksum": "cccc", "encrypted": true}]}
  ])");
  auto table = KVWebFileCache::parserVersionFileMD5Dictionary(content);
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, (KVWebCacheContentTable{{"/index.html", {"aaaa", false}},
                                            {"/css/main.css", {"bbbb", true}},
                                            {"/img/a b.png", {"cccc", true}}}));
}

TEST_F(ManifestTest, OneBadNodeMakesTheWholeContentTableInvalid) {
  // The fourth case has a good ok.js before a faulty file one level down, and the fifth a
  // well-formed file below a folder named "..". Neither yields a partial table. The last case is
  // an object where a list is needed.
  const char* cases[] = {
      R"([{"name": "a.js", "checksum": "x"}])",                         // no "encrypted"
      R"([{"name": "a.js", "encrypted": false}])",                      // no "checksum"
      R"([{"checksum": "x", "encrypted": false}])",                     // no "name"
      R"([{"name": "ok.js", "checksum": "x", "encrypted": false},
          {"name": "d", "children": [{"name": "b.js", "checksum": "y"}]}])",
      R"([{"name": "..", "children": [{"name": "x.js", "checksum": "y", "encrypted": false}]}])",
      R"([{"name": "a/b.js", "checksum": "x", "encrypted": false}])",
      R"([{"name": "d", "children": "none"}])",
      R"({"name": "a.js"})",
  };
  for (const char* text : cases) EXPECT_FALSE(KVWebFileCache::parserVersionFileMD5Dictionary(Json::parse(text))) << text;
}

TEST_F(ManifestTest, StoredManifestIsEncryptedAndReadsBackOnlyWithTheKey) {
  const Json manifest = manifestFor("p1", 7, {{"/index.html", {"<p>hi</p>"}}});
  // The last argument, false, stores the manifest as the installed one, so it is found at
  // manifestPath().
  ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(manifest, "p1", kKey, false));
  const std::string stored = readText(KVWebCachePaths::manifestPath("p1"));
  EXPECT_EQ(stored.find("pluginStructure"), std::string::npos);  // not in clear
  EXPECT_EQ(KVWebFileCache::loadVersionFileDictionary("p1", kKey), manifest);
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "7");
  // Under a wrong key the plug-in looks as if it had never been installed: no dictionary, and
  // version "0".
  EXPECT_EQ(KVWebFileCache::loadVersionFileDictionary("p1", "another-key-1234"), std::nullopt);
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", "another-key-1234"), "0");

  // The initialisation vector is part of the stored form too.
  KVWebCacheSettings::setInitializationVector("0000000000000000");
  // The key is the right one here, so the changed vector alone makes the manifest unreadable.
  EXPECT_EQ(KVWebFileCache::loadVersionFileDictionary("p1", kKey), std::nullopt);
}

TEST_F(ManifestTest, InstalledVersionText) {
  // A number such as 3.0 is written without its fraction. A "downloadSign" of "NO" turns a stored
  // 12 into "0", while a manifest without that field is treated like one with "YES".
  struct Case {
    Json manifest;
    const char* version;
  } cases[] = {
      {{{"pluginId", "p"}, {"pluginVersion", 3}}, "3"},
      {{{"pluginId", "p"}, {"pluginVersion", 3.0}}, "3"},
      {{{"pluginId", "p"}, {"pluginVersion", 12}, {"downloadSign", "NO"}}, "0"},
      {{{"pluginId", "p"}, {"pluginVersion", 12}, {"downloadSign", "YES"}}, "12"},
      {{{"pluginId", "p"}}, "0"},
  };
  for (const auto& c : cases) {
    // Every case is saved under the same id and replaces the manifest of the case before it.
    ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(c.manifest, "p", kKey, false));
    EXPECT_EQ(KVWebFileCache::readPluginVersion("p", kKey), c.version) << c.manifest.dump();
  }
  EXPECT_EQ(KVWebFileCache::readPluginVersion("never-installed", kKey), "0");
  // An id that is not a plain name gets the same answer as an unknown plug-in.
  EXPECT_EQ(KVWebFileCache::readPluginVersion("../p", kKey), "0");
}

TEST_F(ManifestTest, VersionRequestBody) {
  auto profile = platform::DeviceProfile::current();
  // A fixed identifier makes the request id and the "imei" field predictable.
  profile.fixedDeviceIdentifier = "DEVICE-1";
  useDevice(profile);
  const std::string bundle = sandboxRoot() + "/App.app";
  // The bundle's version, 5.1.0, differs on purpose from the 2.3.0 of the cache's identity. The
  // checks below can so tell that "systemVersion" comes from the bundle and "AppVersion" from the
  // identity.
  writeText(bundle + "/Info.plist",
            R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
            R"(<key>CFBundleShortVersionString</key><string>5.1.0</string></dict></plist>)");
  platform::Bundle::setMainBundlePath(bundle);

  auto body = KVWebCacheDownloadTask::createPluginVersionRequestHead("p1", "12");
  ASSERT_TRUE(body);
  // The request id is the device identifier, an underscore and the time, cut to a whole number.
  EXPECT_EQ((*body)["requestId"], "DEVICE-1_" + std::to_string(static_cast<long>(kStartWallTime)));
  EXPECT_EQ((*body)["appId"], "app-1");
  EXPECT_EQ((*body)["AppVersion"], "2.3.0");
  EXPECT_EQ((*body)["extraInfo"]["imei"], "DEVICE-1");
  EXPECT_EQ((*body)["extraInfo"]["os"], "iOS");
  EXPECT_EQ((*body)["extraInfo"]["systemVersion"], "5.1.0");
  // The version goes in as the text "12" and comes out as a JSON number.
  EXPECT_EQ((*body)["plugins"], Json::parse(R"([{"pluginId": "p1", "pluginVersion": 12}])"));

  EXPECT_EQ((*KVWebCacheDownloadTask::createPluginVersionRequestHead("p1", "1.5"))["plugins"][0]["pluginVersion"], 1.5);
  // The whole text has to be a number. "3a" and "1.2.3" begin with one and are still refused.
  for (const char* bad : {"", "abc", "1.2.3", "3a"})
    EXPECT_FALSE(KVWebCacheDownloadTask::createPluginVersionRequestHead("p1", bad)) << bad;

  auto operation = KVWebCacheOperation::create();
  // A request that asks about no plug-in is not created. Nothing has to listen at this address,
  // since the result tells whether the request could be built.
  EXPECT_FALSE(operation->createPluginVersionRequestOperation("http://127.0.0.1:1/m", Json{{"plugins", Json::array()}},
                                                              nullptr));
  EXPECT_FALSE(operation->createPluginVersionRequestOperation("not a url", *body, nullptr));
  EXPECT_TRUE(operation->createPluginVersionRequestOperation("http://127.0.0.1:1/m", *body, nullptr));
  EXPECT_EQ(operation->request().httpMethod, "POST");
  EXPECT_EQ(operation->request().valueForHTTPHeaderField("Accept-Encoding"), "gzip");
}

TEST_F(ManifestTest, TheRequestedPluginsEntryIsFoundInTheAnswer) {
  const Json answer = Json::parse(R"({"data": [{"pluginId": "other", "resultCode": 0},
                                               {"pluginId": "p1", "resultCode": 20},
                                               {"pluginId": "p1", "resultCode": 0}]})");
  // The answer has two entries for p1 and the first one wins: index 1 with code 20, not index 2
  // with code 0.
  EXPECT_EQ(KVWebCacheOperation::searchPluginInRequestData(answer, "p1", "0"), answer["data"][1]);
  EXPECT_EQ(KVWebCacheOperation::searchPluginInRequestData(answer, "p2", "0"), std::nullopt);
  EXPECT_EQ(KVWebCacheOperation::searchPluginInRequestData(Json::object(), "p1", "0"), std::nullopt);
}

}  // namespace

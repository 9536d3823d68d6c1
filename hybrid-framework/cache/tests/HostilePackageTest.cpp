// Packages written to hurt: broken halfway, declaring more than they hold,
// holding far more than they are, and packages as big as the limit allows.
// Each unpacks whole or not at all, within the package limit, and nothing
// of a refused package is installed later.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/KVZipArchive.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"
#include "platform/foundation/Log.h"

namespace webcache_test {
namespace {

using platform::FileManager;
using standin::ZipPackage;

// Flips a bit of the CRC of the `index`-th entry (from 0), in its local
// header and in the central directory, so the entry's bytes no longer match.
std::string withBadCrc(std::string zip, int index) {
  // Finds the wanted occurrence of a signature. The first search starts at 0, each later one 4
  // bytes past the previous hit, so that it does not find the same signature again; for index 1
  // the loop runs twice. It looks for bytes and does not parse the archive, so the archive must
  // hold more than `index` entries and no signature inside its contents.
  auto patch = [&](const std::string& signature, std::size_t crcOffset) {
    std::size_t at = 0;
    for (int i = 0; i <= index; ++i) at = zip.find(signature, i == 0 ? 0 : at + 4);
    zip[at + crcOffset] = static_cast<char>(zip[at + crcOffset] ^ 0x01);
  };
  // In the zip format the CRC lies 14 bytes into a local header and 16 bytes into a central
  // directory record. Both copies get the same flipped bit, so they still agree with each other
  // and disagree with the data.
  patch(std::string("PK\x03\x04", 4), 14);
  patch(std::string("PK\x01\x02", 4), 16);
  return zip;
}

// Lists files and folders at every depth, relative to the folder. The names are sorted because
// directory iteration has no fixed order. With the error code passed in, a missing folder gives an
// empty list and no exception.
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

class HostilePackageTest : public WebCacheServerTest {};

TEST_F(HostilePackageTest, APackageUnpacksWholeOrNotAtAll) {
  // Switched on for the message that the Capture at the end of the test looks for.
  platform::log::setEnabled(kvwebcache::kLog, true);
  KVWebCacheSettings::setMaximumPackageBytes(1 << 20);
  const std::string zeros(2 << 20, '\0');
  // One of these is 409,600 bytes. Two make 819,200 and fit into the limit of 1,048,576, three
  // make 1,228,800 and do not, so the sum over the entries has to be checked and not just each
  // entry.
  const std::string third(400 << 10, 'x');
  struct Case {
    const char* name;
    std::string package;
    KVZipArchive::Result result;
  } cases[] = {
      {"a wrong CRC in the second entry",
       withBadCrc(ZipPackage().addFile("a.html", "one").addFile("b.html", "two").addFile("c.html", "three").bytes(), 1),
       KVZipArchive::Result::Corrupt},
      // 2 MiB deflate to a few KB: past the 1 MiB limit before anything is written.
      {"one entry past the limit", ZipPackage().addFile("a.html", "one").addFile("zeros.bin", zeros).bytes(),
       KVZipArchive::Result::TooLarge},
      {"entries past the limit together",
       ZipPackage().addFile("1.js", third).addFile("2.js", third).addFile("3.js", third).bytes(),
       KVZipArchive::Result::TooLarge},
      {"within the limit", ZipPackage().addFile("a.html", "one").addFile("d/b.html", "two").bytes(),
       KVZipArchive::Result::Ok},
  };
  const std::string parent = platform::sandbox::documents() + "/unpack";
  const std::string target = parent + "/target";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty parent folder, because the number of items in it is compared
    // below.
    FileManager::removeItemAtPath(parent);
    writeText(target + "/kept.html", "kept");
    const std::string zip = parent + "/package.zip";
    writeText(zip, c.package);
    // unzip() is given the limit as an argument. unzipFile(), further down, is given none and
    // still keeps to the configured one.
    EXPECT_EQ(KVZipArchive::unzip(zip, target, KVWebCacheSettings::maximumPackageBytes()), c.result);
    // A good package is added to what the target already holds; after a refused one the target is
    // as it was. The folder d counts as an item of its own in the listing.
    const std::vector<std::string> expected =
        c.result == KVZipArchive::Result::Ok ? std::vector<std::string>{"a.html", "d", "d/b.html", "kept.html"}
                                             : std::vector<std::string>{"kept.html"};
    EXPECT_EQ(listing(target), expected);
    // No staging folder is left beside the target.
    EXPECT_EQ(listing(parent).size(), expected.size() + 2);  // the target folder and the package
    EXPECT_EQ(readText(target + "/kept.html"), "kept");
  }
  // Through the cache, the refusal names the limit.
  platform::log::Capture log;
  writeText(parent + "/big.zip", ZipPackage().addFile("z", zeros).bytes());
  EXPECT_FALSE(KVWebFileCache::unzipFile(parent + "/big.zip", target + "/big"));
  EXPECT_TRUE(log.contains("the package holds more than the limit of 1048576 bytes"));
  // The default is 256 MiB, or 268,435,456 bytes, and is not changed by the smaller limit set
  // above.
  EXPECT_EQ(KVWebCacheSettings::kDefaultMaximumPackageBytes, 256 << 20);
}

TEST_F(HostilePackageTest, WhatARefusedPackageLeftIsNotInstalledByTheNextAnswer) {
  install("p1", 1, {{"/index.html", {"v1"}}, {"/app.js", {"var v = 1;"}}});
  // Version 2: its package breaks in its second entry.
  const std::string bad =
      withBadCrc(ZipPackage().addFile("index.html", "v2").addFile("app.js", "var v = 2;").bytes(), 1);
  server_->route("/bad/p1.zip", standin::Reply::bytes(bad, "application/zip"));
  // Files left in the download folder are installed when a later answer lets the version stand. A
  // half unpacked version 2 would therefore surface in the second half of this test.
  Json entry = manifestFor("p1", 2, {{"/index.html", {"v2"}}, {"/app.js", {"var v = 2;"}}});
  entry["pluginStructure"]["incremental"] = true;
  // The checksum and the size are those of the broken package, so the download itself passes and
  // the failure comes from unpacking.
  entry["pluginStructure"]["files"] = {{{"uri", server_->url("/bad/p1.zip")},
                                        {"checksum", standin::pluginCacheChecksum(bad)},
                                        {"size", bad.size()}}};
  plugins_->setEntryOverride("p1", entry);
  Results refused;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", refused.block()));
  ASSERT_TRUE(waitFor([&] { return refused.ended(); }));
  EXPECT_EQ(refused.last(), KVWEBCACHERESULT_FAILED);
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1") + "/index.html"));

  // The server then says version 1 stands.
  Json stands = manifestFor("p1", 1, {{"/index.html", {"v1"}}, {"/app.js", {"var v = 1;"}}});
  stands["resultCode"] = 20;
  plugins_->setEntryOverride("p1", stands);
  // A fresh object, because `refused` has already ended and waiting on it again would return at
  // once.
  Results next;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", next.block()));
  ASSERT_TRUE(waitFor([&] { return next.ended(); }));
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/index.html"), "v1");
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/app.js"), "var v = 1;");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "1");
  // The folder itself must be gone, not just its files, once the answer that version 1 stands has
  // been dealt with.
  EXPECT_FALSE(FileManager::isDirectoryAtPath(KVWebCachePaths::downloadFolder("p1")));
}

TEST_F(HostilePackageTest, APackageFileIsDownloadedOnlyUpToThePackageLimit) {
  // 64 KiB is 65,536 bytes, while the package's single entry holds 102,400.
  KVWebCacheSettings::setMaximumPackageBytes(64 << 10);
  const std::string big = ZipPackage().addFile("index.html", std::string(100 << 10, 'x'), false).bytes();
  server_->route("/big/p1.zip", standin::Reply::bytes(big, "application/zip"));
  Json entry = manifestFor("p1", 2, {{"/index.html", {"v2"}}});
  // The file entry names no size of its own, and its checksum fits the bytes the server sends, so
  // a wrong checksum is not what makes this download fail.
  entry["pluginStructure"]["files"] = {{{"uri", server_->url("/big/p1.zip")},
                                        {"checksum", standin::pluginCacheChecksum(big)}}};
  plugins_->setEntryOverride("p1", entry);
  Results results;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", results.block()));
  ASSERT_TRUE(waitFor([&] { return results.ended(); }));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  // What had arrived before the limit was reached is not kept as a package to be continued or
  // installed later.
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1") + "/p1.zip"));
}

TEST_F(HostilePackageTest, APackageFileIsDownloadedOnlyUpToTheSizeItsManifestDeclares) {
  const std::string big = ZipPackage().addFile("index.html", std::string(100 << 10, 'x'), false).bytes();
  server_->route("/big/p1.zip", standin::Reply::bytes(big, "application/zip"));
  Json entry = manifestFor("p1", 2, {{"/index.html", {"v2"}}});
  entry["pluginStructure"]["files"] = {{{"uri", server_->url("/big/p1.zip")},
                                        {"checksum", standin::pluginCacheChecksum(big)}}};
  // The size is declared for the plug-in structure as a whole and not in the file entry. It is
  // 10,240 bytes, against more than 102,400 in the package, and this test sets no package limit.
  entry["pluginStructure"]["size"] = 10 << 10;  // far below what comes
  plugins_->setEntryOverride("p1", entry);
  Results results;
  ASSERT_TRUE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", results.block()));
  ASSERT_TRUE(waitFor([&] { return results.ended(); }));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1") + "/p1.zip"));
}

}  // namespace
}  // namespace webcache_test

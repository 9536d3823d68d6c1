// Starting the offline cache against the stand-in server: the finish codes,
// the shipped copy, the version order, the diff walk and the names it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "offline-cache/manager/JQCacheManifest.h"
#include "offline-cache/tests/OfflineCacheTestSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPClient.h"
#include "standin/servers/TestCertificates.h"

using namespace offline_test;
using platform::Json;
using Fault = OfflineCacheServer::Fault;

namespace {

class OfflineManagerTest : public OfflineCacheTest {};

TEST_F(OfflineManagerTest, EachWayAStartEndsHasItsCode) {
  struct Case {
    const char* label;
    std::function<void(OfflineCacheServer&)> serve;
    int code;
    bool manifestApplied;
  };
  const Case cases[] = {
      {"update applied", [](OfflineCacheServer&) {}, 0, true},
      {"version file dropped", [](OfflineCacheServer& w) { w.setFault("webVersion.json", Fault::DropConnection); }, 1, false},
      {"version file 404 page", [](OfflineCacheServer& w) { w.setFault("webVersion.json", Fault::NotFound); }, 2, false},
      {"version file not JSON", [](OfflineCacheServer& w) { w.setVersionBody("mfMD5=1"); }, 2, false},
      {"manifest dropped", [](OfflineCacheServer& w) { w.setFault("manifest.json", Fault::DropConnection); }, 3, false},
      {"manifest 404 page", [](OfflineCacheServer& w) { w.setFault("manifest.json", Fault::NotFound); }, 4, false},
      {"manifest an array", [](OfflineCacheServer& w) { w.setManifestBody("[1, 2]"); }, 4, false},
      {"wwwroot not a list", [](OfflineCacheServer& w) { w.setManifestBody(R"({"wwwroot": {}})"); }, 4, false},
      {"manifest 50000 levels deep",
       [](OfflineCacheServer& w) {
         std::string deep = R"({"wwwroot": )";
         // Each level opens an array and an object, and the second loop closes both, so the text
         // is balanced JSON and its depth is the reason for the refusal. It ends with code 4, like
         // a manifest of the wrong shape.
         for (int i = 0; i < 50000; ++i) deep += R"([{"name": "d", "folder": 1, "children": )";
         deep += "[]";
         for (int i = 0; i < 50000; ++i) deep += "}]";
         w.setManifestBody(deep + "}");
       },
       4, false},
      {"support 1", [](OfflineCacheServer& w) { w.setSupport("1"); }, 5, false},
      {"support missing", [](OfflineCacheServer& w) { w.setSupport(std::nullopt); }, 5, false},
      {"support a number", [](OfflineCacheServer& w) { w.setVersionBody(R"({"mfMD5": "X", "support": 0})"); }, 5, false},
  };
  for (const auto& c : cases) {
    // The first case leaves an applied manifest.json on disk. Without this removal the later cases
    // would find it and fail the check that no manifest was applied.
    FileManager::removeItemAtPath(workingCopy());
    auto server = standin::LocalServer::start();
    ASSERT_TRUE(server);
    OfflineCacheServer web(*server);
    web.publish(webRoot());
    c.serve(web);
    // The block holds the vector by shared pointer, so a call that arrives after this pass has
    // ended still writes to live memory.
    auto codes = std::make_shared<std::vector<int>>();
    manager_->startWebCacheWithRootDirectory(kRoot, web.domain(), "", "", true,
                                             [codes](int code) { codes->push_back(code); });
    platform::RunLoop::main().runUntil([&] { return !codes->empty(); }, 15);
    // Runs whatever is still queued after the first code. A block called twice would then leave
    // two entries, and the comparison with a one-element vector would fail.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(*codes, std::vector<int>{c.code}) << c.label;
    EXPECT_EQ(web.requestsTo("webVersion.json"), 1u) << c.label;
    // Codes 1 and 2 end at the version file, so the manifest is not requested. Code 5 expects one
    // manifest request: a refused support value does not stop the start before that request.
    EXPECT_EQ(web.requestsTo("manifest.json"), c.code >= 3 || c.code == 0 ? 1u : 0u) << c.label;
    EXPECT_EQ(readText(workingFile("manifest.json")).has_value(), c.manifestApplied) << c.label;
    // Only an applied update lists files.
    EXPECT_EQ(JQCache::share()->manifestURLsArray().size(), c.manifestApplied ? webRoot().size() : 0u) << c.label;
    server->stop();
  }
}

TEST_F(OfflineManagerTest, TheSharedManagerInstallsTheSharedURLCache) {
  // Nothing in this test installs the cache; the fixture's call to JQCacheManager::share() came
  // before it. The capacities below are 4 * 1024 * 1024 and 1024 * 1024 * 1024.
  auto shared = platform::net::URLCache::sharedURLCache();
  EXPECT_EQ(shared, JQCache::share());
  EXPECT_EQ(shared->memoryCapacity(), 4194304u);
  EXPECT_EQ(shared->diskCapacity(), 1073741824u);
  EXPECT_EQ(shared->diskPath(), "");
  EXPECT_EQ(JQCacheManager::share(), manager_);
  EXPECT_TRUE(manager_->openLog());
  EXPECT_TRUE(platform::log::enabled("jqcache"));
  // Called without an argument, openLog reports the state; with one it sets it, and the "jqcache"
  // log channel follows.
  manager_->openLog(false);
  EXPECT_FALSE(platform::log::enabled("jqcache"));
}

TEST_F(OfflineManagerTest, OverHTTPSOnlyATrustedServerIsChecked) {
  const auto& certificates = standin::TestCertificates::shared();
  // The authority file has to be in place before the first HTTPS start, since the trusted pass
  // depends on it to accept the server's certificate.
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  for (bool trusted : {true, false}) {
    FileManager::removeItemAtPath(workingCopy());
    auto server = standin::LocalServer::startHttps(trusted ? certificates.trustedServer()
                                                                     : certificates.untrustedServer());
    ASSERT_TRUE(server);
    OfflineCacheServer web(*server);
    web.publish(webRoot());
    auto codes = std::make_shared<std::vector<int>>();
    manager_->startWebCacheWithRootDirectory(kRoot, web.domain(), "", "", true,
                                             [codes](int code) { codes->push_back(code); });
    platform::RunLoop::main().runUntil([&] { return !codes->empty(); }, 15);
    // An untrusted certificate ends in code 1, the same as a dropped version request, and the
    // manifest is not asked for.
    EXPECT_EQ(*codes, std::vector<int>{trusted ? 0 : 1}) << trusted;
    EXPECT_EQ(web.requestsTo("manifest.json"), trusted ? 1u : 0u) << trusted;
    server->stop();
  }
}

TEST_F(OfflineManagerTest, WithoutTheCheckTheBlockGetsZeroAtOnceAndTheListIsRebuilt) {
  installServerRoot();
  // installServerRoot has already filled the tables. Beginning a site with nothing in it comes in
  // between, so the list checked below has to be the work of the next start.
  JQCache::share()->beginSite({});
  int code = -1;
  // The plain reference to a local is enough here because, with the check off, the block runs
  // inside the call.
  manager_->startWebCacheWithRootDirectory(kRoot, web_->domain(), "", "", false, [&](int c) { code = c; });
  EXPECT_EQ(code, 0);  // before the call returned
  // installServerRoot cleared the request log at its end, so zero means that this start rebuilt
  // its list from the working copy without the network.
  EXPECT_EQ(server_->requestCount(), 0u);
  std::vector<std::string> expected;
  // webRoot() is a sorted map, so the expected order is css/app.css, img/logo.png, index.html,
  // js/app.js, and the cache's list has to match it in order as well as content.
  for (const auto& [path, bytes] : webRoot()) expected.push_back(path);
  EXPECT_EQ(JQCache::share()->manifestURLsArray(), expected);
  EXPECT_EQ(JQCache::share()->manifestMD5Dict()["css/app.css"], OfflineCacheServer::digest(webRoot()["css/app.css"]));
}

TEST_F(OfflineManagerTest, TheFirstStartAfterAnInstallCopiesTheShippedRootAndChecksOnce) {
  shipServerRoot();
  // The working copy exists but holds no root.plist, so no app version is recorded for it and the
  // shipped root is installed over it.
  writeText(workingFile("stale.js"), "left by an older install");
  EXPECT_EQ(startCode(), 0);
  for (const auto& [path, bytes] : webRoot()) EXPECT_EQ(readText(workingFile(path)), bytes) << path;
  // The install replaces the directory as a whole. Merging the shipped files into it would have
  // left stale.js behind.
  EXPECT_FALSE(FileManager::fileExistsAtPath(workingFile("stale.js")));
  EXPECT_EQ(platform::plist::readFile(workingFile("root.plist")), (Json{{"version", "1.0"}}));
  // The shipped version agrees with the server's: no manifest request.
  EXPECT_EQ(web_->requestsTo("webVersion.json"), 1u);
  EXPECT_EQ(web_->requestsTo("manifest.json"), 0u);
  // The list is full although no manifest was requested, so it comes from the manifest shipped
  // with the root.
  EXPECT_EQ(JQCache::share()->manifestURLsArray().size(), webRoot().size());

  // The next start of the same app version keeps the working copy.
  writeText(workingFile("stale.js"), "kept");
  // root.plist now records 1.0, equal to the app's version, so the shipped root is not installed
  // again and stale.js survives.
  EXPECT_EQ(startCode(), 0);
  EXPECT_EQ(readText(workingFile("stale.js")), "kept");
  EXPECT_TRUE(FileManager::isExcludedFromBackup(workingCopy()));
  // The request log was not cleared between the two starts, so the count of 2 is one version check
  // for each.
  EXPECT_EQ(web_->requestsTo("webVersion.json"), 2u);
  EXPECT_EQ(web_->requestsTo("manifest.json"), 0u);
}

TEST_F(OfflineManagerTest, TheShippedCopyReplacesTheWorkingCopyOnlyForANewerAppVersion) {
  struct Case {
    const char* stored;
    const char* app;
    bool copied;
  };
  // Versions compare number by number: 1.10 is newer than 1.9, though as text it would sort first.
  // Missing parts count as zero, so 1 equals 1.0, while 2.0.1 is newer than 2.0.
  const Case cases[] = {
      {"1.9", "1.10", true}, {"1.10", "1.9", false}, {"1.10", "1.10", false}, {"1", "1.0", false}, {"2.0", "2.0.1", true},
  };
  shipServerRoot();
  for (const auto& c : cases) {
    FileManager::removeItemAtPath(workingCopy());
    // The working copy starts with just stale.js and root.plist. Afterwards stale.js tells whether
    // it was kept, and index.html whether the shipped root was copied in.
    writeText(workingFile("stale.js"), "from the older version");
    platform::plist::writeFile(workingFile("root.plist"), {{"version", c.stored}});
    setAppVersion(c.app);
    EXPECT_EQ(startCode(), 0) << c.stored << " under " << c.app;
    EXPECT_EQ(FileManager::fileExistsAtPath(workingFile("stale.js")), !c.copied) << c.stored << " under " << c.app;
    // A start that copies nothing still finishes with 0, yet index.html is absent: a start does
    // not download the files that the manifest lists.
    EXPECT_EQ(FileManager::fileExistsAtPath(workingFile("index.html")), c.copied) << c.stored << " under " << c.app;
    // The recorded version follows the app even downwards. With 1.10 stored and app 1.9 nothing is
    // copied, but root.plist then says 1.9.
    EXPECT_EQ(platform::plist::readFile(workingFile("root.plist")), (Json{{"version", c.app}}));
  }
}

TEST_F(OfflineManagerTest, AChangedEntryDeletesExactlyThatFile) {
  for (const std::string changed : {"index.html", "css/app.css"}) {
    // Forces a new install on the second pass. Otherwise root.plist would still say 1.0, the
    // shipped root would be skipped, and the index.html deleted in the first pass would still be
    // missing when installServerRoot compares the files.
    FileManager::removeItemAtPath(workingCopy());
    web_->publish(webRoot());
    installServerRoot();
    web_->setFile(changed, "changed on the server");
    EXPECT_EQ(startCode(), 0) << changed;
    EXPECT_EQ(web_->requestsTo("manifest.json"), 1u) << changed;
    for (const auto& [path, bytes] : webRoot())
      EXPECT_EQ(FileManager::fileExistsAtPath(workingFile(path)), path != changed) << changed << ": " << path;
    EXPECT_EQ(readText(workingFile("manifest.json")), web_->manifestBody()) << changed;
    // The table already holds the new digest, so the file fetched later is compared with the
    // server's new content and not with the deleted one.
    EXPECT_EQ(JQCache::share()->manifestMD5Dict()[changed], OfflineCacheServer::digest("changed on the server"));
    // Only the changed entry's file goes: nothing was fetched during the start.
    EXPECT_EQ(web_->requestsTo(changed), 0u);
  }
}

TEST_F(OfflineManagerTest, ARefusedUpdateDeletesNothing) {
  for (std::optional<std::string> support : {std::optional<std::string>("1"), std::optional<std::string>()}) {
    web_->publish(webRoot());
    // installServerRoot asserts finish code 0, which a support value left from the pass before
    // could prevent, so it is set back to "0" before the root is shipped.
    web_->setSupport("0");
    installServerRoot();
    const std::string oldManifest = *readText(workingFile("manifest.json"));
    web_->setFile("js/app.js", "window.appVersion = 'v2';");
    web_->setSupport(support);
    EXPECT_EQ(startCode(), 5);
    for (const auto& [path, bytes] : webRoot()) EXPECT_EQ(readText(workingFile(path)), bytes) << path;
    EXPECT_EQ(readText(workingFile("manifest.json")), oldManifest);
    // The old files and the old manifest stay on disk, but the cache lists none of them after a
    // refused start.
    EXPECT_TRUE(JQCache::share()->manifestURLsArray().empty());
  }
}

TEST_F(OfflineManagerTest, NamesThatAreNotOnePathComponentTouchNothingOutsideTheRoot) {
  // This sentinel sits beside the root directory, exactly where www/../sentinel.txt would lead.
  // The second one lies in the sandbox's home.
  const std::string sentinel = platform::sandbox::documents() + "/sentinel.txt";
  const std::string homeSentinel = platform::sandbox::home() + "/sentinel.txt";
  writeText(sentinel, "keep");
  writeText(homeSentinel, "keep");
  struct Case {
    std::string root, versionName, manifestName;
  };
  // The rows spoil the root first, then the version name, then the manifest name. An empty root is
  // refused, while an empty version or manifest name is accepted, as the other starts here pass
  // both empty. A backslash counts as a separator too.
  const Case refused[] = {
      {"", "", ""},        {".", "", ""},          {"..", "", ""},        {"a/b", "", ""},     {"a\\b", "", ""},
      {kRoot, "..", ""},   {kRoot, "../v.json", ""}, {kRoot, "", "a/b"}, {kRoot, "", "."},
  };
  for (const auto& c : refused) {
    std::vector<int> codes;
    manager_->startWebCacheWithRootDirectory(c.root, web_->domain(), c.versionName, c.manifestName, true,
                                             [&](int code) { codes.push_back(code); });
    // Checked before the run loop turns, so a refused name has to report its code within the call.
    // The code is 1, as for a failed version request, though no request is made.
    EXPECT_EQ(codes, std::vector<int>{1}) << c.root << " " << c.versionName << " " << c.manifestName;
    // Drains the queue while codes is still in scope, because the block refers to it directly. It
    // also gives a stray request time to show up in the count below.
    platform::RunLoop::main().runUntilIdle();
  }
  EXPECT_EQ(server_->requestCount(), 0u);
  // With an empty root or ".", the working copy's path would be Documents itself, and replacing
  // the copy would take the whole directory with it.
  EXPECT_TRUE(FileManager::isDirectoryAtPath(platform::sandbox::documents()));
  EXPECT_EQ(readText(sentinel), "keep");
  EXPECT_EQ(readText(homeSentinel), "keep");

  // A manifest naming entries that would leave the root: skipped.
  const std::string other = "somewhere.js";
  Json manifest = OfflineCacheServer::manifestFor(webRoot());
  manifest["wwwroot"].push_back({{"name", ".."}, {"lastModified", "00000000"}});
  manifest["wwwroot"].push_back({{"name", "a/b"}, {"lastModified", "00000000"}});
  manifest["wwwroot"].push_back({{"name", ""}, {"lastModified", "00000000"}});
  // Joined to its folder, the child would be ../sentinel.txt. If the walk took it, the update
  // would treat the file as a changed entry and delete the sentinel.
  manifest["wwwroot"].push_back({{"name", ".."}, {"folder", true},
                                 {"children", {{{"name", "sentinel.txt"}, {"lastModified", "00000000"}}}}});
  manifest["wwwroot"].push_back({{"name", other}, {"lastModified", "00000000"}});
  web_->setManifestBody(manifest.dump());
  // Refused entries do not fail the update: they are left out and the start still finishes with 0.
  EXPECT_EQ(startCode(), 0);
  EXPECT_EQ(readText(sentinel), "keep");
  EXPECT_TRUE(FileManager::isDirectoryAtPath(workingCopy()));
  auto listed = JQCache::share()->manifestURLsArray();
  // Four files from webRoot() plus somewhere.js make five. That entry comes after the refused
  // ones, so skipping one does not end the walk.
  EXPECT_EQ(listed.size(), webRoot().size() + 1);
  EXPECT_NE(std::find(listed.begin(), listed.end(), other), listed.end());
}

TEST_F(OfflineManagerTest, AStartReplacesTheOneBeforeIt) {
  // The first start installs the shipped copy on the background queue; the
  // second, made before that ends, is the only one that reports.
  shipServerRoot();
  std::vector<int> first, second;
  manager_->startWebCacheWithRootDirectory(kRoot, web_->domain(), "", "", true, [&](int c) { first.push_back(c); });
  manager_->startWebCacheWithRootDirectory(kRoot, web_->domain(), "", "", false, [&](int c) { second.push_back(c); });
  EXPECT_EQ(second, std::vector<int>{0});
  // The first start's copy has to finish and its follow-up has to run on the main loop before an
  // empty first proves anything. The order matters, because the worker may post to the main loop.
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<int>{0});
  EXPECT_EQ(server_->requestCount(), 0u);  // the replaced start's copy did not go on to the check

  // Two quick starts with the check: only the second block runs, once.
  server_->clearRequests();
  first.clear();
  second.clear();
  manager_->startWebCacheWithRootDirectory(kRoot, web_->domain(), "", "", true, [&](int c) { first.push_back(c); });
  manager_->startWebCacheWithRootDirectory(kRoot, web_->domain(), "", "", true, [&](int c) { second.push_back(c); });
  platform::RunLoop::main().runUntil([&] { return !second.empty(); }, 10);
  // The second block may run before the first start's version request has been answered. Waiting
  // for both requests and then for an idle loop gives the replaced start its chance to report
  // wrongly.
  platform::RunLoop::main().runUntil([&] { return web_->requestsTo("webVersion.json") >= 2; }, 10);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<int>{0});
}

// A manifest as deep as the parser takes, with long names and a file at
// every level: the walk runs without recursion, and a path longer than any
// file system takes is skipped, so the listing stays linear in the manifest.
TEST_F(OfflineManagerTest, ADeepManifestWithLongNamesIsWalkedWithinThePathLimit) {
  const std::string name(200, 'n');
  Json root = Json::array();
  Json* level = &root;
  for (int depth = 0; depth < 400; ++depth) {
    level->push_back(Json{{"name", "f" + std::to_string(depth)}, {"lastModified", "ABCDEF01"}});
    level->push_back(Json{{"name", name}, {"folder", 1}, {"children", Json::array()}});
    // The file is entry 0 and the folder entry 1. Both are pushed before the pointer moves down,
    // and a level is not touched again afterwards, so the pointer is not invalidated by a growing
    // array.
    level = &(*level)[1]["children"];
  }
  JQCache::Listing listing;
  platform::log::Capture capture;
  // Calls the walk directly with an empty prefix, so neither the server nor the working copy plays
  // a part.
  JQCacheManifest::getURLsFromManifest(root, "", listing);
  ASSERT_FALSE(listing.empty());
  // Each folder adds 201 bytes, its name and a slash. The file at depth 20 has a path of 4020 + 3
  // = 4023 bytes and is listed; at depth 21 the folders alone take 4221. So f0 to f20 remain, 21
  // entries.
  for (const auto& [path, digest] : listing) EXPECT_LE(path.size(), 4096u);
  // Levels whose folders' names alone fill 4096 bytes list nothing.
  EXPECT_EQ(listing.size(), 4096u / (name.size() + 1) + 1);
  EXPECT_EQ(listing.count("f0"), 1u);
}

}  // namespace

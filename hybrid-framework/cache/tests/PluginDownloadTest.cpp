/*
 * Runs enabling and downloading of plug-ins from end to end against a local test server: version
 * request, package download, unpacking, installation and the results reported to the caller. A
 * test publishes a release or overrides the server's answer, starts a call with the block of a
 * Results object, waits until that object has what it needs, and then compares installed files,
 * stored version and recorded requests. Gates hold replies back at the server, so that the state
 * of the queue and of running tasks can be looked at midway. The queue and the cache are shared
 * instances, so several tests also check that a finished task has left the queue.
 */
#include "hybrid-framework/cache/KVWebCache.h"
#include "hybrid-framework/cache/KVWebCacheDownloadQueue.h"
#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"
#include "hybrid-framework/cache/KVWebCacheManager.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

using namespace webcache_test;
using platform::FileManager;
using standin::ZipPackage;

namespace {

class PluginDownloadTest : public WebCacheServerTest {
 protected:
  // The tag appears in the text of every file, so a test can tell from an installed file which
  // release it came from. `packages` is the number of zips the release is split into, each fetched
  // by its own request.
  PluginRelease release(const std::string& id, int version, const std::string& tag, int packages = 1) {
    PluginRelease r;
    r.pluginId = id;
    r.version = version;
    r.packages = packages;
    r.files = {{"/index.html", {"<p>" + tag + "</p>"}},
               {"/css/main.css", {"/* " + tag + " */"}},
               {"/js/app.js", {"var v = '" + tag + "';"}}};
    return r;
  }
  // The return value says whether the download was accepted. How it went arrives later, through
  // the block of `results`.
  bool download(const std::string& id, Results& results) {
    return KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), id, results.block());
  }
  // False means that the download was refused at once or that it did not end while waitFor() was
  // waiting.
  bool downloadAndWait(const std::string& id, Results& results) {
    if (!download(id, results)) return false;
    return waitFor([&] { return results.ended(); });
  }
  // The path starts with a slash, like the keys of a release's files, and is simply appended to
  // the folder.
  std::string installed(const std::string& id, const std::string& path) const {
    return readText(KVWebCachePaths::filesFolder(id) + path);
  }
  // Counts requests by the start of their path since the server's record was last cleared. Version
  // requests do not count, while a second or partial request for the same package does.
  std::size_t packageRequests() const {
    std::size_t n = 0;
    for (const auto& r : server_->requests())
      if (platform::text::hasPrefix(r.path, "/plugin-packages/")) ++n;
    return n;
  }
};

// ---- enabling -------------------------------------------------------------------

TEST_F(PluginDownloadTest, EnablingAsksTheServerAndAFirstManifestIsServedAtOnce) {
  // A published release is all the server needs here; nothing is installed on the device yet.
  plugins_->publish(release("p1", 3, "v3"));
  Results results;
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), plugins_->manifestUrl(), "p1",
                                                            true, results.block()));
  ASSERT_TRUE(waitFor([&] { return !results.calls.empty(); }));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(platform::value::getInt(*results.calls[0].first, "pluginVersion"), 3);

  auto request = server_->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_TRUE(platform::text::containsIgnoreCase(request->header("Accept-Encoding"), "gzip"));
  EXPECT_TRUE(platform::text::hasPrefix(request->header("Content-Type"), "application/json"));
  // With nothing installed, the version sent is 0.
  EXPECT_EQ(plugins_->versionRequests().back()["plugins"], Json::parse(R"([{"pluginId":"p1","pluginVersion":0}])"));

  auto cache = KVWebCache::sharedInstance();
  EXPECT_TRUE(cache->isCurrentWebCachePlugin("p1"));
  EXPECT_EQ(cache->pluginVersion(), "3");
  EXPECT_EQ(cache->domain(), plugins_->siteUrl("p1"));
  EXPECT_EQ(packageRequests(), 0u);  // enabling downloads no package

  // Enabled again, it sends the version it serves; the server lets it stand.
  Results again;
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), plugins_->manifestUrl(), "p1",
                                                            true, again.block()));
  ASSERT_TRUE(waitFor([&] { return !again.calls.empty(); }));
  EXPECT_EQ(again.last(), KVWEBCACHERESULT_SUCCESS);
  // No package was fetched in between, so this 3 comes from the manifest that the first call
  // received and not from installed files.
  EXPECT_EQ(plugins_->versionRequests().back()["plugins"][0]["pluginVersion"], 3);
}

TEST_F(PluginDownloadTest, VersionAnswersAndTheirResults) {
  plugins_->publish(release("p1", 3, "v3"));
  // `entry` replaces the server's answer for p1 alone, `answer` the whole body. The cases show
  // that a missing "resultCode" at the top does not count as a failure, while a 5 there fails the
  // request even though p1's own entry says 20.
  struct Case {
    const char* label;
    std::optional<Json> entry;   // for p1
    std::optional<Json> answer;  // the whole body
    int status = 200;
    KVWebCacheResult expected;
  } cases[] = {
      {"version stands (20)", Json{{"pluginId", "p1"}, {"resultCode", 20}}, std::nullopt, 200, KVWEBCACHERESULT_SUCCESS},
      {"version stands (21)", Json{{"pluginId", "p1"}, {"resultCode", 21}}, std::nullopt, 200, KVWEBCACHERESULT_SUCCESS},
      {"plug-in failure", Json{{"pluginId", "p1"}, {"resultCode", 7}}, std::nullopt, 200, KVWEBCACHERESULT_FAILED},
      {"no resultCode at the top", std::nullopt,
       Json{{"data", {{{"pluginId", "p1"}, {"resultCode", 20}}}}}, 200, KVWEBCACHERESULT_SUCCESS},
      {"top-level failure", std::nullopt, Json{{"resultCode", 5}, {"data", {{{"pluginId", "p1"}, {"resultCode", 20}}}}},
       200, KVWEBCACHERESULT_FAILED},
      {"other plug-ins only", std::nullopt, Json{{"resultCode", 0}, {"data", {{{"pluginId", "p9"}, {"resultCode", 20}}}}},
       200, KVWEBCACHERESULT_FAILED},
  };
  for (const auto& c : cases) {
    // Both overrides are set in every round, so that an empty one takes the place of what the
    // previous case left.
    plugins_->setEntryOverride("p1", c.entry);
    plugins_->setAnswerOverride(c.answer);
    Results results;
    ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), plugins_->manifestUrl(), "p1",
                                                              true, results.block()))
        << c.label;
    ASSERT_TRUE(waitFor([&] { return !results.calls.empty(); })) << c.label;
    // The whole list is compared and not just the last code, so a case that had reported twice by
    // now would fail.
    EXPECT_EQ(results.codes(), std::vector<KVWebCacheResult>{c.expected}) << c.label;
  }
  // A failing endpoint.
  server_->route("POST", "/broken/manifest", standin::Reply::json("{}", 500));
  Results broken;
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), server_->url("/broken/manifest"),
                                                            "p1", true, broken.block()));
  ASSERT_TRUE(waitFor([&] { return !broken.calls.empty(); }));
  EXPECT_EQ(broken.codes(), std::vector<KVWebCacheResult>{KVWEBCACHERESULT_FAILED});
}

TEST_F(PluginDownloadTest, LocalModesAnswerAtOnceWithoutTheServer) {
  install("p1", 2, {{"/index.html", {"x"}}});
  // The first three domains mark a local page, the second with the marker in the middle of the
  // URL. In the last two it is `update` being false that keeps the server out, and then the result
  // depends on whether the plug-in is installed.
  struct Case {
    std::string domain;
    bool update;
    std::string pluginId;
    KVWebCacheResult expected;
  } cases[] = {
      {"kvhackfile://p1/index", true, "p1", KVWEBCACHERESULT_SUCCESS},
      {"http://x/kvhackfile://p1", true, "p1", KVWEBCACHERESULT_SUCCESS},
      {"file:///pages/p1", true, "p1", KVWEBCACHERESULT_SUCCESS},
      {plugins_->siteUrl("p1"), false, "p1", KVWEBCACHERESULT_SUCCESS},
      {plugins_->siteUrl("p2"), false, "p2", KVWEBCACHERESULT_FAILED},  // nothing on the device
  };
  for (const auto& c : cases) {
    // Starts empty and is compared right after the call, without waiting. A block called later,
    // from the run loop, would leave it empty and fail the comparison.
    std::optional<KVWebCacheResult> code;
    ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(
        c.domain, plugins_->manifestUrl(), c.pluginId, c.update,
        [&code](const std::optional<Json>& dictionary, KVWebCacheResult result) {
          // A local answer carries no dictionary, unlike the answer with a first manifest from the
          // server.
          EXPECT_FALSE(dictionary);
          code = result;
        }))
        << c.domain;
    EXPECT_EQ(code, c.expected) << c.domain;  // called before enabling returns
  }
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(PluginDownloadTest, AnEmptyManifestUrlMeansTheBuiltInEndpoint) {
  plugins_->publish(release("p1", 1, "v1"));
  // The built-in address gets the test server's port, so a request to the default endpoint arrives
  // here.
  KVWebCacheSettings::setManifestPort(server_->port());
  EXPECT_EQ(KVWebCacheSettings::builtInManifestURL(),
            "http://127.0.0.1:" + std::to_string(server_->port()) + "/tsrmf/manifest");
  Results results;
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), "", "p1", true, results.block()));
  ASSERT_TRUE(waitFor([&] { return !results.calls.empty(); }));
  EXPECT_EQ(server_->requestsTo("/tsrmf/manifest").size(), 1u);
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
}

TEST_F(PluginDownloadTest, WithoutAnIdentityNothingIsEnabledOrDownloaded) {
  // Drops the identity that the fixture had set. The sandbox root is then set again to the same
  // home folder.
  platform::ProcessServices::startOver();
  platform::sandbox::setRoot(sandboxRoot() + "/home");
  // Each of the three calls lacks one part: the version, the app id or the key. None may leave
  // half an identity behind, which is why the app id is read afterwards.
  EXPECT_FALSE(KVInterface_HybridCache::initCache("app", "", kKey));
  EXPECT_FALSE(KVInterface_HybridCache::initCache("", "1", kKey));
  EXPECT_FALSE(KVInterface_HybridCache::initCache("app", "1", ""));
  EXPECT_EQ(KVWebCacheManager::shareInstance()->appId(), "");
  bool called = false;
  auto block = [&called](const std::optional<Json>&, KVWebCacheResult) { called = true; };
  EXPECT_FALSE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), plugins_->manifestUrl(), "p1",
                                                             true, block));
  // A local page needs no server, but without an identity it is refused as well.
  EXPECT_FALSE(KVInterface_HybridCache::enablePluginWebCache("file:///p1", "", "p1", false, block));
  EXPECT_FALSE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "p1", block));
  EXPECT_FALSE(KVInterface_HybridCache::enablePluginWebCache("", "", "p1", false, block));
  // From here on the identity is complete, so the next two refusals are due to the ids, which are
  // not plain names.
  EXPECT_TRUE(KVInterface_HybridCache::initCache("app", "1", kKey));
  EXPECT_FALSE(KVInterface_HybridCache::enablePluginWebCache("file:///x", "", "../p1", false, block));
  EXPECT_FALSE(KVInterface_HybridCache::downloadPluginCacheFile(plugins_->manifestUrl(), "a/b", block));
  // A refused call is reported by its return value alone; the block is not called.
  EXPECT_FALSE(called);
  EXPECT_EQ(server_->requestCount(), 0u);
}

// ---- background downloads -------------------------------------------------------

TEST_F(PluginDownloadTest, AFirstDownloadInstallsWithProgressRisingToOne) {
  plugins_->publish(release("p1", 2, "v2", 2));
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  ASSERT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  // Holds the progress of the last counted call. Equal values in a row are allowed, a step back is
  // not.
  double previous = 0;
  for (const auto& [dictionary, code] : results.calls) {
    ASSERT_TRUE(dictionary);
    // These calls carry a dictionary too but are left out of the progress check.
    if (code == KVWEBCACHERESULT_INVALID) continue;
    ASSERT_TRUE(code == KVWEBCACHERESULT_PROGRESS || code == KVWEBCACHERESULT_SUCCESS) << code;
    // The default of -1 lies below the starting value 0, so a call without the field fails the
    // next check and does not pass for zero progress.
    const double progress = platform::value::getNumber(*dictionary, "downloadProgress", -1);
    EXPECT_GE(progress, previous);
    EXPECT_LE(progress, 1.0);
    previous = progress;
  }
  EXPECT_EQ(previous, 1.0);
  EXPECT_EQ(packageRequests(), 2u);
  EXPECT_EQ(installed("p1", "/index.html"), "<p>v2</p>");
  EXPECT_EQ(installed("p1", "/js/app.js"), "var v = 'v2';");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "2");
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1")));
  // A task that stayed in the queue would make the next download of p1 report progress and start
  // nothing.
  EXPECT_FALSE(KVWebCacheDownloadQueue::sharedInstance()->findPluginInDownloadTaskQueue("p1"));

  // What was installed is served.
  Results enabled;
  // With `update` false the version on the device is enabled without asking the server, so an
  // empty manifest URL is enough.
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache(plugins_->siteUrl("p1"), "", "p1", false, enabled.block()));
  ASSERT_TRUE(waitFor([&] { return !enabled.calls.empty(); }));
  // The part of the URL after the plug-in's site address is looked up among the installed files,
  // here /css/main.css.
  auto answer = KVInterface_HybridCache::interceptForRequest(platform::net::URLRequest(plugins_->siteUrl("p1") + "/css/main.css"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(platform::stringFromData(answer->data), "/* v2 */");
}

TEST_F(PluginDownloadTest, AnIncrementThatCannotBeInstalledFailsWithEightAndStaysForLater) {
  // A file stands where the increment needs a folder.
  install("p1", 1, {{"/index.html", {"<p>v1</p>"}}, {"/css", {"not a folder"}}});
  // The increment brings /css/main.css, but the installed version has a plain file named css, so
  // the folder cannot be made.
  PluginRelease next = release("p1", 2, "v2");
  next.incrementalFrom = 1;
  next.changed = {"/css/main.css"};
  plugins_->publish(next);
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "1");
  // The failed increment leaves the old page and the old version number in place together.
  EXPECT_EQ(installed("p1", "/index.html"), "<p>v1</p>");
  // The increment waits in the download area; installing it again reports 8 again.
  EXPECT_TRUE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1") + "/css/main.css"));
  // Asked directly, the task gives its own code for a failed installation, while the caller of a
  // download just sees KVWEBCACHERESULT_FAILED.
  EXPECT_EQ(KVWebCacheDownloadTask::finishedFileDataDownload("p1", true), kvtask::kInstallFailed);
  EXPECT_FALSE(KVWebCacheDownloadQueue::sharedInstance()->findPluginInDownloadTaskQueue("p1"));
}

TEST_F(PluginDownloadTest, AFullUpdateReplacesTheInstalledVersion) {
  install("p1", 1, release("p1", 1, "v1").files);
  writeText(KVWebCachePaths::filesFolder("p1") + "/js/extra.js", "left from v1");
  plugins_->publish(release("p1", 2, "v2"));
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  // The request names the installed version, 1, which is what the server is asked to compare with.
  EXPECT_EQ(plugins_->versionRequests().back()["plugins"][0]["pluginVersion"], 1);
  EXPECT_EQ(installed("p1", "/index.html"), "<p>v2</p>");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "2");
}

TEST_F(PluginDownloadTest, AnIncrementalUpdateThatReplacesAFileInstalls) {
  install("p1", 1, release("p1", 1, "v1").files);
  // Tagged "v1" although it is version 2, so that its files equal the installed ones. Just
  // index.html gets a new text below, and it is also the one path listed as changed.
  PluginRelease next = release("p1", 2, "v1");
  next.files["/index.html"] = {"<p>v2</p>"};
  next.incrementalFrom = 1;
  next.changed = {"/index.html"};
  plugins_->publish(next);
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(installed("p1", "/index.html"), "<p>v2</p>");
  // app.js is not part of the increment and must survive it.
  EXPECT_EQ(installed("p1", "/js/app.js"), "var v = 'v1';");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "2");
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1")));
}

TEST_F(PluginDownloadTest, AVersionThatStandsEndsAfterTheVersionRequest) {
  install("p1", 3, release("p1", 3, "v3").files);
  plugins_->publish(release("p1", 3, "v3"));
  // Both codes mean that the installed version stands, and they have to be handled alike.
  for (const int code : {20, 21}) {
    plugins_->setEntryOverride("p1", Json{{"pluginId", "p1"}, {"resultCode", code}});
    Results results;
    ASSERT_TRUE(downloadAndWait("p1", results));
    // Success is the single report: no progress comes before it, because there is nothing to
    // fetch.
    EXPECT_EQ(results.codes(), std::vector<KVWebCacheResult>{KVWEBCACHERESULT_SUCCESS}) << code;
    // The final report still carries full progress, so a caller that follows the number sees the
    // end.
    EXPECT_EQ(platform::value::getNumber(*results.calls.back().first, "downloadProgress"), 1.0);
  }
  EXPECT_EQ(packageRequests(), 0u);
}

TEST_F(PluginDownloadTest, AnIncrementLeftInTheDownloadAreaIsFinishedWhenTheVersionStands) {
  install("p1", 1, {{"/index.html", {"v1"}}});
  // Stands for an earlier download that was unpacked but not yet installed.
  writeText(KVWebCachePaths::downloadFolder("p1") + "/index.html", "v2");
  // The server offers no new version. The files already in the download folder are installed
  // before success is reported, and the folder is then removed.
  plugins_->setEntryOverride("p1", Json{{"pluginId", "p1"}, {"resultCode", 20}});
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(installed("p1", "/index.html"), "v2");
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1")));
}

TEST_F(PluginDownloadTest, APackageLeftCompleteByAnInterruptedDownloadInstallsWithoutFetchingIt) {
  const Json entry = plugins_->publish(release("p1", 2, "v2"));
  const std::string uri = entry["pluginStructure"]["files"][0]["uri"];
  // Fetches the package the plain way to get its exact bytes, since a copy on disk is accepted
  // only if it matches the checksum in the manifest.
  auto whole = platform::net::HTTPClient::shared()->sendSynchronousRequest(platform::net::URLRequest(uri));
  ASSERT_EQ(whole.statusCode(), 200);
  // A download is stored under the last part of its URI, so the prepared copy has to carry that
  // name to be found.
  const std::string name = uri.substr(uri.rfind('/') + 1);
  writeText(KVWebCachePaths::downloadFolder("p1") + "/" + name, whole.text());
  // The fetch above is itself a package request and has to be forgotten before packageRequests()
  // is compared with 0.
  server_->clearRequests();

  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(packageRequests(), 0u);
  EXPECT_EQ(installed("p1", "/index.html"), "<p>v2</p>");
}

TEST_F(PluginDownloadTest, APartialPackageIsContinuedWithARange) {
  const Json entry = plugins_->publish(release("p1", 2, "v2"));
  const std::string uri = entry["pluginStructure"]["files"][0]["uri"];
  auto whole = platform::net::HTTPClient::shared()->sendSynchronousRequest(platform::net::URLRequest(uri));
  const std::string name = uri.substr(uri.rfind('/') + 1);
  // The first 40 bytes, 0 to 39, are what an interrupted transfer would have left.
  writeText(KVWebCachePaths::downloadFolder("p1") + "/" + name, whole.text().substr(0, 40));
  server_->clearRequests();

  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  // The server records paths, so the scheme and host are cut off the URI.
  auto fetched = server_->requestsTo(uri.substr(uri.find("/plugin-packages/")));
  ASSERT_EQ(fetched.size(), 1u);
  // Byte positions count from 0, so with 40 bytes on disk the rest begins at position 40. The open
  // end asks for everything that follows.
  EXPECT_EQ(fetched[0].header("Range"), "bytes=40-");
  // A readable file from the package shows that the old and the new part were joined correctly.
  EXPECT_EQ(installed("p1", "/css/main.css"), "/* v2 */");
}

TEST_F(PluginDownloadTest, APackageWithAnEntryLeavingItsFolderFailsItsInstallation) {
  install("p1", 1, {{"/index.html", {"v1"}}});
  const std::string bad = ZipPackage().addFile("index.html", "v2").addFile("../../evil.js", "x").bytes();
  server_->route("/bad/p1.zip", standin::Reply::bytes(bad, "application/zip"));
  Json entry = manifestFor("p1", 2, {{"/index.html", {"v2"}}});
  // The checksum fits the package, so the download passes and the failure arises when it is
  // unpacked.
  entry["pluginStructure"]["files"] = {{{"uri", server_->url("/bad/p1.zip")},
                                        {"checksum", standin::pluginCacheChecksum(bad)}}};
  plugins_->setEntryOverride("p1", entry);

  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  // Two levels above webcache/p1/files is webcache, and two levels above the download folder
  // webcache/p1_tmp is the documents folder. Neither may have received the file.
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::root() + "/evil.js"));
  EXPECT_FALSE(FileManager::fileExistsAtPath(platform::sandbox::documents() + "/evil.js"));
  // The refused package must be deleted, as a complete package in this folder is installed by the
  // next download without being fetched.
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::downloadFolder("p1") + "/p1.zip"));
  EXPECT_EQ(installed("p1", "/index.html"), "v1");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "1");
}

TEST_F(PluginDownloadTest, AFileWithTheWrongChecksumEndsTheTaskAndIsNotKept) {
  Json entry = plugins_->publish(release("p1", 2, "v2"));
  // The server still sends the intact package; it is the manifest that now declares a checksum the
  // bytes do not have.
  entry["pluginStructure"]["files"][0]["checksum"] = "0000000000000000";
  plugins_->setEntryOverride("p1", entry);
  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  // A package that was kept would be found as a leftover by the next download.
  EXPECT_TRUE(KVWebFileCache::findZipFileInPluginDownloadFolder("p1").empty());
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "0");
}

TEST_F(PluginDownloadTest, AfterAFailedFileTheTaskCancelsItsOtherDownloadsAndReportsNoMore) {
  Json entry = plugins_->publish(release("p1", 2, "v2"));
  Json files = entry["pluginStructure"]["files"];
  // A second file at an address the server has no package for. It fails while the first is still
  // held back.
  files.push_back({{"uri", server_->url("/missing/p1-x.zip")}, {"checksum", "1111111111111111"}});
  entry["pluginStructure"]["files"] = files;
  plugins_->setEntryOverride("p1", entry);
  // Keeps the real package in flight, so that there is a download left to cancel when the other
  // one fails.
  plugins_->setPackageGate("packages");

  Results results;
  ASSERT_TRUE(downloadAndWait("p1", results));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_FAILED);
  // A copy of the reports at the moment the task ended. Any call made after the gate opens would
  // make the later list longer.
  const auto reported = results.codes();
  EXPECT_FALSE(KVWebCacheDownloadQueue::sharedInstance()->findPluginInDownloadTaskQueue("p1"));
  server_->openGate("packages");
  // The worker queues are drained first, because their work may still post to the main run loop,
  // which is emptied next. Comparing earlier could miss a late report.
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(results.codes(), reported);
}

// ---- the queue -------------------------------------------------------------------

TEST_F(PluginDownloadTest, TwoTasksRunAndAThirdWaits) {
  for (const char* id : {"a", "b", "c"}) plugins_->publish(release(id, 1, id));
  // No version request is answered until this gate opens, so tasks that have started stay running
  // while the queue is looked at.
  plugins_->setVersionGate("versions");
  Results a, b, c;
  ASSERT_TRUE(download("a", a));
  ASSERT_TRUE(download("b", b));
  ASSERT_TRUE(download("c", c));
  auto queue = KVWebCacheDownloadQueue::sharedInstance();
  // The queue lists the newest task first, yet a and b, added first, are the ones that run.
  EXPECT_EQ(queue->queuedPluginIds(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(queue->downloadingTaskCount(), 2);
  // Waits until both running tasks have reached the server. With c not started, no third request
  // can join them.
  ASSERT_TRUE(waitFor([&] { return server_->waitingAt("versions") == 2; }));
  EXPECT_FALSE(queue->taskForPlugin("c")->hasStarted());

  server_->openGate("versions");
  ASSERT_TRUE(waitFor([&] { return a.ended() && b.ended() && c.ended(); }));
  EXPECT_EQ(a.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(c.last(), KVWEBCACHERESULT_SUCCESS);
  const auto requests = plugins_->versionRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2]["plugins"][0]["pluginId"], "c");  // started only when a slot was free
  EXPECT_EQ(queue->downloadingTaskCount(), 0);
  EXPECT_TRUE(queue->queuedPluginIds().empty());
}

TEST_F(PluginDownloadTest, ATaskRunsAtMostTwoRequestsAtOnce) {
  // Three packages, one more than a task may fetch at the same time.
  plugins_->publish(release("p1", 1, "v1", 3));
  plugins_->setPackageGate("packages");
  Results results;
  ASSERT_TRUE(download("p1", results));
  ASSERT_TRUE(waitFor([&] { return server_->waitingAt("packages") == 2; }));
  // Two requests are held at the gate, and the total is two as well, so the third has not been
  // sent.
  EXPECT_EQ(packageRequests(), 2u);
  server_->openGate("packages");
  ASSERT_TRUE(waitFor([&] { return results.ended(); }));
  EXPECT_EQ(results.last(), KVWEBCACHERESULT_SUCCESS);
  EXPECT_EQ(packageRequests(), 3u);
}

TEST_F(PluginDownloadTest, AQueuedOrServedPluginOnlyReportsProgress) {
  install("served", 1, {{"/index.html", {"x"}}});
  Results enabled;
  // Enabling a local page makes this plug-in the one being served, without any request to the
  // server.
  ASSERT_TRUE(KVInterface_HybridCache::enablePluginWebCache("file:///served", "", "served", false, enabled.block()));
  Results served;
  ASSERT_TRUE(download("served", served));
  ASSERT_TRUE(waitFor([&] { return !served.calls.empty(); }));
  // The download of a served plug-in is accepted, but the caller gets a single progress report and
  // nothing is fetched.
  EXPECT_EQ(served.codes(), std::vector<KVWebCacheResult>{KVWEBCACHERESULT_PROGRESS});

  plugins_->publish(release("p1", 1, "v1"));
  plugins_->setVersionGate("versions");
  Results first, second;
  ASSERT_TRUE(download("p1", first));
  // p1 is already in the queue, so this call adds no second task.
  ASSERT_TRUE(download("p1", second));
  ASSERT_TRUE(waitFor([&] { return !second.calls.empty(); }));
  EXPECT_EQ(second.codes(), std::vector<KVWebCacheResult>{KVWEBCACHERESULT_PROGRESS});
  server_->openGate("versions");
  ASSERT_TRUE(waitFor([&] { return first.ended(); }));
  // Still one report after the first download has ended: the second caller is not told the
  // outcome.
  EXPECT_EQ(second.codes(), std::vector<KVWebCacheResult>{KVWEBCACHERESULT_PROGRESS});
  // Of the three downloads asked for, just the first one for p1 led to a version request.
  EXPECT_EQ(plugins_->versionRequests().size(), 1u);
  EXPECT_EQ(server_->requestsTo("/plugin-packages/served").size(), 0u);
}

TEST_F(PluginDownloadTest, AddingAQueuedPluginAgainPromotesItsTask) {
  auto queue = KVWebCacheDownloadQueue::sharedInstance();
  // Builds a task without starting it through the interface, so that the order in the queue can be
  // tested on its own. The version "0" stands for nothing installed, and there is no block to
  // report to.
  auto make = [&](const std::string& id) {
    auto task = KVWebCacheDownloadTask::create();
    EXPECT_TRUE(task->createDownloadTask(id, "0", plugins_->manifestUrl(), true, nullptr));
    return task;
  };
  auto a = make("a");
  queue->addDownloadTaskToQueue(a);
  queue->addDownloadTaskToQueue(make("b"));
  queue->addDownloadTaskToQueue(make("c"));
  EXPECT_EQ(queue->queuedPluginIds(), (std::vector<std::string>{"c", "b", "a"}));
  queue->addDownloadTaskToQueue(make("a"));
  // a moves from the back to the front, and c and b keep their order behind it.
  EXPECT_EQ(queue->queuedPluginIds(), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(queue->taskForPlugin("a"), a);  // the queued task stays, the new one is dropped
  // A null task is ignored and takes no place in the queue.
  queue->addDownloadTaskToQueue(nullptr);
  EXPECT_EQ(queue->queuedPluginIds().size(), 3u);
  // Removal goes by plug-in id and closes the gap, so a and b keep their order.
  queue->removeDownloadTaskFromQueue("c");
  EXPECT_EQ(queue->queuedPluginIds(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

/*
 * Exercises how plug-in packages and manifests are laid out on disk: unpacking an archive,
 * installing the package shipped in the app bundle, moving a downloaded version into place, and
 * turning ids and relative paths into folders. The tests build zips with ZipPackage, call
 * KVZipArchive, KVWebFileCache or KVInterface_HybridCache on them, and then read the folders back.
 * Installed web files sit in a files folder below the plug-in's own folder, downloads in a
 * separate folder, and the manifest outside the files folder. Tests of a downloaded version save
 * its manifest with the download first, so that the move can carry the new version number along.
 */
#include <unistd.h>

#include <set>

#include "hybrid-framework/cache/KVWebLocalCache.h"
#include "hybrid-framework/cache/KVZipArchive.h"
#include "hybrid-framework/cache/tests/WebCacheTestSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"

using namespace webcache_test;
using platform::FileManager;
using standin::ZipPackage;

namespace {

class DiskLayoutTest : public WebCacheTest {
 protected:
  std::string docs() const { return platform::sandbox::documents(); }
  std::string makeZip(const std::string& name, const ZipPackage& zip) {
    const std::string path = sandboxRoot() + "/" + name;
    // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal gtest assertion returns without a value
    // and does not compile in a function that returns a string.
    EXPECT_TRUE(zip.writeTo(path));
    return path;
  }
  // A main bundle shipping the plug-in's manifest and package.
  void ship(const std::string& pluginId, int version, const ZipPackage& zip,
            const std::map<std::string, PluginFile>& files) {
    const std::string bundle = sandboxRoot() + "/App.app";
    FileManager::createDirectoryAtPath(bundle, true);
    // The shipped manifest is stored encrypted under kKey, the same key the tests later pass to
    // readPluginVersion(), so its version can be read after the installation.
    writeText(bundle + "/" + pluginId + ".manifest",
              *KVWebFileCache::encryptManifest(manifestFor(pluginId, version, files), kKey));
    ASSERT_TRUE(zip.writeTo(bundle + "/" + pluginId + ".zip"));
    // The ASSERT_TRUE above leaves ship() alone, not the calling test: if the package cannot be
    // written, this line is skipped and the test goes on without this bundle.
    platform::Bundle::setMainBundlePath(bundle);
  }
};

TEST_F(DiskLayoutTest, APackageWithAnEntryOutsideItsFolderIsRefusedWhole) {
  const std::string target = docs() + "/target";
  struct Case {
    const char* label;
    ZipPackage zip;
  };
  // Each package starts with an acceptable ok.js. Its absence afterwards shows that one refused
  // entry keeps out the entries before it as well.
  std::vector<Case> cases;
  // Seen from the target folder, ../evil.js is evil.js in the documents folder, one of the places
  // the loop looks at.
  cases.push_back({"parent", ZipPackage().addFile("ok.js", "1").addFile("../evil.js", "x")});
  // This name goes down one level and up two, from target/a to target to the documents folder, so
  // it ends at the same place as the case above.
  cases.push_back({"nested parent", ZipPackage().addFile("ok.js", "1").addFile("a/../../evil.js", "x")});
  cases.push_back({"absolute", ZipPackage().addFile("ok.js", "1").addFile(docs() + "/evil.js", "x")});
  // The escaped literal is the name ..\evil.js. On a POSIX system that is a single file name and
  // no step to the parent, yet it is refused too.
  cases.push_back({"backslash", ZipPackage().addFile("ok.js", "1").addFile("..\\evil.js", "x")});
  // The link's own name stays inside the target, so it is the kind of entry that gets this package
  // refused, not its path.
  cases.push_back({"link", ZipPackage().addFile("ok.js", "1").addSymlink("evil.js", docs())});
  // ./evil.js would land inside the target. It is refused for the form of its name, not for where
  // it leads.
  cases.push_back({"dot", ZipPackage().addFile("ok.js", "1").addFile("./evil.js", "x")});
  for (auto& c : cases) {
    const std::string zip = makeZip("bad.zip", c.zip);
    // unzip() tells the reason, while unzipFile() reduces it to false. Both run on the same target
    // before the files are checked, so neither may leave anything behind.
    EXPECT_EQ(KVZipArchive::unzip(zip, target), KVZipArchive::Result::UnsafeEntry) << c.label;
    EXPECT_FALSE(KVWebFileCache::unzipFile(zip, target)) << c.label;
    EXPECT_FALSE(FileManager::fileExistsAtPath(target + "/ok.js")) << c.label;
    EXPECT_FALSE(FileManager::fileExistsAtPath(docs() + "/evil.js")) << c.label;
    EXPECT_FALSE(FileManager::fileExistsAtPath(target + "/evil.js")) << c.label;
  }
}

TEST_F(DiskLayoutTest, UnpackingStaysInsideEvenThroughALinkAlreadyThere) {
  const std::string target = docs() + "/target";
  const std::string outside = docs() + "/outside";
  FileManager::createDirectoryAtPath(target, true);
  FileManager::createDirectoryAtPath(outside, true);
  // The entry name sub/x.js is harmless as text. Only the link on disk makes it lead to the
  // outside folder, so a check of names alone would let this package through.
  ASSERT_EQ(::symlink(outside.c_str(), (target + "/sub").c_str()), 0);
  const std::string zip = makeZip("p.zip", ZipPackage().addFile("sub/x.js", "x"));
  EXPECT_FALSE(KVWebFileCache::unzipFile(zip, target));
  EXPECT_FALSE(FileManager::fileExistsAtPath(outside + "/x.js"));
}

TEST_F(DiskLayoutTest, UnpackingReplacesFilesOfTheSameName) {
  const std::string target = docs() + "/target";
  writeText(target + "/a.js", "old");
  const std::string zip =
      makeZip("p.zip", ZipPackage().addFile("a.js", "new").addDirectory("css").addFile("css/m.css", "c", false));
  ASSERT_TRUE(KVWebFileCache::unzipFile(zip, target));
  EXPECT_EQ(readText(target + "/a.js"), "new");
  EXPECT_EQ(readText(target + "/css/m.css"), "c");
  // An archive that does not exist and a file that is no zip are both answered with false, with no
  // exception to catch.
  EXPECT_FALSE(KVWebFileCache::unzipFile(sandboxRoot() + "/missing.zip", target));
  writeText(sandboxRoot() + "/not.zip", "plain text");
  EXPECT_FALSE(KVWebFileCache::unzipFile(sandboxRoot() + "/not.zip", target));
}

TEST_F(DiskLayoutTest, FirstInstallFromTheShippedPackageReplacesWhatWasStored) {
  const std::map<std::string, PluginFile> files = {{"/index.html", {"<p>shipped</p>"}}, {"/a.js", {"cipher"}}};
  ship("p1", 4, ZipPackage().addFile("index.html", "<p>shipped</p>").addFile("js/a.js.encrypted", "cipher"), files);
  // Written straight into the files folder, not listed in the shipped manifest. Its disappearance
  // shows that a shipped package replaces the folder and is not merged into it.
  writeText(KVWebCachePaths::filesFolder("p1") + "/fetched.js", "from the network");

  EXPECT_FALSE(KVInterface_HybridCache::checkFileExsitAtPath("p1", "index.html"));  // not prepared yet
  ASSERT_TRUE(KVInterface_HybridCache::loadPluginResource("4", "p1"));
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::filesFolder("p1") + "/fetched.js"));
  EXPECT_TRUE(KVInterface_HybridCache::checkFileExsitAtPath("p1", "js/a.js"));
  // The cache answers for js/a.js and not for the name in the package, js/a.js.encrypted: the
  // suffix is not part of the path by which a file is asked for.
  EXPECT_FALSE(KVInterface_HybridCache::checkFileExsitAtPath("p1", "js/a.js.encrypted"));
  EXPECT_FALSE(KVInterface_HybridCache::checkFileExsitAtPath("p1", "../p1/manifest.json"));
  // No copy of the package stays in the plug-in's folder after the installation.
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::pluginFolder("p1") + "/p1.zip"));
  EXPECT_EQ(KVInterface_HybridCache::loadFileContent("p1", "index.html"), "<p>shipped</p>");
  // The version is kept in two places, the stored manifest and the user defaults, there under a
  // key that ends in the plug-in id.
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "4");
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("user_kvwebcache_p1"), "4");

  // Once per process, and once per version across launches.
  writeText(KVWebCachePaths::filesFolder("p1") + "/index.html", "changed");
  // The edited index.html makes a second installation visible, since that would bring the shipped
  // text back.
  ASSERT_TRUE(KVInterface_HybridCache::loadPluginResource("4", "p1"));
  EXPECT_EQ(KVInterface_HybridCache::loadFileContent("p1", "index.html"), "changed");
  // Read before startOver(), because the new process has to be given its bundle path again.
  // Setting the sandbox root to the same home folder keeps the files of the earlier run in view.
  const std::string bundle = platform::Bundle::mainBundlePath();
  platform::ProcessServices::startOver();  // a relaunch
  platform::sandbox::setRoot(sandboxRoot() + "/home");
  platform::Bundle::setMainBundlePath(bundle);
  ASSERT_TRUE(KVInterface_HybridCache::initCache("app-1", "2.3.0", kKey));
  ASSERT_TRUE(KVInterface_HybridCache::loadPluginResource("4", "p1"));
  EXPECT_EQ(KVInterface_HybridCache::loadFileContent("p1", "index.html"), "changed");
  KVWebLocalCache::sharedInstance();
  platform::ProcessServices::startOver();
  platform::sandbox::setRoot(sandboxRoot() + "/home");
  platform::Bundle::setMainBundlePath(bundle);
  // Asking for 5 after 4 was recorded installs the package again, although the manifest in the
  // bundle still says 4, and the edited text is gone. This load works without a call to
  // initCache() after the relaunch.
  ASSERT_TRUE(KVInterface_HybridCache::loadPluginResource("5", "p1"));
  EXPECT_EQ(KVInterface_HybridCache::loadFileContent("p1", "index.html"), "<p>shipped</p>");
}

TEST_F(DiskLayoutTest, AShippedPackageWithAnUnsafeEntryInstallsNothingAndKeepsWhatIsStored) {
  ship("p1", 4, ZipPackage().addFile("index.html", "x").addFile("../../escape.js", "x"), {{"/index.html", {"x"}}});
  // Version 3 is stored and version 4 is shipped, so reading 3 afterwards shows that the refused
  // package changed neither the files nor the manifest.
  install("p1", 3, {{"/index.html", {"installed"}}});
  EXPECT_FALSE(KVInterface_HybridCache::loadPluginResource("4", "p1"));
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("p1") + "/index.html"), "installed");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "3");
  // A refused package is not recorded in the user defaults either.
  EXPECT_FALSE(platform::UserDefaults::standard()->stringForKey("user_kvwebcache_p1"));
  // Two levels above webcache/p1/files is webcache, and two levels above webcache/p1 is the
  // documents folder, so both places are checked.
  EXPECT_FALSE(FileManager::fileExistsAtPath(docs() + "/escape.js"));
  EXPECT_FALSE(FileManager::fileExistsAtPath(KVWebCachePaths::root() + "/escape.js"));
}

TEST_F(DiskLayoutTest, FullInstallMovesTheDownloadAndItsManifest) {
  install("p1", 1, {{"/index.html", {"v1"}}, {"/css/old.css", {"old"}}});
  const std::string tmp = KVWebCachePaths::downloadFolder("p1");
  writeText(tmp + "/index.html", "v2");
  writeText(tmp + "/css/new.css", "new");
  // The last argument, true, stores this manifest with the download and not as the installed one.
  // The rename below then moves it along with the files.
  ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(manifestFor("p1", 2, {}), "p1", kKey, true));

  ASSERT_TRUE(KVWebFileCache::renameDownloadedCacheFile("p1"));
  const std::string files = KVWebCachePaths::filesFolder("p1");
  EXPECT_EQ(readText(files + "/index.html"), "v2");
  EXPECT_EQ(readText(files + "/css/new.css"), "new");
  EXPECT_FALSE(FileManager::fileExistsAtPath(files + "/css/old.css"));  // a folder replaces the folder
  // The manifest travels with the download but must end up outside the files folder, where
  // readPluginVersion() finds it as version 2.
  EXPECT_FALSE(FileManager::fileExistsAtPath(files + "/manifest.json"));
  EXPECT_FALSE(FileManager::fileExistsAtPath(tmp));
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "2");
}

TEST_F(DiskLayoutTest, AnIncrementReplacesInstalledFilesAtAnyDepth) {
  install("p1", 1, {{"/index.html", {"v1"}}, {"/css/main.css", {"c1"}}, {"/keep.js", {"k"}}});
  // With no download folder there is nothing to move, and that counts as a failure, not as an
  // empty success.
  EXPECT_FALSE(KVWebFileCache::moveDownloaedFilesToPluginFolder("p1"));  // no download area
  const std::string tmp = KVWebCachePaths::downloadFolder("p1");
  writeText(tmp + "/index.html", "v2");
  writeText(tmp + "/css/main.css", "c2");
  writeText(tmp + "/notes.txt", "not a web file");
  ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(manifestFor("p1", 2, {}), "p1", kKey, true));

  ASSERT_TRUE(KVWebFileCache::moveDownloaedFilesToPluginFolder("p1"));
  const std::string files = KVWebCachePaths::filesFolder("p1");
  EXPECT_EQ(readText(files + "/index.html"), "v2");
  EXPECT_EQ(readText(files + "/css/main.css"), "c2");
  // keep.js is not part of the increment and stays. Here files are replaced one by one, whereas
  // renameDownloadedCacheFile() swaps the whole folder.
  EXPECT_EQ(readText(files + "/keep.js"), "k");
  // A file of another kind is left out without making the move fail.
  EXPECT_FALSE(FileManager::fileExistsAtPath(files + "/notes.txt"));
  EXPECT_EQ(KVWebFileCache::readPluginVersion("p1", kKey), "2");
}

TEST_F(DiskLayoutTest, APluginWhoseIdEndsInTmpKeepsClearOfAnotherPluginsDownload) {
  EXPECT_EQ(KVWebCachePaths::pluginFolder("a"), docs() + "/webcache/a");  // ids that cannot collide keep the layout
  EXPECT_EQ(KVWebCachePaths::downloadFolder("a"), docs() + "/webcache/a_tmp");
  // webcache/a_tmp is already the download folder of plug-in a, so an id ending in _tmp is moved
  // one level down, into webcache/_tmp.
  EXPECT_EQ(KVWebCachePaths::pluginFolder("a_tmp"), docs() + "/webcache/_tmp/a_tmp");
  // The id _tmp equals the name of the folder that holds the moved plug-ins, and b_tmpx contains
  // the suffix without ending in it.
  const std::vector<std::string> ids = {"a", "a_tmp", "a_tmp_tmp", "_tmp", "b_tmpx"};
  std::set<std::string> folders;
  for (const auto& id : ids) {
    folders.insert(KVWebCachePaths::pluginFolder(id));
    folders.insert(KVWebCachePaths::downloadFolder(id));
  }
  // Five ids with two folders each must give ten paths. The set drops duplicates, so a collision
  // would show as a smaller size.
  EXPECT_EQ(folders.size(), 2 * ids.size());

  // Plug-in "a_tmp" installed, then plug-in "a" downloads and installs: neither touches the other.
  install("a_tmp", 1, {{"/index.html", {"a_tmp v1"}}});
  writeText(KVWebCachePaths::downloadFolder("a") + "/index.html", "a v1");
  ASSERT_TRUE(KVWebFileCache::saveDownloadedVersionFile(manifestFor("a", 1, {}), "a", kKey, true));
  ASSERT_TRUE(KVWebFileCache::renameDownloadedCacheFile("a"));
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("a") + "/index.html"), "a v1");
  EXPECT_EQ(readText(KVWebCachePaths::filesFolder("a_tmp") + "/index.html"), "a_tmp v1");
  EXPECT_EQ(KVWebFileCache::readPluginVersion("a_tmp", kKey), "1");
  EXPECT_EQ(KVInterface_HybridCache::getPluginCacheDirectory("a_tmp"), docs() + "/webcache/_tmp/a_tmp/files");
}

TEST_F(DiskLayoutTest, PathsFromOutsideAreChecked) {
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/"}) {
    EXPECT_FALSE(KVWebCachePaths::isSafeName(bad)) << bad;
    EXPECT_EQ(KVInterface_HybridCache::getPluginCacheDirectory(bad), "") << bad;
  }
  // The length 3 keeps the zero byte in the string. Built from the literal alone, it would end
  // after the a and be an acceptable name.
  EXPECT_FALSE(KVWebCachePaths::isSafeName(std::string("a\0b", 3)));
  // join() refuses such paths and does not tidy them up: this one would resolve to /x.js, outside
  // /r, and the next has an empty part between its slashes.
  EXPECT_EQ(KVWebCachePaths::join("/r", "/css/../../x.js"), std::nullopt);
  EXPECT_EQ(KVWebCachePaths::join("/r", "a//b.js"), std::nullopt);
  // A leading slash, as in the paths of a manifest's content table, is accepted and not doubled.
  EXPECT_EQ(KVWebCachePaths::join("/r", "/css/m.css"), "/r/css/m.css");
  EXPECT_EQ(KVInterface_HybridCache::getPluginCacheDirectory("p1"), docs() + "/webcache/p1/files");

  KVInterface_HybridCache::createCacheForURL("a/b/c.html", platform::dataFromString("x"));
  EXPECT_EQ(readText(docs() + "/cacheDelegate/a/b/c.html"), "x");
  // From the cacheDelegate folder this name would lead to escaped.html in the documents folder,
  // which is where the check looks.
  KVInterface_HybridCache::createCacheForURL("../escaped.html", platform::dataFromString("x"));
  EXPECT_FALSE(FileManager::fileExistsAtPath(docs() + "/escaped.html"));
}

}  // namespace

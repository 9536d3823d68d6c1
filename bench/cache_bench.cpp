// The plug-in web cache: serving cached files through the shared URL cache
// (checksum checked on every request) beside reading the same files and
// computing their MD5 directly; and installing a 5 MiB package beside the
// bare work an install needs (read it, digest it, unpack it with bare minizip
// into a folder, no sync).
// Each figure is read as a ratio to its floor from the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unzip.h>

#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "hybrid-framework/cache/KVWebCacheChecksum.h"
#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLCache.h"
#include "plugin-sdk/web-container/webcache/VmrJQCacheProtocal.h"
#include "standin/servers/PluginCacheServer.h"
#include "standin/servers/ZipPackage.h"
#include "bench/ScratchFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Json;
// Both passes walk the files with i % kFiles. Since 10000 = 156 * 64 + 16, files 0 to 15 are asked
// for 157 times and the others 156 times, in the cache pass and the floor pass alike.
constexpr int kRequests = 10000;
constexpr int kFiles = 64;
// Goes to initCache and to the manifests saved by both benchmarks, so the two sides work with one
// key.
constexpr const char* kKey = "bench-cache-key1";
// Must end in a slash, because plug-in ids are appended directly: id "bench4096" gives
// ".../site/bench4096", and a request adds "/js/f0.js" to that.
constexpr const char* kSite = "http://127.0.0.1:9/site/";

// The standard fixes the generator's sequence, so a seed gives the same bytes in every run. Each
// draw supplies one byte, its low eight bits.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(generator() & 0xff);
  return s;
}

// The static's initializer runs on the first call only, so either benchmark can run alone or
// first. The sandbox root is set before the cache starts, so that sandbox paths looked up from
// then on lie in the scratch folder.
void setUpOnce() {
  static const bool done = [] {
    const std::string& root = bench::scratchFolder("cache");
    platform::sandbox::setRoot(root + "/home");
    KVInterface_HybridCache::initCache("bench", "1.0", kKey);
    KVInterface_HybridCache::openLog(false);
    JQCacheManager::share()->openLog(false);
    JQCacheManager::share()->addTarget(VmrJQCacheProtocal::sharedVmrJQCacheProtocal(), kSite);
    return true;
  }();
  (void)done;
}

// A served plug-in whose files are all of one size; returns their paths.
std::vector<std::string> servePlugin(const std::string& id, std::size_t size) {
  setUpOnce();
  std::map<std::string, standin::PluginFile> files;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    const std::string key = "/js/f" + std::to_string(i) + ".js";
    // Seeding with i + size gives every file its own content: the 4 KiB plug-in uses seeds 4096 to
    // 4159, the 256 KiB one 262144 to 262207.
    files[key] = {randomBytes(size, static_cast<unsigned>(i + size))};
    const std::string path = KVWebCachePaths::filesFolder(id) + key;
    platform::FileManager::createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
    platform::FileManager::writeAtomically(path, files[key].content);
    paths.push_back(path);
  }
  // The content tree is built from the same map that was just written to disk, so what the
  // manifest says about a file describes the bytes that are there. Changing one without the other
  // would break that match.
  const Json manifest = {{"pluginId", id},
                         {"pluginVersion", static_cast<int>(size)},
                         {"pluginStructure", {{"content", standin::PluginCacheServer::contentTree(files)}}}};
  // Files and manifest are in place before the plug-in is enabled under kSite + id, the prefix
  // that the benchmark's requests use.
  KVWebFileCache::saveDownloadedVersionFile(manifest, id, kKey, false);
  KVInterface_HybridCache::enablePluginWebCache(kSite + id, "", id, false, nullptr);
  return paths;
}

// Each iteration runs a full cache pass and then a full floor pass over the same files, so both
// sides see the same machine state. Only the cache pass counts as the benchmark's own time; the
// floor appears in the counters.
void BM_ServeCachedFiles(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string id = "bench" + std::to_string(size);
  const auto paths = servePlugin(id, size);
  std::vector<platform::net::URLRequest> requests;
  // Built in the order in which servePlugin returns its paths, so requests[i] and paths[i] name
  // the same file and the two passes do equal work.
  for (int i = 0; i < kFiles; ++i)
    requests.emplace_back(kSite + id + "/js/f" + std::to_string(i) + ".js");
  // Fetched once, outside the timed stretches, so the floor pays for digesting and not for looking
  // up the algorithm 10000 times. The fetched object is owned here and freed after the loop.
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  double serveSeconds = 0, floorSeconds = 0;
  std::size_t served = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      auto answer = platform::net::URLCache::sharedURLCache()->cachedResponseForRequest(requests[i % kFiles]);
      served += answer ? 1 : 0;
      benchmark::DoNotOptimize(answer);
    }
    auto middle = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      auto bytes = KVWebCacheChecksum::readFile(paths[i % kFiles]);
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_Digest(bytes->data(), bytes->size(), digest, &length, md5, nullptr);
      benchmark::DoNotOptimize(digest);
    }
    auto end = Clock::now();
    serveSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - middle).count();
    // Takes effect through UseManualTime at the registration; without it the reported time would
    // include the floor pass.
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  EVP_MD_free(md5);
  // Requests over all iterations, the divisor of the per-request figures: 0.05 s for 10000
  // requests gives 0.05 / 10000 * 1e6 = 5 us. The ratio needs no divisor, as both totals cover the
  // same n.
  const double n = static_cast<double>(state.iterations()) * kRequests;
  state.counters["served"] = static_cast<double>(served) / n;  // 1: every request answered from the cache
  state.counters["serve_us"] = serveSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = serveSeconds / floorSeconds;
  state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
// The arguments are file sizes in bytes, 4096 and 262144. One iteration is enough because it
// already repeats the request 10000 times.
BENCHMARK(BM_ServeCachedFiles)->Arg(4 << 10)->Arg(256 << 10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor's unpacking: every entry of the zip written under `folder` with
// bare minizip calls (no name checks, no links).
bool bareUnzip(const std::string& zipPath, const std::string& folder) {
  unzFile zip = unzOpen64(zipPath.c_str());
  if (!zip) return false;
  bool ok = unzGoToFirstFile(zip) == UNZ_OK;
  // Reused for all entries. A read returns at most 64 KiB, so a 256 KiB file of the package takes
  // at least four.
  std::vector<char> buffer(64 << 10);
  while (ok) {
    char name[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    std::error_code ec;
    // Entry names carry folders, as in "js/p0.js", so the parent must exist before the file is
    // opened. A failure here does not throw; it shows when fopen returns null.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out || unzOpenCurrentFile(zip) != UNZ_OK) {
      if (out) std::fclose(out);
      ok = false;
      break;
    }
    int n;
    // A positive result is a byte count, 0 the end of the entry and a negative one an error. The
    // error is looked at only after the entry and the output file are closed.
    while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
      std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out);
    unzCloseCurrentFile(zip);
    std::fclose(out);
    if (n < 0) ok = false;
    const int next = unzGoToNextFile(zip);
    // Leaving here, before ok is updated, lets the end of the list count as success while a failed
    // read of the last entry still answers false.
    if (next == UNZ_END_OF_LIST_OF_FILE) break;
    ok = ok && next == UNZ_OK;
  }
  unzClose(zip);
  return ok;
}

// A 5 MiB package of 20 files that do not compress.
const std::string& package() {
  // Built on the first call and shared afterwards. 20 files of 256 KiB make 5,242,880 bytes of
  // content, and the zip's own records come on top. The benchmark first calls this before its
  // loop, so building is never timed.
  static const std::string bytes = [] {
    standin::ZipPackage zip;
    for (int i = 0; i < 20; ++i) zip.addFile("js/p" + std::to_string(i) + ".js", randomBytes(256 << 10, 1000u + i));
    return zip.bytes();
  }();
  return bytes;
}

// Each iteration stages the package twice, untimed, then times the install of one copy and the
// bare work on the other.
void BM_InstallPackage5MiB(benchmark::State& state) {
  setUpOnce();
  const std::string name = "bench-install.zip";
  const std::string checksum = standin::pluginCacheChecksum(package());
  // The uri ends in the file name under which each iteration writes the package into the download
  // folder, and the checksum is taken from those same bytes.
  const Json manifest = {{"pluginId", "install"},
                         {"pluginVersion", 1},
                         {"pluginStructure",
                          {{"files", {{{"uri", std::string("http://127.0.0.1:9/") + name}, {"checksum", checksum}}}},
                           {"incremental", false}}}};
  const std::string tmp = KVWebCachePaths::downloadFolder("install");
  const std::string floorFolder = platform::sandbox::tmp() + "/floor-unpacked";
  const std::string floorSource = platform::sandbox::tmp() + "/floor-source.zip";
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  double installSeconds = 0, floorSeconds = 0;
  int installed = 0;
  for (auto _ : state) {
    // Staging is repeated for every iteration, so each install starts from a package and a saved
    // manifest newly put in place. Removing the floor's folder makes the floor create its files
    // anew as well, instead of overwriting them.
    platform::FileManager::createDirectoryAtPath(tmp, true);
    platform::FileManager::writeAtomically(tmp + "/" + name, package());
    platform::FileManager::writeAtomically(floorSource, package());
    KVWebFileCache::saveDownloadedVersionFile(manifest, "install", kKey, true);
    platform::FileManager::removeItemAtPath(floorFolder);

    auto start = Clock::now();
    // The signing step gets a copy, so the manifest saved by the next iteration is the unchanged
    // one. The copy is part of the install time.
    Json copy = manifest;
    // The second step runs only if the first succeeds, and an install counts only when it ends in
    // kDone.
    const bool ok = KVWebCacheDownloadTask::modifyManifestFileDownloadSign(copy, "install", name) &&
                    KVWebCacheDownloadTask::finishedFileDataDownload("install", false) == kvtask::kDone;
    auto middle = Clock::now();
    {
      // An unreadable source becomes empty data; bareUnzip then fails to open it and the run is
      // marked as an error. The enclosing block frees the buffer before the end time is taken, so
      // that cost belongs to the floor.
      auto whole = KVWebCacheChecksum::readFile(floorSource).value_or(platform::Data());
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_Digest(whole.data(), whole.size(), digest, &length, md5, nullptr);
      if (!bareUnzip(floorSource, floorFolder)) state.SkipWithError("the floor could not unpack the package");
    }
    auto end = Clock::now();
    installed += ok ? 1 : 0;
    installSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  EVP_MD_free(md5);
  const double n = static_cast<double>(state.iterations());
  // 1 means that every iteration installed; with ten iterations, one failure gives 0.9.
  state.counters["installed"] = installed / n;
  state.counters["install_ms"] = installSeconds / n * 1e3;
  state.counters["floor_ms"] = floorSeconds / n * 1e3;
  state.counters["ratio"] = installSeconds / floorSeconds;
  state.SetBytesProcessed(static_cast<std::int64_t>(n * static_cast<double>(package().size())));
}
BENCHMARK(BM_InstallPackage5MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

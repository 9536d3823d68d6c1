// The offline web cache: a page of one HTML file and 12 resources (scripts,
// style sheets and pictures of 2 to 64 KiB, about 300 KiB in all) served
// 1,000 times from the working copy through the shared URL cache, as the
// loader asks it (the digest checked on every request, a target registered
// for another domain), beside two floors from the same run: reading the same
// files directly, and reading them and computing their MD5.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLCache.h"
#include "standin/servers/OfflineCacheServer.h"
#include "bench/ScratchFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPageLoads = 1000;
constexpr const char* kDomain = "http://127.0.0.1:9/www";

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(generator() & 0xff);
  return s;
}

// The page: path -> bytes.
std::map<std::string, std::string> page() {
  std::map<std::string, std::string> files;
  files["index.html"] = std::string(4 << 10, 'h');
  const int kib[] = {2, 4, 8, 8, 16, 16, 24, 32, 32, 48, 48, 64};
  const char* kinds[] = {"js/f%d.js", "css/f%d.css", "img/f%d.png"};
  for (int i = 0; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, kinds[i % 3], i);
    files[name] = randomBytes(static_cast<std::size_t>(kib[i]) << 10, 100u + i);
  }
  return files;
}

// A working copy of the page and a start that lists it; the file paths.
std::vector<std::string> setUp() {
  const std::string& root = bench::scratchFolder("offline-cache");
  platform::sandbox::setRoot(root + "/home");
  const std::string copy = platform::sandbox::documents() + "/www";
  std::vector<std::string> paths;
  const auto files = page();
  for (const auto& [path, bytes] : files) {
    const std::string file = copy + "/" + path;
    platform::FileManager::createDirectoryAtPath(file.substr(0, file.rfind('/')), true);
    platform::FileManager::writeAtomically(file, bytes);
    paths.push_back(file);
  }
  platform::FileManager::writeAtomically(copy + "/manifest.json",
                                         standin::OfflineCacheServer::manifestFor(files).dump());
  auto manager = JQCacheManager::share();
  manager->openLog(false);
  manager->addTarget(std::make_shared<JQCacheProtocal>(), "http://127.0.0.1:9/plugin/");
  manager->startWebCacheWithRootDirectory("www", kDomain, "", "", false, nullptr);
  return paths;
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

void BM_ServePageFromWorkingCopy(benchmark::State& state) {
  static const std::vector<std::string> paths = setUp();
  std::vector<platform::net::URLRequest> requests;
  for (const auto& [path, bytes] : page()) requests.emplace_back(std::string(kDomain) + "/" + path);
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  double serveSeconds = 0, readSeconds = 0, digestSeconds = 0;
  std::size_t served = 0, bytesServed = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int load = 0; load < kPageLoads; ++load) {
      for (const auto& request : requests) {
        auto answer = platform::net::URLCache::sharedURLCache()->cachedResponseForRequest(request);
        if (answer) {
          ++served;
          bytesServed += answer->data.size();
        }
        benchmark::DoNotOptimize(answer);
      }
    }
    auto afterServe = Clock::now();
    for (int load = 0; load < kPageLoads; ++load) {
      for (const auto& path : paths) {
        auto bytes = readFile(path);
        benchmark::DoNotOptimize(bytes);
      }
    }
    auto afterRead = Clock::now();
    for (int load = 0; load < kPageLoads; ++load) {
      for (const auto& path : paths) {
        auto bytes = readFile(path);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, md5, nullptr);
        benchmark::DoNotOptimize(digest);
      }
    }
    auto end = Clock::now();
    serveSeconds += std::chrono::duration<double>(afterServe - start).count();
    readSeconds += std::chrono::duration<double>(afterRead - afterServe).count();
    digestSeconds += std::chrono::duration<double>(end - afterRead).count();
    state.SetIterationTime(std::chrono::duration<double>(afterServe - start).count());
  }
  EVP_MD_free(md5);
  const double loads = static_cast<double>(state.iterations()) * kPageLoads;
  state.counters["served"] = static_cast<double>(served) / (loads * static_cast<double>(requests.size()));
  state.counters["page_kib"] = static_cast<double>(bytesServed) / loads / 1024;
  state.counters["serve_us_per_page"] = serveSeconds / loads * 1e6;
  state.counters["read_us_per_page"] = readSeconds / loads * 1e6;
  state.counters["read_md5_us_per_page"] = digestSeconds / loads * 1e6;
  state.counters["ratio_to_read"] = serveSeconds / readSeconds;
  state.counters["ratio_to_read_md5"] = serveSeconds / digestSeconds;
}
BENCHMARK(BM_ServePageFromWorkingCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Page commands of the plug-in SDK, called from a page in the web container
// through "callnative", 1,000 times each, over WebKit's own script-message
// round trip (bench/WebKitMessageFloor.h):
//
// - "getReturnURL": the page navigates a frame, the bridge decodes the call,
//   the command reads the return address and answers, the page's success
//   function runs.
// - "getShareData" of one stored value of 1 KiB: the same round trip, and
//   the store reads the plug-in's file, decrypts it (3DES), parses it and
//   answers the value. Its second floor reads the same file and decrypts it
//   with bare EVP 3DES (Base64 decoding included).
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/WebKitMessageFloor.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "standin/servers/SdkServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"
#include "bench/ScratchFolder.h"

namespace {

constexpr int kMessageFloor = 0;

// The local stand-in with the SDK's configuration, and a page in the
// container that counts the answers of a command it calls with fire().
struct Stand {
  std::unique_ptr<standin::LocalServer> server = standin::LocalServer::start();
  std::unique_ptr<standin::SdkServer> sdk;
  std::unique_ptr<standin::VmrContainerHarness> page;

  explicit Stand(const std::string& command, const std::string& parameters) {
    const std::string& root = bench::scratchFolder("page-commands");
    platform::sandbox::setRoot(root + "/home");
    sdk = std::make_unique<standin::SdkServer>(*server);
    platform::FileManager::createDirectoryAtPath(VmrEnvTools::requestConfigFolder());
    platform::FileManager::writeAtomically(VmrEnvTools::requestConfigPath(), sdk->configurationXml());
    VmrEnvTools::sharedVmrEnvTools()->setInterface_Xml(nullptr);
    VmrPanelServices::install();
    VmrWebContainer::installDefaults();
    page = std::make_unique<standin::VmrContainerHarness>(*server);
    page->setBody("<script>var answered = 0; ok = function (v) { if (v.length > 2) answered++; };"
                  "function fire() { harness.callnative('" + command + "', ['ok', 'fail', " + parameters +
                  "]); }</script>");
  }
};

void roundTrips(benchmark::State& state, Stand& stand) {
  if (!stand.page->open()) {
    state.SkipWithError("the page did not open");
    return;
  }
  long sent = 0;
  bench::WallTime wall;
  for (auto _ : state) {
    wall.start();
    stand.page->evaluate("fire()");
    // The engine sends the page's call after its script; the answer is a page function call.
    const std::string want = std::to_string(++sent);
    platform::RunLoop::main().runUntil([&] { return stand.page->evaluate("String(answered)") == want; }, 10);
    wall.stop();
  }
  if (stand.page->evaluate("String(answered)") != std::to_string(state.iterations()))
    state.SkipWithError("answers went missing");
  wall.reportOverFloor(state, kMessageFloor);
  state.SetItemsProcessed(state.iterations());
}

void BM_Command_GetReturnURL(benchmark::State& state) {
  Stand stand("getReturnURL", "{}");
  roundTrips(state, stand);
}

// WebKit's own script-message round trip (bench/WebKitMessageFloor.h).
void BM_Floor_WebKitScriptMessageRoundTrip(benchmark::State& state) { bench::runWebKitScriptMessageFloor(state, kMessageFloor); }

const std::string kValue(1024, 'v');

void BM_Command_GetShareData1KiB(benchmark::State& state) {
  Stand stand("getShareData", "['planA_value']");
  if (!VmrWebPluginSharedSaveArea::create()->storeValue(kValue, "planA_value")) {
    state.SkipWithError("the value was not stored");
    return;
  }
  roundTrips(state, stand);
}

// The plug-in's file as the store names it.
std::string storedFile(const std::string& plugin) {
  const std::string key = KVInterface_Crypt::Encode_md5(plugin).value_or("");
  std::string name = KVInterface_Crypt::Encrypt_TripleDES(key, plugin).value_or("");
  for (char& c : name)
    if (c == '/') c = '_';
  return VmrTools::baseFolderPath() + "/" + VmrWebPluginSharedSaveArea::kFolderName + "/" + name;
}

void BM_Floor_ReadFileAndDecrypt3DES(benchmark::State& state) {
  Stand stand("getShareData", "[]");
  if (!VmrWebPluginSharedSaveArea::create()->storeValue(kValue, "planA_value")) {
    state.SkipWithError("the value was not stored");
    return;
  }
  const std::string path = storedFile("planA");
  const std::string key = KVInterface_Crypt::Encode_md5("planA").value_or("");
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::vector<unsigned char> raw, plain;
  for (auto _ : state) {
    auto text = platform::FileManager::stringWithContentsOfFile(path);
    if (!text) {
      state.SkipWithError("no file");
      break;
    }
    raw.resize(text->size());
    int length = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(text->data()),
                                 static_cast<int>(text->size()));
    if (length < 0) {
      state.SkipWithError("no Base64");
      break;
    }
    while (!text->empty() && text->back() == '=') {
      text->pop_back();
      --length;
    }
    plain.resize(static_cast<std::size_t>(length) + 16);
    int out = 0, last = 0;
    EVP_DecryptInit_ex2(ctx, cipher, reinterpret_cast<const unsigned char*>(key.data()), nullptr, nullptr);
    EVP_DecryptUpdate(ctx, plain.data(), &out, raw.data(), length);
    if (EVP_DecryptFinal_ex(ctx, plain.data() + out, &last) != 1) {
      state.SkipWithError("did not decrypt");
      break;
    }
    benchmark::DoNotOptimize(plain.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Floor_WebKitScriptMessageRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Command_GetReturnURL)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_ReadFileAndDecrypt3DES)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Command_GetShareData1KiB)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

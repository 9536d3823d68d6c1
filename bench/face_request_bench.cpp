// The face check's upload envelope: a 480 x 640 face picture (the still
// face scene when the photograph is there, else a drawn plain picture)
// built into the envelope 200 times (JPEG at 0.5, Base64, AES-128-ECB to
// lower-case hex, the RSA work key, the head and body as JSON texts and the
// form body), beside the floor: the same steps with bare libjpeg-turbo
// (RGB rows, quality 50) and EVP (Base64 block, AES-128-ECB, RSA PKCS#1
// v1.5), the texts joined by hand.
//
// Read the figure as a ratio to its floor from the same run.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BareJpegFloor.h"

#include "face-check/request/JQFaceRequest.h"
#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/MediaHardware.h"
#include "standin/user/FaceScenes.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/servers/TestCertificates.h"

namespace {

namespace ui = platform::ui;
// Both benchmarks build this many envelopes per iteration, so a printed time is for 200 envelopes,
// not one, and the two figures divide directly.
constexpr int kEnvelopes = 200;

// What both benchmarks draw on: the floor encodes the bitmap and seals with the identity's
// certificate, while the request takes the image made from that same bitmap.
struct Setup {
  std::shared_ptr<ui::BitmapImage> bitmap;
  std::shared_ptr<ui::Image> image;
  standin::RsaIdentity identity;
  std::string folder;
};

// The first call builds everything and later calls return the same object. Both benchmarks call it
// before their timed loop, so neither figure includes this work.
const Setup& setup() {
  static const Setup s = [] {
    Setup out;
    ui::render::installGraphics();
    out.bitmap = standin::faceScene(standin::FaceScene::Still);
    if (!out.bitmap) out.bitmap = platform::media::MediaHardware::plainFrame(480, 640, 0.6);
    out.image = ui::render::imageFor(*out.bitmap);
    out.identity = standin::TestCertificates::rsa2048();
    out.folder = std::filesystem::temp_directory_path() / ("face-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(out.folder + "/Agent.app/myface.bundle");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // folder becomes the main bundle.
    std::ofstream(out.folder + "/Agent.app/myface.bundle/stg_public_key.der", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.identity.certificateDer.data()),
               static_cast<std::streamsize>(out.identity.certificateDer.size()));
    platform::Bundle::setMainBundlePath(out.folder + "/Agent.app");
    // The floor's hand-written head repeats this address; change both together, or the two forms
    // differ in length.
    JQFaceSetting::share()->setEnvironmentWithDict({{"url", "https://face.example/face/service"}});
    return out;
  }();
  return s;
}

void BM_Envelope(benchmark::State& state) {
  const auto& s = setup();
  auto request = JQFaceRequest::init();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEnvelopes; ++i) {
      request->requestSendImageWithDelegate({}, 1004, "1", "110101199001011234", s.image, R"({"quality":"90.000000"})");
      // The body is read straight after the send call, so the envelope has to be complete when
      // that call returns. A null body ends the benchmark with an error instead of a figure.
      if (!request->requestBody()) {
        state.SkipWithError("no envelope");
        return;
      }
      const std::string form = "requestHead=" + request->requestHead()->dump() + "&requestBody=" + request->requestBody()->dump();
      bytes += form.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kEnvelopes);
}

// Two digits per byte, high half first: 0xAF becomes "af", so the text is twice as long as the
// input.
std::string hex(const std::vector<unsigned char>& b) {
  static const char* d = "0123456789abcdef";
  std::string out(b.size() * 2, '0');
  for (std::size_t i = 0; i < b.size(); ++i) out[2 * i] = d[b[i] >> 4], out[2 * i + 1] = d[b[i] & 15];
  return out;
}

// EVP's default padding adds 1 to 16 bytes: 18 bytes of input give 32, and 32 give 48. The 16
// spare bytes in the buffer cover the largest case. The key must point at 16 bytes; ECB takes no
// IV, hence the null.
std::vector<unsigned char> aes(const unsigned char* data, std::size_t size, const unsigned char* key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::vector<unsigned char> out(size + 16);
  int n = 0, last = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
  EVP_EncryptUpdate(ctx, out.data(), &n, data, static_cast<int>(size));
  // The last padded block goes right behind the n bytes already written, and n plus last is the
  // length the buffer is cut to.
  EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(n + last));
  return out;
}

void BM_BareFloor(benchmark::State& state) {
  const auto& s = setup();
  const auto& data = s.bitmap->data();
  const int w = data->width(), h = data->height();
  const std::vector<unsigned char> rgb = bench::rgbRows(*data);
  // d2i_X509 moves the pointer it is given past what it has read, so it gets this local one.
  const unsigned char* der = s.identity.certificateDer.data();
  X509* cert = d2i_X509(nullptr, &der, static_cast<long>(s.identity.certificateDer.size()));
  // This call returns a reference of its own, so the key and the certificate are each freed after
  // the loop.
  EVP_PKEY* key = X509_get_pubkey(cert);
  const unsigned char aesKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEnvelopes; ++i) {
      std::string b64;
      bench::bareJpeg(rgb, w, h, 50,
                      [&](const unsigned char* jpeg, std::size_t size) { b64 = bench::bareBase64(jpeg, size); });
      // The cipher runs over the Base64 text, not the JPEG bytes: the picture grows by a third in
      // Base64, then doubles in hex.
      const std::string picture = hex(aes(reinterpret_cast<const unsigned char*>(b64.data()), b64.size(), aesKey));
      const std::string id = "110101199001011234";
      const std::string user = hex(aes(reinterpret_cast<const unsigned char*>(id.data()), id.size(), aesKey));
      const std::string workText(64, 'a');
      EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
      EVP_PKEY_encrypt_init(ctx);
      EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
      std::vector<unsigned char> sealed(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
      // Goes in as the room in the buffer and comes back as the bytes written, the length the
      // Base64 step uses.
      std::size_t sealedSize = sealed.size();
      EVP_PKEY_encrypt(ctx, sealed.data(), &sealedSize, reinterpret_cast<const unsigned char*>(workText.data()),
                       workText.size());
      EVP_PKEY_CTX_free(ctx);
      const std::string workKey = bench::bareBase64(sealed.data(), sealedSize);
      const std::string form = "requestHead={\"time\":\"20260115023000\",\"transCode\":\"1001\",\"boundId\":\"\",\"url\":\"https://face.example/face/service\"}"
                               "&requestBody={\"userIdType\":\"1\",\"userId\":\"" + user + "\",\"picture\":\"" + picture +
                               "\",\"workKey\":\"" + workKey + "\",\"pictureAttr\":\"{\\\"quality\\\":\\\"90.000000\\\"}\"}";
      bytes += form.size();
    }
  }
  EVP_PKEY_free(key);
  X509_free(cert);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kEnvelopes);
}

BENCHMARK(BM_Envelope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

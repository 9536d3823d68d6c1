// The crypto facade beside bare OpenSSL EVP calls on the same 1 MiB input.
// Each facade figure is read as a ratio to its EVP floor from the same run.
#include <string>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"

namespace {

// 1,048,576 bytes is a whole number of cipher blocks: 65,536 of 16 bytes for AES and 131,072 of 8
// bytes for triple DES. The unpadded AES runs depend on that, because EVP's final step fails on a
// partial block when padding is off. The value must also fit in an int, since the EVP calls take
// int lengths.
constexpr std::size_t kSize = 1 << 20;

const std::string& input() {
  static const std::string text = [] {
    std::string s(kSize, ' ');
    // The letters repeat every 26 bytes, so index 25 is 'z' and index 26 is 'a' again. The content
    // is the same in every run.
    for (std::size_t i = 0; i < kSize; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
  }();
  return text;
}

const platform::Data& inputData() {
  // Holds the same bytes as input(), so the byte and text benchmarks work on identical content. It
  // is built on first use and then shared by reference.
  static const platform::Data data(input().begin(), input().end());
  return data;
}

// A view into the static string, not a copy, so the pointer stays valid while benchmarks run.
const unsigned char* inputBytes() { return reinterpret_cast<const unsigned char*>(input().data()); }

// Bare EVP: one context per call, the cipher fetched once, as the facade does.
void evpCipher(const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv, bool padding,
               const unsigned char* in, std::size_t n, platform::Data& out) {
  // Leaves room for one extra block: padding adds up to a full block when the input already ends
  // on a block boundary. The last resize trims this to the bytes really written.
  out.resize(n + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int written = 0, tail = 0;
  EVP_EncryptInit_ex2(ctx, cipher, key, iv, nullptr);
  // Must follow the init call, which sets up the cipher in the context, and precede the first
  // update.
  EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
  EVP_EncryptUpdate(ctx, out.data(), &written, in, static_cast<int>(n));
  // Appends after what the update wrote. For this input tail is 0 with padding off and 8 for
  // padded triple DES, giving 1,048,584 bytes.
  EVP_EncryptFinal_ex(ctx, out.data() + written, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(written + tail));
}

void BM_Md5Hex_Facade(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KVInterface_Crypt::Encode_md5_NSData(inputData()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Md5Hex_Facade);

void BM_Md5Hex_EvpFloor(benchmark::State& state) {
  // Fetched once outside the timed loop, so the algorithm lookup is not part of the figure; the
  // reference is released after the loop.
  EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  static const char kHex[] = "0123456789ABCDEF";
  for (auto _ : state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(inputData().data(), kSize, digest, &size, md, nullptr);
    // Two characters per digest byte: MD5's 16 bytes give 32 characters.
    std::string hex(2 * size, '0');
    for (unsigned i = 0; i < size; ++i) {
      // High half first, so the byte 0xAF becomes "AF".
      hex[2 * i] = kHex[digest[i] >> 4];
      hex[2 * i + 1] = kHex[digest[i] & 15];
    }
    benchmark::DoNotOptimize(hex);
  }
  EVP_MD_free(md);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Md5Hex_EvpFloor);

// EVP receives the key and IV as bare pointers without lengths, so each must hold at least 16
// bytes, the AES-128 key size and the CBC block size.
const std::string kAesKey = "1234567890abcdef";
const std::string kAesIv = "abcdef1234567890";

// Text in, Base64 out: space fill, cipher, Base64.
void BM_Aes128CbcEncrypt_Facade(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(input(), kAesKey, kAesIv));
  // Counts input bytes, not the longer Base64 output, so the rate compares directly with the
  // floors.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Aes128CbcEncrypt_Facade);

void BM_Aes128CbcEncrypt_EvpFloor(benchmark::State& state) {
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  platform::Data out;
  for (auto _ : state) {
    evpCipher(aes, reinterpret_cast<const unsigned char*>(kAesKey.data()),
              reinterpret_cast<const unsigned char*>(kAesIv.data()), false, inputBytes(), kSize, out);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_free(aes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Aes128CbcEncrypt_EvpFloor);

// The same cipher followed by EVP's Base64, the floor of the whole text operation.
void BM_Aes128CbcEncrypt_EvpBase64Floor(benchmark::State& state) {
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  platform::Data out;
  // 1,048,576 encrypted bytes become 1,398,104 Base64 characters plus the terminating NUL that
  // EVP_EncodeBlock writes. The buffer has 1,398,132.
  std::string text(kSize / 3 * 4 + 32, '\0');
  for (auto _ : state) {
    evpCipher(aes, reinterpret_cast<const unsigned char*>(kAesKey.data()),
              reinterpret_cast<const unsigned char*>(kAesIv.data()), false, inputBytes(), kSize, out);
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
  }
  EVP_CIPHER_free(aes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Aes128CbcEncrypt_EvpBase64Floor);

// Bytes in, bytes out: the facade's cipher path without Base64.
void BM_Aes128CbcDecryptBytes_Facade(benchmark::State& state) {
  const platform::Data& cipherText = inputData();  // any whole blocks decrypt
  for (auto _ : state)
    benchmark::DoNotOptimize(
        KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(cipherText, kAesKey, kAesIv));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Aes128CbcDecryptBytes_Facade);

void BM_Aes128CbcDecryptBytes_EvpFloor(benchmark::State& state) {
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  // Allocated once before the loop, since the decrypted size does not change between iterations.
  platform::Data out(kSize + 16);
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0, tail = 0;
    EVP_DecryptInit_ex2(ctx, aes, reinterpret_cast<const unsigned char*>(kAesKey.data()),
                        reinterpret_cast<const unsigned char*>(kAesIv.data()), nullptr);
    // The input is plain letters, not real ciphertext, so its last decrypted block carries no
    // valid padding. With padding on, EVP would hold that block back and check it in the final
    // step.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, out.data(), &written, inputBytes(), static_cast<int>(kSize));
    EVP_DecryptFinal_ex(ctx, out.data() + written, &tail);
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_free(aes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Aes128CbcDecryptBytes_EvpFloor);

// 24 bytes, three DES keys of 8 bytes each, read through a bare pointer.
const std::string kTripleKey = "123456789012345678901234";

// Text in, Base64 out.
void BM_TripleDesEcbEncrypt_Facade(benchmark::State& state) {
  // The key comes first here, whereas the AES calls take the text first.
  for (auto _ : state) benchmark::DoNotOptimize(KVInterface_Crypt::Encrypt_TripleDES(kTripleKey, input()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_TripleDesEcbEncrypt_Facade);

// The cipher followed by EVP's Base64, as the facade's text operation does.
void BM_TripleDesEcbEncrypt_EvpBase64Floor(benchmark::State& state) {
  EVP_CIPHER* des3 = EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr);
  platform::Data out;
  // Padding makes the ciphertext 1,048,584 bytes, hence 1,398,112 characters and a NUL. The slack
  // of 8 used in the plain Base64 floor would be too small here.
  std::string text(kSize / 3 * 4 + 32, '\0');
  for (auto _ : state) {
    // ECB uses no IV, hence the null pointer.
    evpCipher(des3, reinterpret_cast<const unsigned char*>(kTripleKey.data()), nullptr, true, inputBytes(), kSize,
              out);
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
  }
  EVP_CIPHER_free(des3);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_TripleDesEcbEncrypt_EvpBase64Floor);

// What the Base64 step of the text operations costs on its own.
void BM_Base64Encode_Facade(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KVInterface_Crypt::Encode_base64_NSDataToNSString(inputData()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Base64Encode_Facade);

void BM_Base64Encode_EvpFloor(benchmark::State& state) {
  // The input leaves one byte over after groups of three, so the output is 1,398,104 characters
  // and a NUL, within the 1,398,108 reserved.
  std::string out(kSize / 3 * 4 + 8, '\0');
  for (auto _ : state) {
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), inputBytes(), static_cast<int>(kSize));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Base64Encode_EvpFloor);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

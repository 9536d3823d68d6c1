// DES, 3DES and AES-128 with the framework's key and fill rules.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "testing/support/PlatformTest.h"

using namespace std::string_literals;
using platform::Data;
using platform::dataFromString;

namespace {

class KVCryptCipherTest : public platform::testing::PlatformTest {};

std::size_t decodedSize(const std::optional<std::string>& base64) {
  auto bytes = KVInterface_Crypt::Decode_base64_NSStringToNSData(base64.value_or(""));
  return bytes ? bytes->size() : 0;
}

// ---- AES ---------------------------------------------------------------------

TEST_F(KVCryptCipherTest, AesFillsWithSpacesAndKeepsTheFillOnDecryption) {
  struct Case {
    std::string text, key, iv, cipherText;
    std::size_t cipherBytes;
  };
  const Case cases[] = {
      // 15 bytes: one fill space, one block.
      {"hello world 15b", "1234567890abcdef", "abcdef1234567890", "HCA0Q+T4TqgGZoqbPSgUWA==", 16},
      // 16 bytes: a whole block of 16 fill spaces.
      {"hello world 16b!", "1234567890abcdef", "abcdef1234567890", "CV+GXmzNjdHClFuGZzSVijG0YeHzZRcDnTQTFA5cWes=",
       32},
      // A short key and an empty IV are zero-filled to 16 bytes.
      {"hi", "key", "", "rGmYa1mISFxeBO4npHzeRQ==", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto encrypted = KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(c.text, c.key, c.iv);
    EXPECT_EQ(encrypted, c.cipherText);
    EXPECT_EQ(decodedSize(encrypted), c.cipherBytes);

    const std::string filled = c.text + std::string(c.cipherBytes - c.text.size(), ' ');
    EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding(c.cipherText, c.key, c.iv), filled);
    auto raw = KVInterface_Crypt::Decode_base64_NSStringToNSData(c.cipherText);
    ASSERT_TRUE(raw);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(*raw, c.key, c.iv),
              dataFromString(filled));
  }
}

TEST_F(KVCryptCipherTest, AesRoundTripsTextsLongerThanOneCipherChunk) {
  const std::string key = "0123456789abcdef";
  for (std::size_t n : {16383u, 16384u, 16385u, 40000u}) {
    SCOPED_TRACE(n);
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('!' + i % 90));
    auto encrypted = KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(text, key, key);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(decodedSize(encrypted), n / 16 * 16 + 16);
    auto decrypted = KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding(*encrypted, key, key);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, text + std::string(16 - n % 16, ' '));
  }
}

TEST_F(KVCryptCipherTest, AesKeyAndIvLongerThanSixteenBytesAreCut) {
  EXPECT_EQ(KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding("hello world 15b", "1234567890abcdefEXTRA",
                                                               "abcdef1234567890EXTRA"),
            "HCA0Q+T4TqgGZoqbPSgUWA==");
}

TEST_F(KVCryptCipherTest, AesRefusesEmptyTextsAndPartialBlocks) {
  const std::string key = "1234567890abcdef";
  EXPECT_EQ(KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding("", key, key), std::nullopt);
  EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding("", key, key), std::nullopt);
  EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding("not base64!", key, key), std::nullopt);
  const std::size_t badSizes[] = {0, 1, 15, 17, 31};
  for (std::size_t n : badSizes) {
    SCOPED_TRACE(n);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_NSData(Data(n, 0x41), key, key), std::nullopt);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding_WithOutBase64(Data(n, 0x41), key, key),
              std::nullopt);
  }
}

// ---- DES ---------------------------------------------------------------------

TEST_F(KVCryptCipherTest, DesUsesTheFirstEightKeyBytesAsKeyAndIv) {
  // The same answer however the key continues after its first 8 bytes.
  for (const std::string& key : {"12345678"s, "12345678 and more"s, "12345678\0hidden"s}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(KVInterface_Crypt::Encrypt_DES(key, "hello"), "sxqYZRqwq+Q=");
    EXPECT_EQ(KVInterface_Crypt::Decrypt_DES(key, "sxqYZRqwq+Q="), "hello");
  }
}

TEST_F(KVCryptCipherTest, DesOutputFitsOneKilobyte) {
  const std::string key = "abcdefgh";
  struct Case {
    std::size_t textBytes;
    bool fits;
  };
  const Case cases[] = {{0, true}, {1016, true}, {1023, true}, {1024, false}, {2000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textBytes);
    const std::string text(c.textBytes, 'x');
    auto encrypted = KVInterface_Crypt::Encrypt_DES(key, text);
    ASSERT_EQ(encrypted.has_value(), c.fits);
    if (!c.fits) continue;
    EXPECT_EQ(decodedSize(encrypted), c.textBytes / 8 * 8 + 8);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_DES(key, *encrypted), text);
  }
}

TEST_F(KVCryptCipherTest, DesDecryptionRefusesMoreThanOneKilobyte) {
  const std::string key = "abcdefgh";
  ASSERT_TRUE(KVInterface_Crypt::Encrypt_DES(key, "x"));  // providers are loaded now
  // A well-formed 1032-byte ciphertext of 1024 bytes, made with bare EVP.
  const std::string text(1024, 'y');
  EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
  ASSERT_NE(des, nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Data out(text.size() + 8);
  int n = 0, tail = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  ASSERT_EQ(EVP_EncryptInit_ex2(ctx, des, k, k, nullptr), 1);
  ASSERT_EQ(EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size())),
            1);
  ASSERT_EQ(EVP_EncryptFinal_ex(ctx, out.data() + n, &tail), 1);
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(des);
  ASSERT_EQ(n + tail, 1032);
  EXPECT_EQ(KVInterface_Crypt::Decrypt_DES(key, KVInterface_Crypt::Encode_base64_NSDataToNSString(out)), std::nullopt);
}

TEST_F(KVCryptCipherTest, DesFailuresGiveNothing) {
  EXPECT_EQ(KVInterface_Crypt::Encrypt_DES("1234567", "hello"), std::nullopt);   // key too short
  EXPECT_EQ(KVInterface_Crypt::Encrypt_DES("123\0" "5678"s, "hello"), std::nullopt);  // C string too short
  EXPECT_EQ(KVInterface_Crypt::Decrypt_DES("12345678", ""), std::nullopt);
  EXPECT_EQ(KVInterface_Crypt::Decrypt_DES("12345678", "sxqYZRqwq+"), std::nullopt);  // 7 bytes
  EXPECT_EQ(KVInterface_Crypt::Decrypt_DES("87654321", "sxqYZRqwq+Q="), std::nullopt);  // wrong key
  EXPECT_EQ(KVInterface_Crypt::Decrypt_DES("12345678", "@@@@"), std::nullopt);
}

TEST_F(KVCryptCipherTest, FirstUseFromManyThreadsAtOnce) {
  std::vector<std::optional<std::string>> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] { results[i] = KVInterface_Crypt::Encrypt_DES("12345678", "hello"); });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, "sxqYZRqwq+Q=");
}

// ---- 3DES --------------------------------------------------------------------

constexpr const char* kTripleKey = "123456789012345678901234";

TEST_F(KVCryptCipherTest, TripleDesIsEcbWithTheFirstTwentyFourKeyBytes) {
  EXPECT_EQ(KVInterface_Crypt::Encrypt_TripleDES(kTripleKey, "hello"), "oBNyAjt/Ndk=");
  EXPECT_EQ(KVInterface_Crypt::Encrypt_TripleDES(kTripleKey + "tail"s, "hello"), "oBNyAjt/Ndk=");
  EXPECT_EQ(KVInterface_Crypt::Decrypt_TripleDES(kTripleKey, "oBNyAjt/Ndk="), "hello");
}

TEST_F(KVCryptCipherTest, TripleDesRoundTrips) {
  const std::string texts[] = {"", "8 bytes!", "{\"name\":\"张三\",\"age\":30}", std::string(40000, 'z')};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.size());
    auto encrypted = KVInterface_Crypt::Encrypt_TripleDES(kTripleKey, text);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(decodedSize(encrypted), text.size() / 8 * 8 + 8);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_TripleDES(kTripleKey, *encrypted), text);
  }
}

TEST_F(KVCryptCipherTest, TripleDesFailuresGiveNothing) {
  auto encrypted = KVInterface_Crypt::Encrypt_TripleDES(kTripleKey, "a shared value of a plug-in page");
  ASSERT_TRUE(encrypted);
  Data corrupted = *KVInterface_Crypt::Decode_base64_NSStringToNSData(*encrypted);
  corrupted.back() ^= 0x5A;
  Data truncated = *KVInterface_Crypt::Decode_base64_NSStringToNSData(*encrypted);
  truncated.pop_back();

  struct Case {
    const char* what;
    std::string key, text;
  };
  const Case cases[] = {
      {"corrupted last block", kTripleKey, KVInterface_Crypt::Encode_base64_NSDataToNSString(corrupted)},
      {"not whole blocks", kTripleKey, KVInterface_Crypt::Encode_base64_NSDataToNSString(truncated)},
      {"wrong key", "abcdefghijklmnopqrstuvwx", *encrypted},
      {"empty ciphertext", kTripleKey, ""},
      {"not Base64", kTripleKey, "%%%%"},
      {"short key", "12345678901234567890123", *encrypted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KVInterface_Crypt::Decrypt_TripleDES(c.key, c.text), std::nullopt);
  }
  EXPECT_EQ(KVInterface_Crypt::Encrypt_TripleDES("12345678901234567890123", "x"), std::nullopt);
}

}  // namespace

// RSA encryption to a certificate's key and PKCS#12 signing. Keys,
// certificates and PKCS#12 files are made here, with OpenSSL.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

using platform::Data;
using platform::dataFromString;

namespace {

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;

struct Identity {
  PkeyPtr key{nullptr, EVP_PKEY_free};
  X509Ptr cert{nullptr, X509_free};
  Data certDer;
  Data certPem;
};

Identity makeIdentity(unsigned bits) {
  Identity id;
  id.key.reset(EVP_RSA_gen(bits));
  if (!id.key) return id;
  id.cert.reset(X509_new());
  X509* x = id.cert.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), 0);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("crypto test"), -1, -1,
                             0);
  X509_set_issuer_name(x, name);
  X509_set_pubkey(x, id.key.get());
  if (X509_sign(x, id.key.get(), EVP_sha256()) == 0) return id;

  unsigned char* der = nullptr;
  const int n = i2d_X509(x, &der);
  id.certDer.assign(der, der + n);
  OPENSSL_free(der);

  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, x);
  char* pem = nullptr;
  const long m = BIO_get_mem_data(bio, &pem);
  id.certPem.assign(pem, pem + m);
  BIO_free(bio);
  return id;
}

// PKCS#12 bytes of the identity; `legacy` picks the RC2 and 3DES encryption of older files.
Data makePkcs12(const Identity& id, const char* password, bool legacy) {
  const int keyNid = legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0;
  const int certNid = legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : 0;
  PKCS12* p12 = PKCS12_create(password, "signer", id.key.get(), id.cert.get(), nullptr, keyNid, certNid, 0, 0, 0);
  if (!p12) return {};
  unsigned char* der = nullptr;
  const int n = i2d_PKCS12(p12, &der);
  Data out(der, der + n);
  OPENSSL_free(der);
  PKCS12_free(p12);
  return out;
}

// The private key's PKCS#1 v1.5 decryption of one block.
std::optional<Data> decryptBlock(EVP_PKEY* key, const std::uint8_t* block, std::size_t size) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  Data out(size);
  std::size_t n = out.size();
  const bool ok = EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                  EVP_PKEY_decrypt(ctx, out.data(), &n, block, size) == 1;
  EVP_PKEY_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(n);
  return out;
}

bool verifySha1(EVP_PKEY* key, const std::string& text, const Data& signature) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                  EVP_DigestVerify(ctx, signature.data(), signature.size(),
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

class KVCryptRSATest : public platform::testing::PlatformTest {
 protected:
  static void SetUpTestSuite() {
    // Loads the providers the legacy PKCS#12 below needs.
    ASSERT_TRUE(KVInterface_Crypt::randomBytes(1));
    identity_ = new Identity(makeIdentity(1024));
    ASSERT_TRUE(identity_->key);
    ASSERT_FALSE(identity_->certDer.empty());
  }
  static void TearDownTestSuite() {
    delete identity_;
    identity_ = nullptr;
  }
  static const Identity& id() { return *identity_; }

 private:
  static Identity* identity_;
};
Identity* KVCryptRSATest::identity_ = nullptr;

TEST_F(KVCryptRSATest, TextIsCutIntoBlocksOfBlockSizeLessEleven) {
  struct Case {
    std::size_t textBytes;
    std::size_t blocks;
  };
  // A 1024-bit key: 128-byte blocks carrying 117 bytes each.
  const Case cases[] = {{1, 1}, {117, 1}, {118, 2}, {119, 2}, {234, 2}, {235, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textBytes);
    std::string text;
    for (std::size_t i = 0; i < c.textBytes; ++i) text.push_back(static_cast<char>('a' + i % 26));
    auto encrypted = KVInterface_Crypt::Encrypt_RSA_WithPKCS1(text, id().certDer);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), (c.blocks * 128 + 2) / 3 * 4);  // 172 characters a block
    auto blocks = KVInterface_Crypt::Decode_base64_NSStringToNSData(*encrypted);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), c.blocks * 128);
    std::string decrypted;
    for (std::size_t b = 0; b < c.blocks; ++b) {
      auto plain = decryptBlock(id().key.get(), blocks->data() + b * 128, 128);
      ASSERT_TRUE(plain);
      decrypted += platform::stringFromData(*plain);
    }
    EXPECT_EQ(decrypted, text);
  }
}

TEST_F(KVCryptRSATest, CertificateMayBeDerOrPem) {
  for (const Data* cert : {&id().certDer, &id().certPem}) {
    KVSecKeyRef key = KVInterface_Crypt::RSA_getSecKeyRef(*cert);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_eq(key.get(), id().key.get()), 1);
    auto encrypted = KVInterface_Crypt::Encrypt_RSA_WithPKCS1("中文 text", *cert);
    ASSERT_TRUE(encrypted);
    auto block = KVInterface_Crypt::Decode_base64_NSStringToNSData(*encrypted);
    auto plain = decryptBlock(id().key.get(), block->data(), block->size());
    EXPECT_EQ(plain, dataFromString("中文 text"));
  }
}

TEST_F(KVCryptRSATest, EmptyTextGivesEmptyTextAndBadCertificatesNothing) {
  EXPECT_EQ(KVInterface_Crypt::Encrypt_RSA_WithPKCS1("", id().certDer), "");
  Data truncated(id().certDer.begin(), id().certDer.begin() + 100);
  for (const Data& bad : {Data{}, dataFromString("not a certificate"), truncated}) {
    EXPECT_FALSE(KVInterface_Crypt::RSA_getSecKeyRef(bad));
    EXPECT_EQ(KVInterface_Crypt::Encrypt_RSA_WithPKCS1("text", bad), std::nullopt);
    EXPECT_EQ(KVInterface_Crypt::Encrypt_RSA_WithPKCS1("", bad), std::nullopt);
  }
}

TEST_F(KVCryptRSATest, SignsWithTheKeyOfCurrentAndOlderPkcs12Files) {
  const std::string text = "deviceId=abc&t=1768444200";
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "current");
    const Data p12 = makePkcs12(id(), "pass phrase", legacy);
    ASSERT_FALSE(p12.empty());
    auto signature = KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1(text, p12, "pass phrase");
    ASSERT_TRUE(signature);
    auto bytes = KVInterface_Crypt::Decode_base64_NSStringToNSData(*signature);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 128u);
    EXPECT_TRUE(verifySha1(id().key.get(), text, *bytes));
    EXPECT_FALSE(verifySha1(id().key.get(), text + "x", *bytes));
  }
}

TEST_F(KVCryptRSATest, UnopenablePkcs12LogsOneLineAndGivesNothing) {
  platform::log::setEnabled(KVCrypt::kLogComponent, true);
  const Data p12 = makePkcs12(id(), "right", false);
  struct Case {
    const char* what;
    Data bytes;
    std::string password;
  };
  const Case cases[] = {
      {"wrong pass phrase", p12, "wrong"},
      {"not PKCS#12", dataFromString("garbage"), "right"},
      {"no bytes", Data{}, "right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::log::Capture capture;
    EXPECT_EQ(KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1("text", c.bytes, c.password), std::nullopt);
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& line = capture.lines()[0];
    EXPECT_TRUE(line.starts_with("hybrid:RawSign_RSA_WithPKCS1SHA1 [Line ")) << line;
    EXPECT_TRUE(line.ends_with("] 私钥打开失败!!!")) << line;
  }
}

TEST_F(KVCryptRSATest, OtherOperationsWriteNoLogLines) {
  platform::log::setEnabled(KVCrypt::kLogComponent, true);
  platform::log::Capture capture;
  const Data p12 = makePkcs12(id(), "right", false);
  EXPECT_TRUE(KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1("text", p12, "right"));
  EXPECT_TRUE(KVInterface_Crypt::Encrypt_RSA_WithPKCS1("text", id().certDer));
  EXPECT_FALSE(KVInterface_Crypt::Encrypt_RSA_WithPKCS1("text", Data{}));
  EXPECT_FALSE(KVInterface_Crypt::Decrypt_TripleDES("123456789012345678901234", "AAAAAAAAAAA="));
  EXPECT_FALSE(KVInterface_Crypt::Decrypt_DES("12345678", "AAAAAAAAAAA="));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace

#include "signature/handwrite/package/InterAction.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Value.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/package/WEXOCryto.h"
#include "signature/handwrite/sign/PainterView.h"
#include "standin/deployment/WexoConfigFile.h"
#include "standin/servers/SignatureServer.h"
#include "standin/servers/TestCertificates.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;
using standin::RsaIdentity;
using standin::SignatureServer;
using standin::TestCertificates;
namespace ui = platform::ui;

// Gives 40 lower-case characters, high half of each byte first. The evidence records here use this
// form, while getSha1StringFromNSData() gives Base64 of the same kind of digest.
std::string sha1Hex(const platform::Data& bytes) {
  auto digest = KVCrypt::getSHA1HashBytes(bytes);
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (auto c : *digest) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The dark patch covers half the width and half the height, so a 200 by 100 picture gets one of
// 100 by 50 at (2, 2) and is not blank.
std::shared_ptr<ui::Image> picture(double w, double h) {
  auto context = ui::GraphicsContext::createBitmap({w, h}, 1);
  context->setFillColor({0.1, 0.1, 0.1, 1});
  context->fillRect({{2, 2}, {w / 2, h / 2}});
  return ui::render::imageFor(*context->makeImage());
}

// GoogleTest makes a new fixture for each test, so the store starts empty. Tests that loop over
// cases replace the store themselves, or contexts of one case would leak into the next.
class InterActionTest : public platform::testing::PlatformTest {
 protected:
  // The base fixture is set up first because the bundle path is built from its sandbox, and
  // bundle_ must be set before deploy() writes into it.
  void SetUp() override {
    PlatformTest::SetUp();
    ui::render::installGraphics();
    bundle_ = sandboxRoot() + "/Agent.app";
    deploy(TestCertificates::rsa1024());
    platform::Bundle::setMainBundlePath(bundle_);
  }
  // Keeps the identity so that tests can compare the serial number and let the server open the
  // envelope with the matching key. A failed assertion returns from this helper only; the calling
  // test carries on with the failure recorded.
  void deploy(const RsaIdentity& identity) {
    identity_ = identity;
    ASSERT_TRUE(standin::writeWexoConfig(bundle_, identity.certificateDer, identity.serial));
  }

  // "WONo" is the member that readiness depends on. "IsUnit" is "true" on purpose, so that a form
  // showing "false" proves the value was not simply copied.
  void formHeader(const std::string& number = "WO-20260115-001") {
    store->setInfoMyValue("WONo", number);
    store->setInfoMyValue("FlowID", "F-7");
    store->setInfoMyValue("Channel", "agent");
    store->setInfoMyValue("EncAlg", "RSA");
    store->setInfoMyValue("IsSync", "true");
    store->setInfoMyValue("IsUnit", "true");
  }

  // A signed context with its signer record, picture, fitted size and point text.
  void signature(const std::string& key, bool withPoints = true) {
    auto record = ConfigDictionary::create();
    record->set("SignerData", Json{{"Width", "200.000000"},
                                   {"Height", "100.000000"},
                                   {"UName", "王丽"},
                                   {"IDNumber", "110101199001011234"},
                                   {"RuleType", "2"},
                                   {"Tid", "11"},
                                   {"KWRule", {{"KW", ""}, {"KWPos", ""}}},
                                   {"XYZRule", {{"Left", ""}, {"Unit", "pt"}}},
                                   {"Signer", {{"UName", "王丽"}, {"IDNumber", "110101199001011234"}}},
                                   {"SignerGeo", "false"},
                                   {"IsTSS", "false"}});
    // The signer record goes into the info values and the picture into the sign dictionary, both
    // under the same context key. Only the second makes the context appear in getSignCid().
    store->setInfoMyValue(key, record);
    auto sign = ConfigDictionary::create();
    sign->set("SignImage", picture(200, 100));
    // Written as "200" while the signer record says "200.000000", so the ImageSize check in
    // FormDocumentMembers tells which of the two was used.
    sign->set("signImageWidth", "200");
    sign->set("signImageHeight", "100");
    store->setSignDictionary(key, sign);
    if (withPoints) {
      // The count beside the text is set by hand for these two lines and comes back as "Count" in
      // the script, so change them together.
      std::vector<std::string> lines{"10,20,2,1768444200100", "11,21,-1,1768444200116"};
      store->pointStrDic()->set(key, Json{{"pointString", *PainterView::getPointStr(lines)}, {"pointCount", "2"}});
    }
  }

  // Each call uses a new InterAction on the current store, so two calls give two independently
  // keyed envelopes of the same session.
  std::string envelopeText() {
    auto envelope = InterAction::create();
    envelope->setMyConfig(store);
    auto package = envelope->getPackage();
    if (!package) return {};
    return platform::value::toJsonString(*package, {.pretty = true});
  }

  std::shared_ptr<InterAction> builder() {
    auto b = InterAction::create();
    b->setMyConfig(store);
    return b;
  }

  std::shared_ptr<Config> store = Config::create();
  std::string bundle_;
  RsaIdentity identity_;
};

TEST_F(InterActionTest, ReadinessNeedsAHeaderASignatureAndItsPointText) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> contexts;  // key, with point text
    bool header;
    bool ready;
  };
  // The keys fall on both sides of the limits: 20 and 21 lie below 30, 30 to 199 need no point
  // text, and 250 lies in the range from 200 to 299. In the mass and camera rows no context has
  // point text at all, and the session is still ready.
  const std::vector<Case> cases = {
      {"nothing signed", {}, true, false},
      {"a signature without points", {{"20", false}}, true, false},
      {"a signature with points", {{"20", true}}, true, true},
      {"no form header", {{"20", true}}, false, false},
      {"mass contexts need none", {{"30", false}, {"39", false}}, true, true},
      {"camera contexts need none", {{"50", false}, {"199", false}}, true, true},
      {"the second range of signatures needs points", {{"30", false}, {"250", false}}, true, false},
      {"one of two without", {{"20", true}, {"21", false}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store = Config::create();
    if (c.header) formHeader();
    for (const auto& [key, points] : c.contexts) signature(key, points);
    EXPECT_EQ(builder()->IsReady(), c.ready);
    // With a usable certificate in place, a package must come out exactly when the session is
    // ready.
    EXPECT_EQ(!envelopeText().empty(), c.ready);
  }
}

TEST_F(InterActionTest, FormDocumentMembers) {
  formHeader();
  signature("20");
  // The empty object stands first, so finding the other element at index 0 shows that it was
  // dropped and leaves no gap. The second has neither "Format" nor "PDFCrdRule", and the form must
  // not add them.
  store->setInfoMyValue("DataArray", Json::array({Json::object(),
                                                  Json{{"Cid", "12"}, {"Name", "test"}, {"Data", "PGh0bWw+"}}}));
  auto form = builder()->getFormInfo();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->at("IsUnit"), "false");  // the host's "true" is not used without seals
  EXPECT_FALSE(form->contains("CachetArray"));
  ASSERT_EQ(form->at("DataArray").size(), 1u);  // the empty element is skipped
  EXPECT_FALSE(form->at("DataArray")[0].contains("Format"));
  EXPECT_FALSE(form->at("DataArray")[0].contains("PDFCrdRule"));
  EXPECT_EQ(form->at("ExtInfo"), (Json{{"EMail", InterAction::extInfoEmail()}, {"Default1", "1394443926572"}}));

  const Json& item = form->at("USignArray")[0];
  EXPECT_EQ(item.at("Cid"), "20");
  EXPECT_EQ(item.at("Signer").at("UName"), "王丽");
  EXPECT_EQ(item.at("SignRule").at("RuleType"), "2");
  EXPECT_EQ(item.at("SignRule").at("Tid"), "11");
  EXPECT_EQ(item.at("ImageSize"), (Json{{"Unit", "pt"}, {"Width", "200"}, {"Height", "100"}}));
  // The parts nest in the order of the builder methods: points, certificate, biometric feature,
  // script. A failure in the innermost one therefore shows up at the top, as the certificate cases
  // below rely on.
  const Json& script = item.at("Points").at("CertOID").at("BioFeature").at("Script");
  EXPECT_EQ(script.at("Count"), "2");
  // A number here, while "Count" above is a text; the JSON comparison does not convert between the
  // two.
  EXPECT_EQ(script.at("RefWidth"), 200);
  EXPECT_EQ(script.at("Device").at("DeviceName"), "IOS_PADiPhone8");
  EXPECT_EQ(script.at("Device").at("Width"), 375);
  EXPECT_EQ(script.at("Device").at("CertInfo").at("CertSN"), identity_.serial);

  // The same store gets a seal and the form is built again. "IsUnit" turning from "false" to
  // "true" also shows that the form follows the store's current content.
  store->setInfoMyValue("CachetArray", Json::array({Json{{"AppName", "seal"}}}));
  form = builder()->getFormInfo();
  EXPECT_EQ(form->at("IsUnit"), "true");
  EXPECT_EQ(form->at("CachetArray").size(), 1u);
}

// SHA-1 gives 20 bytes whatever the input length. Base64 turns the first 18 into 24 characters and
// the last two into three characters and one '=', which makes 28.
TEST_F(InterActionTest, WorkOrderHashIsAlwaysTwentyEightCharacters) {
  for (std::string number : {std::string(""), std::string("1"), std::string("WO-1"), std::string(500, 'x'),
                             std::string("保单-2026")}) {
    const std::string hash = InterAction::getSha1StringFromNSData(platform::dataFromString(number));
    EXPECT_EQ(hash.size(), 28u) << number;
    EXPECT_EQ(hash.back(), '=') << number;
  }
}

TEST_F(InterActionTest, MassSignaturesTakeTheirRuleFromTheirOwnObject) {
  formHeader();
  auto record = ConfigDictionary::create();
  // The outer "RuleType" of "9" is a decoy: context 30 must take the rule from the nested
  // "SignRule", whereas context 20 in the test above reads it from the record's own members.
  record->set("SignerData", Json{{"RuleType", "9"}, {"SignRule", {{"RuleType", "2"}, {"Tid", "5"}}}});
  store->setInfoMyValue("30", record);
  store->setSignDictionary("30", ConfigDictionary::create());
  auto rule = builder()->getSignRule("30");
  ASSERT_TRUE(rule);
  EXPECT_EQ(*rule, (Json{{"RuleType", "2"}, {"Tid", "5"}}));
  EXPECT_FALSE(builder()->getSignRule("31"));  // no info record
  // The item is still built without a size, a picture or point text; the size keeps only its unit
  // and "Image" is left out.
  auto item = builder()->getUSignArray("30");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->at("ImageSize"), (Json{{"Unit", "pt"}}));  // no fitted size stored
  EXPECT_FALSE(item->contains("Image"));
  EXPECT_EQ(item->at("Signer"), "");
}

TEST_F(InterActionTest, EvidenceRecordsAndGroupedEntries) {
  formHeader();
  signature("20");
  const platform::Data photo1 = platform::dataFromString("jpeg-one"), photo2 = platform::dataFromString("jpeg-two");
  // Each record's hash equals the "PointHash" of a data entry below whose "OwnerCid" is this
  // context, which ties a photo's bytes to the signature it belongs to.
  store->getSignDictionary("20")->set(
      "SignerCamera", Json{{"3", {{"Hash", sha1Hex(photo1)}, {"BioType", "0"}, {"Format", "JPG"}}},
                           {"4", {{"Hash", sha1Hex(photo2)}, {"BioType", "0"}, {"Format", "JPG"}}}});
  auto entry = [&](const char* cid, const platform::Data& bytes) {
    return Json{{"Cid", cid},          {"Name", "test"},     {"Data", KVCrypt::Encode_base64_NSDataToNSString(bytes)},
                {"Format", "image/jpeg"}, {"OwnerCid", "20"}, {"PointHash", sha1Hex(bytes)}};
  };
  // The first element groups two entries under their context key, the second is a plain entry.
  // getDataArray() must flatten them in order, giving 70, 71 and 11.
  store->setInfoMyValue("DataArray", Json::array({Json{{"20", Json::array({entry("70", photo1), entry("71", photo2)})}},
                                                  Json{{"Cid", "11"}, {"Name", "test"}, {"Data", "eA=="}}}));
  // A recording only, on a second signature.
  signature("21");
  store->getSignDictionary("21")->set("SignerSound",
                                      Json{{"0", {{"Hash", sha1Hex(photo1)}, {"BioType", "0"}, {"Format", "wav"}}}});

  auto data = builder()->getDataArray();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].at("Cid"), "70");
  EXPECT_EQ(data[1].at("Cid"), "71");
  EXPECT_EQ(data[2].at("Cid"), "11");
  EXPECT_EQ(builder()->getPhotoArray("20").size(), 2u);
  // Missing evidence is reported differently: no recordings give nothing at all, no photos give an
  // empty array.
  EXPECT_FALSE(builder()->getSoundArray("20"));
  EXPECT_TRUE(builder()->getPhotoArray("21").empty());
  ASSERT_TRUE(builder()->getSoundArray("21"));
  EXPECT_EQ(builder()->getSoundArray("21")->size(), 1u);

  // The server must reach the same counts from the opened envelope: contexts 20 and 21, two photo
  // records, one recording, and the three flattened entries.
  auto verdict = SignatureServer::check(envelopeText(), identity_);
  EXPECT_TRUE(verdict.ok) << verdict.reason;
  EXPECT_EQ(verdict.signatures, 2);
  EXPECT_EQ(verdict.photos, 2);
  EXPECT_EQ(verdict.recordings, 1);
  EXPECT_EQ(verdict.entries, 3);
}

TEST_F(InterActionTest, EnvelopeOpensAtTheReceiverUnderEitherKeySize) {
  for (const RsaIdentity* identity : {&TestCertificates::rsa1024(), &TestCertificates::rsa2048()}) {
    SCOPED_TRACE(identity->bits);
    // Overwrites the resource that SetUp wrote, so the package is made for the key size of this
    // round.
    deploy(*identity);
    store = Config::create();
    formHeader();
    signature("20");
    const std::string text = envelopeText();
    ASSERT_FALSE(text.empty());
    auto envelope = Json::parse(text);
    for (const char* member : {"EncData", "EncKey"})
      EXPECT_EQ(envelope.at(member).get<std::string>().find('\n'), std::string::npos) << member;
    // The 24-byte session key fits into one block, as PKCS#1 v1.5 leaves 117 of 128 bytes or 245
    // of 256. The wrapped key is therefore exactly as long as the RSA key.
    EXPECT_EQ(KVCrypt::Decode_base64_NSStringToNSData(envelope.at("EncKey"))->size(),
              static_cast<std::size_t>(identity->bits / 8));
    auto verdict = SignatureServer::check(text, *identity);
    EXPECT_TRUE(verdict.ok) << verdict.reason;
    EXPECT_EQ(verdict.workOrder, "WO-20260115-001");
    EXPECT_EQ(verdict.document.at("USignArray")[0].at("Signer").at("UName"), "王丽");

    // One changed character of the ciphertext is refused.
    std::string data = envelope.at("EncData");
    // An 'A' becomes 'B' and anything else becomes 'A', so the character does change and stays
    // within the Base64 alphabet. The refusal then comes from the content and not from malformed
    // text.
    data[data.size() / 2] = data[data.size() / 2] == 'A' ? 'B' : 'A';
    envelope["EncData"] = data;
    EXPECT_FALSE(SignatureServer::check(envelope.dump(), *identity).ok);
  }
}

TEST_F(InterActionTest, TwoEnvelopesOfOneStoreDifferOnlyInTheirKeyedParts) {
  formHeader();
  signature("20");
  auto a = Json::parse(envelopeText()), b = Json::parse(envelopeText());
  for (const char* same : {"EncCertSN", "Version", "TermSrc"}) EXPECT_EQ(a.at(same), b.at(same)) << same;
  // A fresh session key changes the ciphertext and the wrapped key, and the digest follows because
  // it is the CRC-32 of the ciphertext, not of the document.
  for (const char* different : {"EncData", "EncKey", "Digest"}) EXPECT_NE(a.at(different), b.at(different)) << different;
  EXPECT_EQ(a.at("Version"), "4.7");
  EXPECT_EQ(a.at("TermSrc"), "IOS");
  EXPECT_EQ(a.at("Digest").at("Alg"), "CRC32");
  EXPECT_EQ(a.size(), 6u);
}

TEST_F(InterActionTest, NoPackageFromAnUnusableCertificateOrAFailedCipher) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const auto ec = [] {
    // The HTTPS stand-in's identity holds an EC key.
    std::string pem = standin::TestCertificates::shared().trustedServer().certificatePem;
    std::string body;
    // Joining the lines between the PEM markers leaves the Base64 of the certificate. This one
    // decodes properly, so the case gets as far as the key type.
    std::istringstream lines(pem);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("-----", 0) != 0) body += line;
    return body;
  }();
  // The garbled text still yields bytes: the filter reduces it to "MIIBnotacert", 12 characters
  // and so 9 bytes. It fails only when those bytes are used as a certificate.
  const std::vector<Case> cases = {
      {"no resource", [&] { std::remove((bundle_ + "/WexoConfig.plist").c_str()); }},
      {"no Cert", [&] { standin::writeWexoConfig(bundle_, Json{{"Cert_Number", "7"}}); }},
      {"no Cert_Number", [&] {
         standin::writeWexoConfig(
             bundle_, Json{{"Cert", standin::certificateText(identity_.certificateDer)}});
       }},
      {"garbled Cert", [&] { standin::writeWexoConfig(bundle_, Json{{"Cert", "MIIB!!not a cert"}, {"Cert_Number", "7"}}); }},
      {"an EC key", [&] { standin::writeWexoConfig(bundle_, Json{{"Cert", ec}, {"Cert_Number", "7"}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the resource that the previous case removed or replaced.
    deploy(TestCertificates::rsa1024());
    store = Config::create();
    formHeader();
    signature("20");
    // The package has to work before the change, so that its absence afterwards can only come from
    // what the case arranged.
    ASSERT_FALSE(envelopeText().empty());
    c.arrange();
    EXPECT_TRUE(envelopeText().empty());
    // Without a certificate not even the document can be built ("CertInfo").
    EXPECT_FALSE(builder()->getFormInfo());
  }
  // The document's cipher gives nothing rather than a partial text when it
  // cannot run (here a session key one byte short), so no package is built from it.
  EXPECT_FALSE(WEXOCryto::TripleDESEncrypt("document", WEXOCryto::Operation::Encrypt, std::string(23, 'k')));
}

TEST_F(InterActionTest, CipherSizesAndTheDigestText) {
  const std::string key = *InterAction::genRandomString(24);
  // PKCS#7 adds 1 to 8 bytes, a whole block when the text already fills its last one: 17 grows by
  // 7 to 24, 16 by 8 to 24, 24 to 32, and an empty text gives 8.
  for (auto [length, bytes] : {std::pair{16, 24}, {17, 24}, {24, 32}, {0, 8}}) {
    auto cipher = WEXOCryto::TripleDESEncrypt(std::string(length, 'a'), WEXOCryto::Operation::Encrypt, key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(KVCrypt::Decode_base64_NSStringToNSData(*cipher)->size(), static_cast<std::size_t>(bytes)) << length;
    // 32 and 8 cipher bytes encode with a trailing '=', which decryption filters out, so these
    // lengths also cover decoding without padding.
    EXPECT_EQ(WEXOCryto::TripleDESEncrypt(*cipher, WEXOCryto::Operation::Decrypt, key), std::string(length, 'a'));
  }
  EXPECT_FALSE(WEXOCryto::TripleDESEncrypt("x", WEXOCryto::Operation::Encrypt, "short"));

  // A CRC-32 whose first hexadecimal digit is 0 is written shorter.
  bool foundShort = false;
  // About one checksum in 16 starts with a zero digit, so the search normally ends after a few
  // tries. The flag checked after the loop keeps the test from passing without having seen one.
  for (int i = 0; i < 100000 && !foundShort; ++i) {
    const platform::Data bytes = platform::dataFromString("crc-" + std::to_string(i));
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    // From 0x10000000 upwards all eight digits are needed; smaller values are the ones written
    // shorter.
    if (crc >= 0x10000000UL) continue;
    foundShort = true;
    const std::string text = InterAction::inputCRC32(bytes);
    EXPECT_LT(text.size(), 8u);
    EXPECT_EQ(std::stoul(text, nullptr, 16), crc);
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
  }
  EXPECT_TRUE(foundShort);
}

TEST_F(InterActionTest, SessionKeysDrawClassesEvenlyAndCharactersUniformly) {
  constexpr int kKeys = 10000;
  std::map<char, int> counts;
  int classes[3] = {0, 0, 0};
  for (int i = 0; i < kKeys; ++i) {
    auto key = InterAction::genRandomString(24);
    ASSERT_TRUE(key);
    ASSERT_EQ(key->size(), 24u);
    for (char c : *key) {
      ++counts[c];
      // The cast matters because the character functions are undefined for negative values other
      // than EOF, and char may be signed.
      classes[std::isupper(static_cast<unsigned char>(c)) ? 0 : std::islower(static_cast<unsigned char>(c)) ? 1 : 2]++;
    }
  }
  const double total = kKeys * 24.0;
  // With 240000 characters each class expects 80000. The tolerance of 0.01 is 2400 characters,
  // about ten standard deviations.
  for (int c : classes) EXPECT_NEAR(c / total, 1.0 / 3, 0.01);
  // Within each class a chi-square over its characters stays below its quantile
  // for a chance of about one in ten million (25 degrees of freedom: 81; 9: 52),
  // so a fair source never fails the run while a skewed one still does.
  auto chiSquare = [&](const char* chars, int n, int inClass) {
    // The expectation uses the class's observed total, so an uneven share of classes cannot
    // disturb this check. For letters it is about 80000 / 26, or 3077 each.
    double chi = 0, expected = static_cast<double>(inClass) / n;
    for (int i = 0; i < n; ++i) chi += std::pow(counts[chars[i]] - expected, 2) / expected;
    return chi;
  };
  EXPECT_LT(chiSquare("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26, classes[0]), 81.0);
  EXPECT_LT(chiSquare("abcdefghijklmnopqrstuvwxyz", 26, classes[1]), 81.0);
  EXPECT_LT(chiSquare("0123456789", 10, classes[2]), 52.0);
  // The lookups above insert an absent character with count zero, so this shows that nothing
  // outside the 62 characters appeared. A character that never came up would already have pushed
  // its chi-square far over the bound.
  EXPECT_EQ(counts.size(), 62u);
}

}  // namespace

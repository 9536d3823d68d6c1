/*
 * Builds the document of a signed form as JSON from the values in myConfig_ and seals it in an
 * encrypted envelope. getPackage() runs the whole path: it checks IsReady(), lets getFormInfo()
 * collect the header, one item per signature key, the data and the seals, then encrypts the text
 * with a random key that is itself wrapped with the configured certificate. A required part that
 * cannot be built returns nullopt, which stops the whole package, while optional parts are left
 * out. The smaller builders use myConfig_ without testing it, so IsReady() or getFormInfo() has to
 * come first. The e-mail in the extra information is shared by the whole process behind a mutex.
 */
#include "signature/handwrite/package/InterAction.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/package/WEXOCryto.h"
#include "signature/handwrite/public/DeviceInfo.h"

using platform::Json;

namespace {

constexpr const char* kDefaultEmail = "esign@example.com";

// Process-wide state. Hold mutex for every read or write of email.
struct Settings {
  std::mutex mutex;
  std::string email = kDefaultEmail;
};

Settings& settings() {
  // Made once, even if several threads make the first call together, and never deleted, so the
  // pointer held by the registered callback stays valid.
  static Settings* s = [] {
    auto* made = new Settings();
    // Puts the default back when ProcessServices runs the callback, so an address set earlier does
    // not carry over.
    platform::ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->email = kDefaultEmail;
    });
    return made;
  }();
  return *s;
}

// A context key's integer value (keys are decimal texts of context ids).
long keyValue(const std::string& key) { return static_cast<long>(platform::value::integerValue(key)); }

// Both ranges include their ends: 20, 29, 200 and 299 are signature keys, 30 and 199 are not.
bool isSignatureKey(long v) { return (v >= 20 && v <= 29) || (v >= 200 && v <= 299); }
bool isMassKey(long v) { return v >= 30 && v <= 39; }

// A missing or null value leaves out untouched, so the document omits the field instead of
// carrying a null.
void copyWhenPresent(Json& out, const Json& from, const char* key) {
  if (const Json* v = platform::value::find(from, key); v && !v->is_null()) out[key] = *v;
}

// The hash records of a JSON object of records, in the object's order.
void appendRecords(Json& out, const ConfigValue& records) {
  Json object = records.json();
  if (!object.is_object()) return;
  // Only the values are kept: {"a": x, "b": y} adds x and y. Anything but an object adds nothing.
  for (const auto& [key, record] : object.items()) out.push_back(record);
}

}  // namespace

// Applies to every later getExtInfo() in the process, not just to one form.
void InterAction::setExtInfoEmail(const std::string& email) {
  auto& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.email = email;
}

std::string InterAction::extInfoEmail() {
  auto& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The copy is made while the lock is held, so callers never see a half-changed text.
  return s.email;
}

bool InterAction::IsReady() const {
  if (!myConfig_) return false;
  if (!myConfig_->getMyInfo("WONo").text()) {
    APP_LOG_WARNING(kLogComponent, "error no form header");
    return false;
  }
  auto keys = myConfig_->getSignCid();
  if (keys.empty()) {
    APP_LOG_WARNING(kLogComponent, "error key max＝0");
    return false;
  }
  const auto& points = myConfig_->pointStrDic();
  for (const auto& key : keys) {
    const long v = keyValue(key);
    // Keys below 30 and from 200 to 299 need stroke data, so "20" without an entry stops the
    // package. "30" passes without one, because a mass signature is stored as a picture.
    if ((v < 30 || (v >= 200 && v <= 299)) && !(points && points->contains(key))) {
      APP_LOG_WARNING(kLogComponent, "error pointStr=nil");
      return false;
    }
  }
  return true;
}

// ---- the document

Json InterAction::signerData(const std::string& contextKey) const {
  // Without a record, or when SignerData is not an object, the result is a null Json, which
  // callers search in the same way and find nothing in.
  auto record = myConfig_->getMyInfo(contextKey).dictionary();
  if (!record) return Json();
  Json data = record->get("SignerData").json();
  return data.is_object() ? data : Json();
}

std::optional<Json> InterAction::getSignRule(const std::string& contextKey) const {
  if (!myConfig_ || !myConfig_->getMyInfo(contextKey).dictionary()) return std::nullopt;
  const Json data = signerData(contextKey);
  Json rule = Json::object();
  // A mass context keeps RuleType and Tid one level down, in SignRule; others keep them at the
  // top. XYZRule and KWRule are read from the top in both cases. source can refer into data, so
  // data has to outlive it.
  const Json& source = isMassKey(keyValue(contextKey)) ? platform::value::getObject(data, "SignRule") : data;
  copyWhenPresent(rule, source, "RuleType");
  copyWhenPresent(rule, source, "Tid");
  copyWhenPresent(rule, data, "XYZRule");
  copyWhenPresent(rule, data, "KWRule");
  return rule;
}

std::optional<Json> InterAction::getGeolocaSigner(const std::string& contextKey) const {
  Json geo = myConfig_->getSignData(contextKey, "SignerGeo").json();
  if (!geo.is_object()) return std::nullopt;
  return geo;
}

// Always returns an array, empty if there are no photos, whereas getSoundArray() returns nullopt
// so that its field is left out.
Json InterAction::getPhotoArray(const std::string& contextKey) const {
  Json photos = Json::array();
  appendRecords(photos, myConfig_->getSignData(contextKey, "SignerCamera"));
  appendRecords(photos, myConfig_->getSignData(contextKey, "OnlyCamera"));
  return photos;
}

std::optional<Json> InterAction::getSoundArray(const std::string& contextKey) const {
  Json sounds = Json::array();
  appendRecords(sounds, myConfig_->getSignData(contextKey, "SignerSound"));
  if (sounds.empty()) return std::nullopt;
  return sounds;
}

std::optional<InterAction::Certificate> InterAction::certificate() const {
  if (!myConfig_) return std::nullopt;
  auto cert = myConfig_->getxml("Cert");
  auto serial = myConfig_->getxml("Cert_Number");
  // Both entries are needed. The serial may be stored as a number or as text, and is turned into
  // text below.
  if (!cert || !cert->is_string() || !serial || serial->is_null()) return std::nullopt;
  auto der = WEXOCryto::certificateFromBase64(cert->get<std::string>());
  if (!der) return std::nullopt;
  const std::string serialText = platform::value::stringValue(*serial);
  if (serialText.empty()) return std::nullopt;
  return Certificate{std::move(*der), serialText};
}

std::optional<Json> InterAction::getDevice() const {
  auto cert = certificate();
  if (!cert) return std::nullopt;
  // Each call draws a new random text and encrypts it for CertInfo. It is separate from the
  // session key that getPackage() draws for the envelope.
  auto text = genRandomString(kSessionKeyLength);
  if (!text) return std::nullopt;
  auto wrapped = WEXOCryto::RSAEncrypt(platform::dataFromString(*text), cert->der);
  if (!wrapped) return std::nullopt;
  DeviceInfo device;
  const platform::ui::Rect screen = device.getDeviceScreen();
  return Json{{"DeviceName", "IOS_PAD" + device.getDeviceName()},
              {"SampleRate", "125"},
              {"PressMax", "1024"},
              {"Width", static_cast<long long>(std::trunc(screen.width()))},
              {"Height", static_cast<long long>(std::trunc(screen.height()))},
              {"DriverVer", "666666"},
              {"DeviceID", "1111111111111111"},
              {"CertInfo", Json{{"CertSN", cert->serial}, {"Cert", *wrapped}}}};
}

Json InterAction::getClientOS() const {
  return Json{{"Name", "iOS"},
              {"Edition", "Professional"},
              {"ServicePack", "None"},
              {"Version", DeviceInfo().getIosVersion()},
              {"OSArch", "32"}};
}

std::optional<Json> InterAction::getScript(const std::string& contextKey) const {
  Json script{{"Format", "zip"}, {"Width", "400"}, {"Color", "000000"}};
  // Null when the context has no stroke data, as with mass signatures; Count and Data are then
  // left out.
  Json points = myConfig_->pointStrDic() ? myConfig_->pointStrDic()->get(contextKey).json() : Json();
  copyWhenPresent(script, points, "pointCount");
  // The value was copied under its stored name and is renamed here, so Count appears only if there
  // was a value to copy. Data is handled the same way below.
  if (script.contains("pointCount")) {
    script["Count"] = script["pointCount"];
    script.erase("pointCount");
  }
  auto image = myConfig_->getSignData(contextKey, "SignImage").image();
  // Without a picture the reference size is written as 0 x 0; otherwise fractions are cut off, so
  // 120.8 becomes 120.
  const platform::ui::Size size = image ? image->size() : platform::ui::Size{};
  script["RefWidth"] = static_cast<long long>(std::trunc(size.width));
  script["RefHeight"] = static_cast<long long>(std::trunc(size.height));
  copyWhenPresent(script, points, "pointString");
  if (script.contains("pointString")) {
    script["Data"] = script["pointString"];
    script.erase("pointString");
  }
  auto device = getDevice();
  // The device block is required, so a missing certificate ends the script here. The location
  // after it is optional.
  if (!device) return std::nullopt;
  script["Device"] = std::move(*device);
  if (auto geo = getGeolocaSigner(contextKey)) script["Geoloca"] = std::move(*geo);
  return script;
}

std::optional<Json> InterAction::getBioFeature(const std::string& contextKey) const {
  auto script = getScript(contextKey);
  if (!script) return std::nullopt;
  Json feature{{"Script", std::move(*script)}, {"PhotoArray", getPhotoArray(contextKey)}};
  if (auto sounds = getSoundArray(contextKey)) feature["SoundArray"] = std::move(*sounds);
  return feature;
}

std::optional<Json> InterAction::getCertOID(const std::string& contextKey) const {
  auto feature = getBioFeature(contextKey);
  if (!feature) return std::nullopt;
  return Json{{"IDType", "1"},
              {"IDNumber", "123456"},
              {"RawHash", KVCrypt::Encode_base64_NSStringToNSString("wexo")},
              {"BioFeature", std::move(*feature)},
              {"ClientOS", getClientOS()},
              {"Version", "2.9"}};
}

// Can fail only if getDevice() does: getScript(), getBioFeature() and getCertOID() just pass that
// failure up.
std::optional<Json> InterAction::getPoints(const std::string& contextKey) const {
  auto oid = getCertOID(contextKey);
  if (!oid) return std::nullopt;
  return Json{{"CertOID", std::move(*oid)}};
}

std::optional<Json> InterAction::getUSignArray(const std::string& contextKey) const {
  Json item = Json::object();
  if (auto rule = getSignRule(contextKey)) item["SignRule"] = std::move(*rule);
  auto points = getPoints(contextKey);
  if (!points) return std::nullopt;
  item["Points"] = std::move(*points);
  const Json data = signerData(contextKey);
  // The Signer field is always written: the stored object if there is one, otherwise a plain
  // string in its place.
  if (const Json* signer = platform::value::find(data, "Signer"); signer && signer->is_object()) item["Signer"] = *signer;
  else item["Signer"] = "";
  item["Cid"] = contextKey;
  item["ImageFMT"] = "image/png";
  // A missing picture only leaves Image out, but a picture that yields no bitmap fails the whole
  // item.
  if (auto image = myConfig_->getSignData(contextKey, "SignImage").image()) {
    auto bitmap = platform::ui::render::bitmapFor(*image);
    if (!bitmap) return std::nullopt;
    item["Image"] = KVCrypt::Encode_base64_NSDataToNSString(bitmap->pngRepresentation());
  }
  copyWhenPresent(item, data, "IsTSS");
  copyWhenPresent(item, data, "TimeTag");
  Json size{{"Unit", "pt"}};
  if (auto w = myConfig_->getSignData(contextKey, "signImageWidth").text()) size["Width"] = *w;
  if (auto h = myConfig_->getSignData(contextKey, "signImageHeight").text()) size["Height"] = *h;
  item["ImageSize"] = std::move(size);
  return item;
}

Json InterAction::getDataArray() const {
  Json out = Json::array();
  Json stored = myConfig_->getMyInfo("DataArray").json();
  if (!stored.is_array()) return out;
  for (auto& element : stored) {  // a copy of the stored list: its entries move on
    if (element.is_null() || (element.is_object() && element.empty()) || (element.is_array() && element.empty()))
      continue;
    if (element.is_object()) {
      const auto first = element.begin();
      // An object whose first key is a signature key holding an array is replaced by that array's
      // entries. So [{"20": [a, b]}, {}, c] becomes [a, b, c], with the empty object dropped by
      // the test above.
      if (isSignatureKey(keyValue(first.key())) && first.value().is_array()) {
        for (auto& entry : first.value()) out.push_back(std::move(entry));
        continue;
      }
    }
    out.push_back(std::move(element));
  }
  return out;
}

std::optional<Json> InterAction::getCacherArray() const {
  Json seals = myConfig_->getMyInfo("CachetArray").json();
  // A stored empty array still counts as seals, so getFormInfo() then writes IsUnit as "true".
  if (!seals.is_array()) return std::nullopt;
  return seals;
}

Json InterAction::getExtInfo() const { return Json{{"EMail", extInfoEmail()}, {"Default1", "1394443926572"}}; }

std::string InterAction::getSha1StringFromNSData(const platform::Data& data) {
  auto digest = KVCrypt::getSHA1HashBytes(data);
  // Encodes the raw digest, not its hex form: 20 bytes become 28 characters. If no digest can be
  // made, the result is an empty string.
  return digest ? KVCrypt::Encode_base64_NSDataToNSString(*digest) : std::string();
}

std::optional<Json> InterAction::getFormInfo() const {
  if (!myConfig_) return std::nullopt;
  auto info = [&](const char* key) { return myConfig_->getMyInfo(key).text(); };
  const std::string number = info("WONo").value_or("");
  Json form = Json::object();
  form["WONo"] = number;
  form["WOHash"] = getSha1StringFromNSData(platform::dataFromString(number));
  form["IsSync"] = info("IsSync").value_or("true");
  form["EncAlg"] = info("EncAlg").value_or("");
  form["FlowID"] = info("FlowID").value_or("");
  form["Channel"] = info("Channel").value_or("");
  Json signatures = Json::array();
  for (const auto& key : myConfig_->getSignCid()) {
    auto item = getUSignArray(key);
    // One signature that cannot be built abandons the form, so a document never goes out with
    // fewer signatures than keys.
    if (!item) return std::nullopt;
    signatures.push_back(std::move(*item));
  }
  form["USignArray"] = std::move(signatures);
  form["DataArray"] = getDataArray();  // the largest part: moved, not copied
  if (auto seals = getCacherArray()) {
    form["IsUnit"] = "true";
    form["CachetArray"] = std::move(*seals);
  } else {
    form["IsUnit"] = "false";
  }
  form["ExtInfo"] = getExtInfo();
  return form;
}

// ---- the envelope

std::optional<std::string> InterAction::genRandomString(std::size_t length) { return WEXOCryto::randomKey(length); }

std::string InterAction::inputCRC32(const platform::Data& bytes) {
  // This call returns zlib's starting value for a new checksum.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
  char text[24];
  // Upper-case hex without leading zeros: 0x00AB12CD gives "AB12CD". The buffer has room for the
  // 16 digits of a 64-bit value and the terminator.
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(crc));
  return text;
}

std::optional<Json> InterAction::getPackage() const {
  if (!IsReady()) return std::nullopt;
  auto form = getFormInfo();
  if (!form) {
    APP_LOG_WARNING(kLogComponent, "the document could not be built");
    return std::nullopt;
  }
  // Slashes stay unescaped, which matters for the base64 fields, where "/" is an ordinary
  // character.
  const std::string document = platform::value::toJsonString(*form, {.escapeSlash = false, .pretty = true});
  auto key = genRandomString(kSessionKeyLength);
  if (!key) return std::nullopt;
  auto encData = WEXOCryto::TripleDESEncrypt(document, WEXOCryto::Operation::Encrypt, *key);
  if (!encData || encData->empty()) {
    APP_LOG_WARNING(kLogComponent, "the document cipher failed");
    return std::nullopt;
  }
  // IsReady() guarantees at least one key, so getFormInfo() has already needed this certificate;
  // it is read again here to wrap the session key.
  auto cert = certificate();
  if (!cert) {
    APP_LOG(kLogComponent, "no usable certificate");
    return std::nullopt;
  }
  // Only the session key goes through RSA, while the document uses the symmetric cipher. EncCertSN
  // below tells the receiver which certificate wrapped the key.
  auto encKey = WEXOCryto::RSAEncrypt(platform::dataFromString(*key), cert->der);
  if (!encKey) {
    APP_LOG_WARNING(kLogComponent, "the key could not be wrapped");
    return std::nullopt;
  }
  Json envelope = Json::object();
  // The checksum covers the encrypted text, not the document, so it can be checked before
  // decryption. It must be computed before encData is moved into the envelope below.
  envelope["Digest"] = Json{{"Alg", "CRC32"}, {"Value", inputCRC32(platform::dataFromString(*encData))}};
  envelope["Version"] = "4.7";
  envelope["EncKey"] = *encKey;
  envelope["EncCertSN"] = cert->serial;
  envelope["TermSrc"] = "IOS";
  envelope["EncData"] = std::move(*encData);
  return envelope;
}

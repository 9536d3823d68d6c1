#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"

#include <map>
#include <optional>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "signature/handwrite/public/EvidenceRecords.h"
#include "platform/foundation/ProcessServices.h"

using platform::Json;

namespace {

// The ids of the process. The component uses them from the main thread only.
struct Ids {
  int counter = SaveSignCamera::kFirstId;
  std::optional<std::map<int, std::pair<std::string, bool>>> table;  // id -> context key, in use
};

Ids& ids() {
  static Ids* i = [] {
    auto* made = new Ids();
    platform::ProcessServices::add([made] { *made = Ids{}; });
    return made;
  }();
  return *i;
}

// The indexes of the photos that become records.
std::vector<std::size_t> chosen(std::size_t count, bool all) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < count; ++i)
    if (all || i + 1 == count) out.push_back(i);
  return out;
}

}  // namespace

std::string SaveSignCamera::hexStringFromData(const platform::Data& data) { return evidence::hex(data); }

std::string SaveSignCamera::getSha1StringFromNSData(const platform::Data& data) { return evidence::sha1Hex(data); }

void SaveSignCamera::SetSignerCameraDB(const std::vector<platform::Data>& photos, const std::string& contextKey) {
  if (!myConfig_ || photos.empty()) return;
  auto sign = myConfig_->signDictionaryFor(contextKey);
  Json records = Json::object();
  for (std::size_t i : chosen(photos.size(), bSaveAllPic_)) {
    records[std::to_string(indexEvidence_++)] =
        Json{{"Hash", getSha1StringFromNSData(photos[i])}, {"BioType", std::to_string(iType_)}, {"Format", "JPG"}};
  }
  sign->set("SignerCamera", records);
}

int SaveSignCamera::nextId() {
  auto& i = ids();
  if (!i.table) return i.counter;
  for (auto& [id, entry] : *i.table)
    if (!entry.second) return id;
  if (i.counter == kLastLowId) i.counter = kJumpTo;
  return ++i.counter;
}

void SaveSignCamera::SetCameraImageDB(const std::vector<platform::Data>& photos, const std::string& contextKey) {
  if (!myConfig_) return;
  for (std::size_t i : chosen(photos.size(), bSaveAllPic_)) {
    const int id = nextId();
    setArrayIndex(id, contextKey);
    addRecord(std::to_string(id), photos[i], contextKey, bEvidence_);
  }
}

void SaveSignCamera::setTemplate(const std::string& id, const platform::Data& jpeg, const std::string& contextKey) {
  addRecord(id, jpeg, contextKey, false);
}

void SaveSignCamera::setTemplateEvi(const std::string& id, const platform::Data& jpeg, const std::string& contextKey) {
  addRecord(id, jpeg, contextKey, true);
}

void SaveSignCamera::addRecord(const std::string& id, const platform::Data& jpeg, const std::string& contextKey,
                               bool evidence) {
  if (!myConfig_) return;
  Json record{{"Cid", id}, {"Name", "test"}, {"Data", KVCrypt::Encode_base64_NSDataToNSString(jpeg)}, {"Format", "image/jpeg"}};
  if (evidence) {
    record["OwnerCid"] = contextKey;
    record["PointHash"] = getSha1StringFromNSData(jpeg);
  }
  Json list = getDataArray();
  bool added = false;
  for (auto& element : list) {
    if (!element.is_object() || !element.contains(contextKey)) continue;
    if (isfirstIn_) {
      // This writer's first record drops the context's earlier attachments.
      element.erase(contextKey);
      break;
    }
    element[contextKey].push_back(record);
    added = true;
    break;
  }
  if (!added) list.push_back(Json{{contextKey, Json::array({record})}});
  isfirstIn_ = false;
  myConfig_->setInfoMyValue("DataArray", list);
}

void SaveSignCamera::setArrayIndex(int id, const std::string& contextKey) {
  auto& i = ids();
  if (!i.table) i.table.emplace();
  (*i.table)[id] = {contextKey, true};
}

Json SaveSignCamera::getArrayIndex() {
  auto& i = ids();
  if (!i.table) return Json();
  Json out = Json::object();
  for (auto& [id, entry] : *i.table) out[std::to_string(id)] = Json::array({entry.first, entry.second ? "true" : "false"});
  return out;
}

void SaveSignCamera::releaseIds(const std::string& contextKey) {
  auto& i = ids();
  if (!i.table) return;
  for (auto& [id, entry] : *i.table)
    if (entry.first == contextKey) entry.second = false;
}

void SaveSignCamera::reset() { ids() = Ids{}; }

Json SaveSignCamera::getDataArray() const {
  Json list = myConfig_ ? myConfig_->getMyInfo("DataArray").json() : Json();
  return list.is_array() ? list : Json::array();
}

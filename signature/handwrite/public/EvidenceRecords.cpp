/*
 * Builds evidence entries and hash records as JSON and files them in the session store. putEntry
 * and putHashRecord both read a copy, change it and set it back, because a change to the copy
 * alone does not reach the store.
 */
#include "signature/handwrite/public/EvidenceRecords.h"

#include "hybrid-framework/crypto/KVCrypt.h"

namespace evidence {

std::string hex(const platform::Data& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string sha1Hex(const platform::Data& bytes) {
  auto digest = KVCrypt::getSHA1HashBytes(bytes);
  // Without a digest the text is empty, and fileEntry and putHashRecord then store that empty text
  // as the hash.
  return digest ? hex(*digest) : std::string();
}

platform::Json fileEntry(const std::string& cid, const platform::Data& bytes, const std::string& format,
                         const std::string& ownerCid) {
  platform::Json entry{{"Cid", cid}, {"Name", "test"}, {"Data", KVCrypt::Encode_base64_NSDataToNSString(bytes)}, {"Format", format}};
  if (!ownerCid.empty()) {
    entry["OwnerCid"] = ownerCid;
    // Hashes the raw bytes, not the Base64 text held in "Data".
    entry["PointHash"] = sha1Hex(bytes);
  }
  return entry;
}

void putEntry(Config& store, const platform::Json& entry) {
  platform::Json list = store.getMyInfo("DataArray").json();
  // Starts a new list for the first entry, or when the stored value is not an array.
  if (!list.is_array()) list = platform::Json::array();
  bool replaced = false;
  for (auto& element : list)
    if (element.is_object() && element.value("Cid", "") == entry.value("Cid", "")) {
      element = entry;
      replaced = true;
      break;
    }
  if (!replaced) list.push_back(entry);
  store.setInfoMyValue("DataArray", list);
}

void putHashRecord(Config& store, const std::string& ownerCid, const std::string& group, const std::string& key,
                   const platform::Data& bytes, const std::string& bioType, const std::string& format) {
  auto sign = store.signDictionaryFor(ownerCid);
  platform::Json records = sign->get(group).json();
  if (!records.is_object()) records = platform::Json::object();
  // A record under the same key is replaced; the group's other records stay.
  records[key] = platform::Json{{"Hash", sha1Hex(bytes)}, {"BioType", bioType}, {"Format", format}};
  sign->set(group, records);
}

}  // namespace evidence

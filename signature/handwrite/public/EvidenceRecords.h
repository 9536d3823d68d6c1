#pragma once
// The evidence a session store keeps of photos and recordings: file entries
// in the info value "DataArray" (one per evidence id: a new entry with the
// same "Cid" replaces the first one there, else it is appended) and hash
// records in the owning signature's sign dictionary, under "OnlyCamera"
// (photos) or "SignerSound" (recordings), by the record's key. Used by the
// photo preview, the recorder and the facade. Main thread.
#include <string>

#include "platform/foundation/Types.h"
#include "signature/handwrite/public/Config.h"

namespace evidence {

// SHA-1 as 40 lower-case hexadecimal digits; bytes as lower-case hexadecimal.
std::string sha1Hex(const platform::Data& bytes);
std::string hex(const platform::Data& bytes);

// {"Cid", "Name": "test", "Data": Base64, "Format"} and, with an owner,
// "OwnerCid" and "PointHash".
platform::Json fileEntry(const std::string& cid, const platform::Data& bytes, const std::string& format,
                         const std::string& ownerCid = "");
void putEntry(Config& store, const platform::Json& entry);
// {"Hash", "BioType", "Format"} under `key` in the owner's `group` object.
void putHashRecord(Config& store, const std::string& ownerCid, const std::string& group, const std::string& key,
                   const platform::Data& bytes, const std::string& bioType, const std::string& format);

}  // namespace evidence

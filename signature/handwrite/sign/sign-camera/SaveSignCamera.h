#pragma once
// The records of the photos taken while a signature is written, made when
// the signature is confirmed: evidence records (a SHA-1 per photo) in the
// context's sign dictionary under "SignerCamera", and attachment records (the
// JPEG itself with an attachment id) in the store's "DataArray".
//
// Attachment ids are process-wide, in a table of [context key, in use] by id
// and a counter: new ids run 70 to 80, then from 701 on (the jump from 80 to
// 700 is made before every new id, so no id between 81 and 700 is handed
// out); free ids are taken again first, lowest first; a context that signs
// again frees its own ids first (releaseIds). reset() (the facade's reset)
// starts them over. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "signature/handwrite/public/Config.h"

class SaveSignCamera {
 public:
  static constexpr int kFirstId = 70;
  static constexpr int kLastLowId = 80;
  static constexpr int kJumpTo = 700;

  static std::shared_ptr<SaveSignCamera> create() { return std::make_shared<SaveSignCamera>(); }

  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  int iType() const { return iType_; }
  void setIType(int type) { iType_ = type; }
  // All photos of a list become records, or only the last one.
  bool bSaveAllPic() const { return bSaveAllPic_; }
  void setBSaveAllPic(bool all) { bSaveAllPic_ = all; }
  // Attachment records carry "OwnerCid" and "PointHash".
  bool bEvidence() const { return bEvidence_; }
  void setBEvidence(bool evidence) { bEvidence_ = evidence; }

  // The context's evidence records are replaced by those of the list (record
  // keys keep counting up over this writer's life).
  void SetSignerCameraDB(const std::vector<platform::Data>& photos, const std::string& contextKey);
  // Attachment records of the list, each with an id.
  void SetCameraImageDB(const std::vector<platform::Data>& photos, const std::string& contextKey);
  void setTemplate(const std::string& id, const platform::Data& jpeg, const std::string& contextKey);
  void setTemplateEvi(const std::string& id, const platform::Data& jpeg, const std::string& contextKey);

  // ---- the process-wide ids
  static void setArrayIndex(int id, const std::string& contextKey);
  // {"id": [context key, "true" | "false"]} by ascending id; null before the first id.
  static platform::Json getArrayIndex();
  // Marks the context's ids free.
  static void releaseIds(const std::string& contextKey);
  static void reset();

  platform::Json getDataArray() const;
  static std::string getSha1StringFromNSData(const platform::Data& data);
  static std::string hexStringFromData(const platform::Data& data);

 private:
  static int nextId();
  void addRecord(const std::string& id, const platform::Data& jpeg, const std::string& contextKey, bool evidence);

  std::shared_ptr<Config> myConfig_;
  int iType_ = 0;
  bool bSaveAllPic_ = false;
  bool bEvidence_ = false;
  int indexEvidence_ = 0;
  bool isfirstIn_ = true;
};

#pragma once
// Copies the older SDK's messages and pull times from its object store
// (opened at start-up by VmrDao) into the message center, then deletes the
// old store files.
//
// Every start tells the message center first whether rows stored before the
// user id was known still need it ("VelmoraUpdateOldMsgDataUserIdStatus" not
// "Y"); the rest runs only while the old store file exists. Each old message
// becomes a message row (its 18 attributes unchanged), each old pull time a
// private pull time of its vmr_vorbId.
//
// Nothing is lost: the files are deleted only after the store could be read
// and every message and pull time is in the message center (stored now or
// already). Otherwise they stay, with a log line, and the next start copies
// again; the message center skips a message id it holds and updates a pull
// time it has, so nothing is stored twice. Records the message center cannot
// hold by its own rules (a message without id, a pull time without time) are
// skipped and counted in the log. The store is closed before its files go.
//
// Class operations; main thread (the start-up's local-data initialisation).
#include <optional>
#include <string>
#include <vector>

#include "plugin-sdk/core/migration/VmrMsgList.h"
#include "plugin-sdk/core/migration/VmrUserPullMsgTime.h"

class MergeMsgDataManager {
 public:
  static constexpr const char* kUserIdStatusKey = "VelmoraUpdateOldMsgDataUserIdStatus";

  static void mergerOldToNewMsgAndPullTime();
  // All old messages and pull times by vmr_orderIndex; nothing when the store cannot be read.
  static std::optional<std::vector<VmrMsgList>> getOldMsg();
  static std::optional<std::vector<VmrUserPullMsgTime>> getOldPullMsgTime();
  // YES when every record is in the message center afterwards.
  static bool mergerOldToNewMsg(const std::vector<VmrMsgList>& messages);
  static bool mergerOldToNewPullMsgTime(const std::vector<VmrUserPullMsgTime>& times);
  // Deletes the store file, then its "-shm" and "-wal" companions that exist;
  // NO when a removal failed.
  static bool removeOldFileAtPath(const std::string& path);
  // <storage folder>/db/Vmrdata.sqlite.
  static std::string oldStorePath();
};

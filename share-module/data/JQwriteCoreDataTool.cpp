/*
 * Stores the downloaded catalogue as an archive and chooses which list the module shows. The
 * choice rests on the version entry in the user defaults, not on the archive file, so the archive
 * has to be written before the version is. Stored records are completed with placeholders from the
 * shipped list on every reading, matched by app name.
 */
#include "share-module/data/JQwriteCoreDataTool.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"
#include "share-module/data/JQShareLog.h"
#include "share-module/data/JQtAllShareAppInformationTool.h"

using platform::ArchiveValue;

std::shared_ptr<JQwriteCoreDataTool> JQwriteCoreDataTool::Manager() {
  static platform::ProcessInstance<JQwriteCoreDataTool> instance;
  return instance.get([] { return std::make_shared<JQwriteCoreDataTool>(); });
}

std::string JQwriteCoreDataTool::filePath() { return platform::sandbox::documents() + "/" + kFileName; }

bool JQwriteCoreDataTool::WriteToLocaCoreData(const std::vector<std::shared_ptr<JQappModer>>& records) {
  if (records.empty() || !records.front()) return false;
  // Null entries after the first are left out, so the archive's root list holds only encoded
  // records.
  ArchiveValue root = ArchiveValue::array();
  for (const auto& record : records)
    if (record) root.add(record->encode());
  auto bytes = platform::KeyedArchiver::archivedDataWithRootObject(root);
  if (!bytes) {
    JQ_WARN("the catalogue could not be archived");
    return false;
  }
  // The folder must exist before the file can be written into it; success is judged by the write's
  // status alone.
  platform::FileManager::createDirectoryAtPath(platform::sandbox::documents());
  auto status = platform::FileManager::writeAtomically(filePath(), *bytes);
  if (!status) JQ_WARN("the catalogue could not be written: " + status.message);
  return status.ok;
}

// Only the presence of the entry counts, not its value.
bool JQwriteCoreDataTool::isDataVersion() const {
  return platform::UserDefaults::standard()->objectForKey(kVersionKey).has_value();
}

// Once a version is stored there is no way back to the shipped list here: an unreadable archive
// gives an empty list instead.
std::vector<std::shared_ptr<JQappModer>> JQwriteCoreDataTool::ReadCoreData() const {
  return isDataVersion() ? HasLoadDataFromNetWork() : NoLtoadDataFromNetWork();
}

std::vector<std::shared_ptr<JQappModer>> JQwriteCoreDataTool::HasLoadDataFromNetWork() const {
  auto bytes = platform::FileManager::contentsAtPath(filePath());
  if (!bytes) {
    JQ_WARN("a catalogue version is stored but its archive is missing");
    return {};
  }
  platform::ArchiveError error = platform::ArchiveError::None;
  // The class names given are the two the archive is made of, the records and the pictures inside
  // them.
  auto root = platform::KeyedArchiver::unarchiveObjectWithData(*bytes, {JQappModer::kClassName, JQImage::kClassName},
                                                               &error);
  if (!root || !root->is(ArchiveValue::Kind::Array)) {
    // Two causes share this message: data that does not unarchive, described by the error, and
    // data that does but has something other than a list at its root.
    JQ_WARN(std::string("the stored catalogue does not decode: ") +
           (root ? "its root is not a list" : platform::KeyedArchiver::describe(error)));
    return {};
  }
  std::vector<std::shared_ptr<JQappModer>> records;
  for (const auto& item : root->items()) {
    auto record = JQappModer::decode(item);
    if (!record) {
      JQ_WARN("the stored catalogue holds a record of the wrong shape");
      // One undecodable record discards the whole list, so a partial catalogue is never shown.
      return {};
    }
    records.push_back(record);
  }
  auto shipped = JQtAllShareAppInformationTool::sharedManager()->GetAppImformation();
  for (const auto& record : records) {
    for (const auto& local : shipped) {
      // Names must match exactly. The search goes on after a match, so among shipped entries of
      // one name the last supplies the placeholders. A record without a match keeps the
      // placeholders it was archived with.
      if (local->appName != record->appName) continue;
      record->iosUrlPlaceholder = local->iosUrl;
      record->appNamePlaceholder = local->appName;
      record->companyDescriptionPlaceholder = local->companyDescription;
      // The shipped pictures replace the record's placeholder list as a whole; they are not added
      // to it.
      record->imasPlaceholer = local->imgs;
    }
  }
  return records;
}

std::vector<std::shared_ptr<JQappModer>> JQwriteCoreDataTool::NoLtoadDataFromNetWork() const {
  auto records = JQtAllShareAppInformationTool::sharedManager()->GetAppImformation();
  // Here the shipped pictures are both the real ones and the placeholders. The text placeholders
  // stay as the entry gave them.
  for (const auto& record : records) record->imasPlaceholer = record->imgs;
  return records;
}

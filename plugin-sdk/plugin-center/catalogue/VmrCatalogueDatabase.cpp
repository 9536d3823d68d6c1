/*
 * Opens the shared catalogue database on demand and reads bundled seed files, using static
 * functions that keep no state of their own.
 */
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabase.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/database/VmrDataBase.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::shared_ptr<KVInterface_DataBaseQueue> VmrCatalogueDatabase::queue() {
  auto database = VmrDataBase::sharedVmrDataBase();
  if (auto queue = database->queue()) return queue;
  const std::string folder = VmrTools::baseFolderPath() + "/db";
  // The folder has to exist first, because SQLite creates a missing file but not a missing
  // directory.
  platform::FileManager::createDirectoryAtPath(folder);
  database->createDB(folder, "/velmora.sqlite", 2);
  // Asked for again after the creation; callers must be ready for an empty pointer.
  return database->queue();
}

// The reason is written only on failure, so it means something only when nothing is returned.
std::optional<platform::Json> VmrCatalogueDatabase::readSeedArray(const std::string& fileName, std::string& reason) {
  auto path = VmrTools::bundlePathForFileName(fileName);
  if (!path) {
    reason = "the file " + fileName + " is not in the bundle";
    return std::nullopt;
  }
  platform::FileStatus status;
  auto text = platform::FileManager::stringWithContentsOfFile(*path, &status);
  if (!text) {
    reason = status.message.empty() ? "the file cannot be read" : status.message;
    return std::nullopt;
  }
  auto array = platform::value::parseJsonArray(*text);
  if (!array) reason = "the file holds no JSON array";
  return array;
}

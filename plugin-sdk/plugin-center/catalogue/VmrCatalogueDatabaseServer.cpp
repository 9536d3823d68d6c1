/*
 * Gives the catalogue lists their common base: statements and transactions on the shared database
 * queue, and a few values in the user defaults. The SQL helpers are static and turn a missing
 * queue or connection into false. The bookkeeping methods differ between lists only by the keys
 * given to the constructor, so two lists must not share a key.
 */
#include "plugin-sdk/plugin-center/catalogue/VmrCatalogueDatabaseServer.h"

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/database/VmrDataBase.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {
std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }
}  // namespace

std::shared_ptr<KVInterface_DataBaseQueue> VmrCatalogueDatabaseServer::queue() {
  auto database = VmrDataBase::sharedVmrDataBase();
  // An existing queue is reused, so the database is created only when none is there yet.
  if (auto queue = database->queue()) return queue;
  const std::string folder = VmrTools::baseFolderPath() + "/db";
  platform::FileManager::createDirectoryAtPath(folder);
  database->createDB(folder, "/velmora.sqlite", 2);
  return database->queue();
}

// Fails in three steps, each with its own reason: no path in the bundle, no readable text, no JSON
// array. The system's message is preferred for the second when there is one.
std::optional<platform::Json> VmrCatalogueDatabaseServer::readSeedArray(const std::string& fileName,
                                                                        std::string& reason) {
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

// The block writes to a local variable by reference, which relies on inDatabase returning only
// after the block has run.
bool VmrCatalogueDatabaseServer::runUpdate(const std::string& sql, const KVDBValues& values) {
  auto database = queue();
  if (!database) return false;
  bool ok = false;
  database->inDatabase([&](const std::shared_ptr<KVInterface_Database>& db) { ok = db && db->executeUpdate(sql, values); });
  return ok;
}

// The work must use the connection it is handed, so that its statements belong to this
// transaction.
bool VmrCatalogueDatabaseServer::runInTransaction(const std::function<bool(KVInterface_Database& db)>& work) {
  auto database = queue();
  if (!database) return false;
  bool ok = false;
  const auto result = database->inTransaction([&](const std::shared_ptr<KVInterface_Database>& db, bool& rollback) {
    // Without a connection the work is not called, and the transaction is rolled back.
    ok = db && work(*db);
    rollback = !ok;
  });
  // Both parts are needed: work that answered true still gives false when the commit fails.
  return ok && result == KVTransactionResult::Committed;
}

std::optional<std::string> VmrCatalogueDatabaseServer::dataVersion() { return defaults()->stringForKey(keys_.dataVersion); }

void VmrCatalogueDatabaseServer::updateDataVersion(const std::string& version) {
  defaults()->setString(version, keys_.dataVersion);
  defaults()->synchronize();
}

// Removes the key instead of storing "", so the list has no version rather than an empty one.
void VmrCatalogueDatabaseServer::removeDataVersion() {
  defaults()->removeObjectForKey(keys_.dataVersion);
  defaults()->synchronize();
}

std::optional<double> VmrCatalogueDatabaseServer::requestDataDate() { return defaults()->dateForKey(keys_.requestDate); }

// Takes seconds since 1970, the same unit requestDataDate() gives back.
void VmrCatalogueDatabaseServer::updateRequestDataDate(double secondsSince1970) {
  defaults()->setDate(secondsSince1970, keys_.requestDate);
  defaults()->synchronize();
}

bool VmrCatalogueDatabaseServer::isSeedLoaded() const { return defaults()->boolForKey(keys_.seedLoaded); }

void VmrCatalogueDatabaseServer::updateIsSeedLoaded(bool loaded) {
  defaults()->setBool(loaded, keys_.seedLoaded);
  defaults()->synchronize();
}

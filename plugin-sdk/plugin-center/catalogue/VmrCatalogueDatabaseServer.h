#pragma once
// What the catalogue tables (plug-ins and apps) share: the SDK database's
// queue, the seed files of the SDK's resource bundle, and the list's
// bookkeeping values in the user defaults (its data version, the date of its
// last request, whether the seed was loaded; each write synchronised).
//
// The queue is VmrDataBase's, made by the SDK's start; when nothing has made
// it yet it is made here at <storage folder>/db with "/velmora.sqlite", the
// same file, so a catalogue read before the start finds the table it will
// use. Safe from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/database/KVDBValue.h"
#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/core/request/VmrDatabaseServer.h"

class VmrCatalogueDatabaseServer : public VmrDatabaseServer {
 public:
  // The user-defaults keys of one list.
  struct Keys {
    const char* dataVersion;
    const char* requestDate;
    const char* seedLoaded;
  };

  static std::shared_ptr<KVInterface_DataBaseQueue> queue();
  // The JSON array of a seed file of the resource bundle; nothing, with the
  // reason (never the file's content), when the file is missing, unreadable
  // or holds no array.
  static std::optional<platform::Json> readSeedArray(const std::string& fileName, std::string& reason);
  // One statement with its bound values in one database block.
  static bool runUpdate(const std::string& sql, const KVDBValues& values = {});
  // The work in one transaction, rolled back when it answers NO; YES when it
  // answered YES and the transaction committed.
  static bool runInTransaction(const std::function<bool(KVInterface_Database& db)>& work);

  std::optional<std::string> dataVersion() override;
  void updateDataVersion(const std::string& version) override;
  // A list without version.
  void removeDataVersion();
  std::optional<double> requestDataDate() override;
  void updateRequestDataDate(double secondsSince1970) override;

 protected:
  explicit VmrCatalogueDatabaseServer(Keys keys) : keys_(keys) {}
  bool isSeedLoaded() const;
  void updateIsSeedLoaded(bool loaded);

 private:
  Keys keys_;
};

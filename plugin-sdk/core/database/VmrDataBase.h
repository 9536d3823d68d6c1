#pragma once
// The one database queue through which the SDK's catalogue tables are read
// and written: <storage folder>/db with the file "/velmora.sqlite", made at
// the SDK's start.
#include <memory>
#include <mutex>
#include <string>

#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"

class VmrDataBase {
 public:
  static std::shared_ptr<VmrDataBase> sharedVmrDataBase();

  // Makes the queue on first call (the folder and file name as given); later
  // calls keep the first queue whatever their arguments. The version is
  // accepted and not used.
  void createDB(const std::string& dbPath, const std::string& strDBFileName, int version);

  // Empty until createDB has run.
  std::shared_ptr<KVInterface_DataBaseQueue> queue() const;
  void setQueue(std::shared_ptr<KVInterface_DataBaseQueue> queue);

  VmrDataBase(const VmrDataBase&) = delete;
  VmrDataBase& operator=(const VmrDataBase&) = delete;

 private:
  VmrDataBase() = default;
  mutable std::mutex mutex_;
  std::shared_ptr<KVInterface_DataBaseQueue> queue_;
};

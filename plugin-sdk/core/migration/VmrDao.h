#pragma once
// Opens the older SDK's object store for the migration of its messages: the
// file <storage folder>/db/<model name>.sqlite, when it is there (no store is
// ever created), with the older SDK's model (VmrMsgList, VmrUserPullMsgTime)
// as the store helper's default model.
//
// One shared instance; main thread.
#include <memory>
#include <string>

#include "platform/store/ManagedObjectModel.h"

class VmrDao {
 public:
  static constexpr const char* kModelName = "Vmrdata";

  static std::shared_ptr<VmrDao> sharedVmrDao();

  // Stores both names (the file name is not used for the path) and sets up
  // the helper's default stack with the store when its file exists. A file
  // that does not open as a store is logged and left alone.
  void setupEnvModel(const std::string& modelName, const std::string& dbFileName);
  // The older SDK's two entities.
  std::shared_ptr<const platform::store::ManagedObjectModel> managedObjectModel() const;
  // <storage folder>/db/<model name>.sqlite.
  static std::string storePathForModel(const std::string& modelName);

  const std::string& modelName() const { return modelName_; }
  const std::string& dbFileName() const { return dbFileName_; }

  VmrDao(const VmrDao&) = delete;
  VmrDao& operator=(const VmrDao&) = delete;

 private:
  VmrDao() = default;
  std::string modelName_;
  std::string dbFileName_;
};

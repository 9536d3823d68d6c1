#pragma once
// The context through which the object store's objects are fetched: one
// store file (SQLite, in the platform's layout, see ManagedObjectModel.h)
// opened read-write, so that rows the store still holds in its write-ahead
// log are seen, and never created.
//
// Fetches answer nothing, with the reason in `error`, for an entity or key
// the model does not know, a table or column the file lacks, or a file that
// is no database. Safe from any thread (one connection, serialised).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObjectModel.h"

struct sqlite3;

namespace platform::store {

class ManagedObjectContext {
 public:
  // Nothing when no file is at the path or it is no database (reason in `error`).
  static std::shared_ptr<ManagedObjectContext> openStoreAtPath(const std::string& path,
                                                               std::shared_ptr<const ManagedObjectModel> model,
                                                               std::string* error = nullptr);
  ~ManagedObjectContext();
  ManagedObjectContext(const ManagedObjectContext&) = delete;
  ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

  std::optional<std::vector<ManagedObject>> executeFetchRequest(const FetchRequest& request,
                                                                std::string* error = nullptr);
  const std::string& storePath() const { return path_; }
  const std::shared_ptr<const ManagedObjectModel>& model() const { return model_; }

  ManagedObjectContext(sqlite3* db, std::string path, std::shared_ptr<const ManagedObjectModel> model);

 private:
  std::mutex mutex_;
  sqlite3* db_;
  std::string path_;
  std::shared_ptr<const ManagedObjectModel> model_;
};

}  // namespace platform::store

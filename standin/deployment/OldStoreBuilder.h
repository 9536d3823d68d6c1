#pragma once
// For the application's run and the tests: writes an object store file
// as the platform's object store leaves it on a device (SQLite, one table per
// entity "Z<ENTITY>" with Z_PK, Z_ENT and Z_OPT and one "Z<ATTRIBUTE>" column
// per attribute, plus the store's Z_PRIMARYKEY and Z_METADATA tables), in
// write-ahead-log mode. The last rows added may be left in the "-wal" file, as
// a store that was not checkpointed before the application stopped.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/store/ManagedObjectModel.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class OldStoreBuilder {
 public:
  explicit OldStoreBuilder(std::shared_ptr<const platform::store::ManagedObjectModel> model);

  // One object of an entity: values keyed by attribute names (missing ones are null).
  OldStoreBuilder& add(const std::string& entityName, Json values);

  // Writes a new store at the path (removing one that is there, with its
  // companions); the last `rowsLeftInWal` objects added stay in the "-wal"
  // file. NO when the file cannot be written or an entity is unknown.
  bool writeTo(const std::string& path, std::size_t rowsLeftInWal = 0) const;

 private:
  struct Row {
    std::string entity;
    Json values;
  };
  std::shared_ptr<const platform::store::ManagedObjectModel> model_;
  std::vector<Row> rows_;
};

}  // namespace standin

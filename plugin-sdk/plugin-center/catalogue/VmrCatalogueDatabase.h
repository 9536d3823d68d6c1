#pragma once
// What the catalogue tables (plug-ins and apps) share: the SDK database's
// queue and the seed files of the SDK's resource bundle.
//
// The queue is VmrDataBase's, made by the SDK's start; when nothing has made
// it yet it is made here at <storage folder>/db with "/velmora.sqlite", the
// same file, so a catalogue read before the start finds the table it will
// use. Safe from any thread.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"
#include "platform/foundation/Types.h"

class VmrCatalogueDatabase {
 public:
  static std::shared_ptr<KVInterface_DataBaseQueue> queue();

  // The JSON array of a seed file of the resource bundle; nothing, with the
  // reason (never the file's content), when the file is missing, unreadable
  // or holds no array.
  static std::optional<platform::Json> readSeedArray(const std::string& fileName, std::string& reason);
};

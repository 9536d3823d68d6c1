#pragma once
// The catalogue kept on the device: "Appmoder.data" in Documents, a keyed
// archive of the records (class "JQappModer", pictures of class "JQImage",
// fields under "_" and their names), and the user-defaults entry
// "dataVersion", the version it came with.
//
// The list to show (ReadCoreData) is the stored one, completed from the
// shipped list, once a version is stored; the shipped list before. A stored
// version with an archive that is missing or does not decode gives an empty
// list and a log line. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "share-module/data/JQappModer.h"

class JQwriteCoreDataTool {
 public:
  static constexpr const char* kFileName = "Appmoder.data";
  static constexpr const char* kVersionKey = "dataVersion";

  static std::shared_ptr<JQwriteCoreDataTool> Manager();

  static std::string filePath();
  // Archives the records over the file, atomically; an empty list (or one
  // holding no record) writes nothing. True when the file was written.
  bool WriteToLocaCoreData(const std::vector<std::shared_ptr<JQappModer>>& records);
  bool isDataVersion() const;
  std::vector<std::shared_ptr<JQappModer>> ReadCoreData() const;
  // The archived records; for each one the shipped record of an equal name
  // gives its link, name, description and pictures as placeholders.
  std::vector<std::shared_ptr<JQappModer>> HasLoadDataFromNetWork() const;
  // The shipped records, each with its own pictures as placeholders.
  std::vector<std::shared_ptr<JQappModer>> NoLtoadDataFromNetWork() const;
  // Nothing to do: the archive is replaced in place.
  void removeOriginalData() {}
};

#pragma once
// One voice-command mapping: a spoken key and the plug-in page it opens.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrVoiceMapperListItem : public VmrRecord<VmrVoiceMapperListItem> {
 public:
  std::string key;
  std::string ownerPluginId;
  std::string type;
  std::string url;
  // Declared as a number; a new record holds the empty text, as every property does.
  platform::Json orderIndex = "";

  static const VmrPropertyTable<VmrVoiceMapperListItem>& propertyTable();
};

#pragma once
// A page's picture request: `action` ("1" crop, "2" the whole picture),
// `width` and `height` (the crop size as integer texts), `loadingText` (the
// processing tip), `utype`, `ptype` and `quality` (upload, picture and
// compression settings). Every field is a text, empty in a new record.
#include <string>

#include "plugin-sdk/core/models/VmrRecord.h"

class VmrImageCropItem : public VmrRecord<VmrImageCropItem> {
 public:
  std::string action;
  std::string utype;
  std::string stype;
  std::string ptype;
  std::string surl;
  std::string surldata;
  std::string width;
  std::string height;
  std::string max;
  std::string min;
  std::string quality;
  std::string exparam;
  std::string loadingText;

  static const VmrPropertyTable<VmrImageCropItem>& propertyTable();
};

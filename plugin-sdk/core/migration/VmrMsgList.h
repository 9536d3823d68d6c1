#pragma once
// One message of the older SDK's object store (entity "VmrMsgList"): the
// attributes of the message record under their "vmr_" names, as the store
// holds them (texts, and numbers for vmr_msgTime and vmr_orderIndex; null for
// a value it does not hold).
#include <string>
#include <vector>

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObjectModel.h"

class VmrMsgList : public platform::store::ManagedObject {
 public:
  static constexpr const char* kEntityName = "VmrMsgList";
  static const platform::store::EntityDescription& entity();

  explicit VmrMsgList(platform::store::ManagedObject object) : ManagedObject(std::move(object)) {}
};

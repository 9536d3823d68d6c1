#pragma once
// One pull time of the older SDK's object store (entity "VmrUserPullMsgTime"):
// vmr_vorbId, vmr_pullMsgTime, vmr_userId, vmr_userType (texts) and
// vmr_orderIndex (a number), null for a value the store does not hold.
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObjectModel.h"

class VmrUserPullMsgTime : public platform::store::ManagedObject {
 public:
  static constexpr const char* kEntityName = "VmrUserPullMsgTime";
  static const platform::store::EntityDescription& entity();

  explicit VmrUserPullMsgTime(platform::store::ManagedObject object) : ManagedObject(std::move(object)) {}
};

#include "plugin-sdk/core/migration/VmrMsgList.h"
#include "plugin-sdk/core/migration/VmrUserPullMsgTime.h"

using platform::store::AttributeType;
using platform::store::EntityDescription;

const EntityDescription& VmrMsgList::entity() {
  static const EntityDescription description(kEntityName, {{"vmr_actionType", AttributeType::String},
                                                           {"vmr_actionValue", AttributeType::String},
                                                           {"vmr_appId", AttributeType::String},
                                                           {"vmr_businessType", AttributeType::String},
                                                           {"vmr_businessTypeTxt", AttributeType::String},
                                                           {"vmr_exParams", AttributeType::String},
                                                           {"vmr_imgUrl", AttributeType::String},
                                                           {"vmr_isDisplayed", AttributeType::String},
                                                           {"vmr_isReaded", AttributeType::String},
                                                           {"vmr_msgContent", AttributeType::String},
                                                           {"vmr_msgTime", AttributeType::Integer64},
                                                           {"vmr_msgTitle", AttributeType::String},
                                                           {"vmr_msgType", AttributeType::String},
                                                           {"vmr_pullMessageId", AttributeType::String},
                                                           {"vmr_tag", AttributeType::String},
                                                           {"vmr_userId", AttributeType::String},
                                                           {"vmr_userType", AttributeType::String},
                                                           {"vmr_orderIndex", AttributeType::Integer64}});
  return description;
}

const EntityDescription& VmrUserPullMsgTime::entity() {
  static const EntityDescription description(kEntityName, {{"vmr_vorbId", AttributeType::String},
                                                           {"vmr_pullMsgTime", AttributeType::String},
                                                           {"vmr_userId", AttributeType::String},
                                                           {"vmr_userType", AttributeType::String},
                                                           {"vmr_orderIndex", AttributeType::Integer64}});
  return description;
}

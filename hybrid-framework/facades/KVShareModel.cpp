#include "hybrid-framework/facades/KVShareModel.h"

platform::Json KVShareModel::dictFromModel(platform::Data* thumbData) const {
  if (thumbData) *thumbData = shareThumbImageData.value_or(platform::Data());
  return platform::Json{{"shareTitle", shareTitle.value_or("")},
                        {"shareDescription", shareDescription.value_or("")},
                        {"shareUrl", shareUrl.value_or("")},
                        {"shareThumbImageUrl", shareThumbImageUrl.value_or("")},
                        {"shareMessageType", shareMessageType}};
}

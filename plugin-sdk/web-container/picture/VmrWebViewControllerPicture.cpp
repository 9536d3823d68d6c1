// The container's hook for a page's picture request: the flow is a class of its own.
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"

void VmrWebViewController::takeAndCropPicure(const platform::Notification& notification) {
  if (!pictureFlow_) pictureFlow_ = VmrPictureFlow::initWithController(self());
  pictureFlow_->takeAndCropPicure(notification);
}

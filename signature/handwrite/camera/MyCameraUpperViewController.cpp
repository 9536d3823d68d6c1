/*
 * Stores the face check option, with an empty message restoring the default title.
 */
#include "signature/handwrite/camera/MyCameraUpperViewController.h"

void MyCameraUpperViewController::setfaceFlag(bool check, const std::string& message) {
  faceFlag_ = check;
  faceMessage_ = message.empty() ? kDefaultFaceMessage : message;
}

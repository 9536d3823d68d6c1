#include "shell/face-check-plugin/JQFaceViewController.h"

void JQFaceViewController::beginCheckwithInfo(const std::string& info, bool faceControl) {
  jqFaceCheck = JQFaceCheck::initWithJQcheck(0, "", std::string(kLocalResultType), true, faceControl, true, true, false,
                                             true, info, delegate);
  if (tempController) tempController->presentViewController(jqFaceCheck, true);
}

#include "shell/face-check-plugin/JQFaceViewController.h"

#include "shell/presenter/ScreenPresenter.h"

void JQFaceViewController::beginCheckwithInfo(const std::string& info, bool faceControl) {
  jqFaceCheck = JQFaceCheck::initWithJQcheck(0, "", std::string(kLocalResultType), true, faceControl, true, true, false,
                                             true, info, delegate);
  if (tempController) ScreenPresenter::presentWhenFree(tempController, jqFaceCheck, true);
}

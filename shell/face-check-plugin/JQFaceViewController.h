#pragma once
// The presenter of a face check for the shell's web plug-ins: it creates
// JQFaceCheck with this application's settings (local result, sounds, the
// quality switch, the countdown, four actions, the info text shown as the
// advertising text) and presents it from its controller. Main thread.
#include <memory>
#include <string>

#include "face-check/controller/JQFaceCheck.h"

class JQFaceViewController {
 public:
  // The interface type that hands the result to the host.
  static constexpr const char* kLocalResultType = "0";

  static std::shared_ptr<JQFaceViewController> create() { return std::make_shared<JQFaceViewController>(); }

  std::shared_ptr<JQCheckDelegate> delegate;                  // held strongly
  std::shared_ptr<platform::ui::ViewController> tempController;  // presents the check
  std::shared_ptr<JQFaceCheck> jqFaceCheck;

  void beginCheckwithInfo(const std::string& info, bool faceControl);
};

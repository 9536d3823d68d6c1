#pragma once
// The loading views a page asks for ("loadingControl"), one state for the
// process: the loading type of the latest show and the auto-hide timer of
// the latest show while it runs.
//
// A show ("showOrNot" "0") starts the 10-second timer unless one runs, keeps
// "type", and shows the container's content loading view (type
// "contentLoading", with "content" and "isNeedEnterGame") or the shared
// loading view over the calling page with a close button (any other type).
// A hide ("1", or the timer) removes the view of the kept type and stops the
// timer. A show while an earlier show's timer runs keeps that timer. Main
// thread; the timer runs in the main run loop's common modes.
#include <memory>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrRequestContext.h"

class VmrLoadingControl : public std::enable_shared_from_this<VmrLoadingControl> {
 public:
  static constexpr double kAutoHideSeconds = 10;
  static constexpr const char* kContentLoading = "contentLoading";

  static std::shared_ptr<VmrLoadingControl> shared();

  // The parameters of a "loadingControl" call from the context's page.
  void handle(const platform::Json& parameters, const VmrRequestContext& context);
  void showLoadingWithData(const platform::Json& parameters, const VmrRequestContext& context);
  void hiddenLoadingView();

  const std::string& loadingType() const { return loadingType_; }
  // The running auto-hide timer, or nullptr.
  const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

 private:
  VmrLoadingControl() = default;

  std::string loadingType_;
  std::shared_ptr<platform::Timer> timer_;
};

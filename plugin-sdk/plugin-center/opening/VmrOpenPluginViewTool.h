#pragma once
// The one place through which plug-in pages open and close. It applies the
// login rule (a plug-in whose `needLogin` is "Y" opens only with the login
// values, else the host is asked to log in first, or, offline, the notice
// "您的网络无法连接,请稍后重试" shows on the key window), gets the plug-in's
// controller, presents it modally over the given controller, the top of its
// stack or the host's controller, allows one plug-in page at a time, keeps
// the stack of the controllers it presented (pushed when a presentation
// completes) and brings the voice plug-in (an id holding "_ZNYY") back once
// every other plug-in page has closed.
//
// The controller of a record comes from the plug-in controller maker that
// the web container keeps (VmrWebContainer): its own for web pages once it is
// set up; a record without `url` gets none and nothing opens.
//
// The panel's left screen plays its back animation when the message
// center's page opens (a url that begins with "VelmoraMsgCenterUrl").
//
// One shared instance. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "plugin-sdk/core/models/VmrPluginListItem.h"

namespace platform::ui {
class ViewController;
}

class VmrOpenPluginViewTool {
 public:
  using Controller = std::shared_ptr<platform::ui::ViewController>;
  using Controllers = std::vector<Controller>;
  using Item = std::shared_ptr<VmrPluginListItem>;
  // Makes the controller of a record with an address (nothing when it cannot).
  using ControllerMaker = std::function<Controller(const Item& item)>;

  static constexpr const char* kNoNetworkMessage = "您的网络无法连接,请稍后重试";

  static std::shared_ptr<VmrOpenPluginViewTool> sharedVmrOpenPluginViewTool();
  // The maker of plug-in controllers (the web container's setting of the
  // process, VmrWebContainer::setPluginControllerMaker; none at first).
  static void setPluginControllerMaker(ControllerMaker maker);

  Controllers& presentedViewControllers() { return presentedViewControllers_; }
  void setPresentedViewControllers(Controllers controllers) { presentedViewControllers_ = std::move(controllers); }
  void resetPresentedViewControllers();

  // YES for a "Y" plug-in (ignoring case) while no sign ticket can be made (logged out).
  bool isNeedLogin(const VmrPluginListItem& item) const;
  // Keeps the record as the plug-in waiting for the login and asks the host to log in.
  void onBackLogin(const Item& item);

  // With the login rule, over the host's controller.
  void openWebViewWithPluginModel(const Item& item, bool isNeedBackLogin);
  // With the login rule: a plug-in that needs a login opens anyway with the
  // flag NO, goes to the host's login with YES, and offline shows the notice.
  void openWebViewWithPluginModel(const Item& item, const Controller& controller, bool isNeedBackLogin);
  // Without the login rule.
  void openWebViewWithPluginModel(const Item& item, const Controller& controller);
  Controller getPluginControllerWithVmrPluginModel(const Item& item);
  // A presented plug-in page has been dismissed.
  void closePluginView();

  VmrOpenPluginViewTool(const VmrOpenPluginViewTool&) = delete;
  VmrOpenPluginViewTool& operator=(const VmrOpenPluginViewTool&) = delete;

 private:
  VmrOpenPluginViewTool() = default;
  Controllers presentedViewControllers_;
};

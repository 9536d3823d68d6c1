#pragma once
// What the SDK asks of the host's business side. Every operation is optional:
// the defaults do nothing. The host object is held weakly (VelmoraLib::setDelegate).
#include "platform/foundation/Types.h"

class OnVelmoraBusinessDelegate {
 public:
  virtual ~OnVelmoraBusinessDelegate() = default;

  // The SDK needs the agent logged in; the host logs in and calls appLoginType.
  // Before it is called the SDK posts "VelmoraRUQNotLoginOrLogoutOrTimeOutNotification"
  // and dismisses a shown voice panel.
  virtual void onBackToLogin() {}
  // Whether the host implements onBackToLogin: the SDK dismisses the voice
  // panel and asks only a host that answers YES. Override both together.
  virtual bool respondsToOnBackToLogin() const { return false; }

  // A plug-in page asks the host to handle something natively (its "exParams"
  // parsed from JSON); the host answers with onBackToHostAppNativeHandleType.
  virtual void onHostAppNativeHandle(const platform::Json& params) { (void)params; }
  // Whether the host implements onHostAppNativeHandle; the page's request
  // reaches only a host that answers YES. Override both together.
  virtual bool respondsToOnHostAppNativeHandle() const { return false; }
  // A plug-in page asks to open one of the host's own functions; the page has
  // already been answered and closed.
  virtual void onInterceptOpenHostPlugin(const platform::Json& params) { (void)params; }
  // Whether the host implements onInterceptOpenHostPlugin. Override both together.
  virtual bool respondsToOnInterceptOpenHostPlugin() const { return false; }
  // The plug-in catalogue was replaced.
  virtual void onUpdatePluginModels() {}
};

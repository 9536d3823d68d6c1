#pragma once
// A plug-in page, for the application's run and the tests of plug-in pages:
// opens the SDK's web container on a small page served by a local stand-in
// server, calls commands the way pages do (by a "callnative" navigation of a
// frame or of the page itself, or through Tessarin_NATIVE) and reads back
// what the page's functions received.
//
//   LocalServer& server = ...;
//   standin::VmrContainerHarness page(server);
//   ASSERT_TRUE(page.open());
//   page.callnative("setGoBackPosition", Json::array({"ok", "fail", {{"position", 1}}}));
//   EXPECT_EQ(page.recorded()[0], Json::array({"ok", "string", "setPosition---Success"}));
//
// The page defines the global functions "ok", "fail" and
// "onCallVmrNativeError" (more with addRecorder); each call is recorded as
// [function name, typeof the argument, the argument]. The item opened is
// item(): mode "N" (no cache), base URL the server's, id "harness"; change it
// before open(). open() installs the container's defaults and the plug-in
// center, makes a key window whose root controller is the host controller,
// and opens the item over it through the plug-in opener (without asking for
// a login first). Main thread; waits on the main run loop (and moves a
// manual clock over the presentation).
#include <memory>
#include <string>

#include "platform/foundation/Types.h"

class VmrPluginListItem;
class VmrWebViewController;
namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui
namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;
class LocalServer;
}

namespace standin {

class VmrContainerHarness {
 public:
  static constexpr const char* kPagePath = "/harness/page.html";

  // How a page navigates to a "callnative" URL.
  enum class Via { Frame, Location };

  explicit VmrContainerHarness(standin::LocalServer& server);
  ~VmrContainerHarness();

  // The page: the recorder script in its head, then `body` (any HTML,
  // scripts included) as its body.
  void setBody(std::string body) { body_ = std::move(body); }
  static std::string pageHtml(const std::string& body);
  // The catalogue item open() opens.
  const std::shared_ptr<VmrPluginListItem>& item() const { return item_; }
  std::string pageUrl() const;

  // Opens the item and waits until its page finished loading (or failed);
  // true when the page with the recorder is shown.
  bool open();
  const std::shared_ptr<VmrWebViewController>& controller() const { return controller_; }
  const std::shared_ptr<platform::ui::ViewController>& host() const { return host_; }
  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }

  // Each call waits (on the run loop, up to 10 s of real time) until the
  // container has handled it, so what the command did at once is done and
  // what it answered at once is in the page; false when it never came. A
  // web engine sends a page's navigations and page-object calls after the
  // script that made them has returned, so a test that calls by script
  // itself waits with callsSeen or settleTessarin.
  //
  // "callnative://<method>/" + the page's encodeURIComponent of the array's JSON.
  bool callnative(const std::string& method, const platform::Json& arguments, Via via = Via::Frame);
  // A URL of a scheme no page is shown from ("callnative", "itms-apps", ...) exactly as given.
  bool callnativeURL(const std::string& url, Via via = Via::Frame);
  // Tessarin_NATIVE.callnative({"action", "arguments", "callback"}).
  bool callTessarin(const std::string& method, const platform::Json& arguments);

  // The navigations to schemes no page is shown from (the bridge's calls)
  // the container has answered since open(), from the page or any of its
  // frames, and a wait for `count` of them.
  int callsSeen() const;
  bool waitForCalls(int count, double seconds = 10);
  // Waits until the page-object calls made before have run: calls a
  // Tessarin_NATIVE action of the harness's own (open to any page, it
  // answers nothing) and waits for it.
  bool settleTessarin();

  // Adds an origin to the host application's trusted page origins (the
  // setting "VelmoraTrustedPageOrigins" of the installed SDK bundle's
  // VelmoraInfo.plist); true when written.
  static bool addHostTrustedOrigin(const std::string& origin);

  // Adds a recording global function.
  void addRecorder(const std::string& functionName);
  // The recorded calls, after running the main queue's ready work.
  platform::Json recorded();
  void clearRecorded();
  std::string evaluate(const std::string& script);

 private:
  class CallCounter;
  bool navigateAndWait(const std::string& script);

  standin::LocalServer& server_;
  std::string body_;
  std::shared_ptr<VmrPluginListItem> item_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> host_;
  std::shared_ptr<VmrWebViewController> controller_;
  std::shared_ptr<CallCounter> counter_;
};

}  // namespace standin

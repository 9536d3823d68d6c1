#pragma once
// The fixture of the shell's web plug-in tests: the platform fixture on the
// manual clock, the graphics layer, an application bundle with
// "myface.bundle" (the built one) whose settings list 127.0.0.1 as the
// application's page host, a page server (HTTP) with cordova.js and a page
// that calls plug-ins, the face service stand-in on HTTPS (its test
// authority trusted), the scripted liveness detector passing every action,
// and the shell's web screen in a key window. Skips without cordova.js.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "face-check/settings/JQFaceSetting.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/liveness/testing/ScriptedLivenessDetector.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "shell/web-screen/JQWebViewController.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"
#include "standin/servers/face/FaceServiceServer.h"
#include "testing/support/PlatformTest.h"

namespace shell::testing {

inline constexpr const char* kPluginPage = R"(<!DOCTYPE html><html><head><script src="/www/cordova.js"></script></head><body>
<script>
window.events = [];
document.addEventListener('deviceready', function () { window.events.push('deviceready'); }, false);
window.call = function (tag, service, action, args) {
  cordova.exec(function (m) { window.events.push(tag + ' 1 ' + JSON.stringify(m)); },
               function (e) { window.events.push(tag + ' 9 ' + JSON.stringify(e)); }, service, action, args);
};
</script></body></html>)";

class ShellPageTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    if (!std::filesystem::exists(CORDOVA_JS)) GTEST_SKIP() << "cordova.js is fetched by scripts/web-fixtures";
    platform::RunLoop::main().setManualClock(true);
    platform::ui::render::installGraphics();
    const std::string app = sandboxRoot() + "/Agent.app";
    std::filesystem::create_directories(app);
    std::filesystem::copy(FACE_CHECK_BUNDLE_DIR, app + "/myface.bundle", std::filesystem::copy_options::recursive);
    std::ofstream(app + "/Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.agent</string>
<key>CFBundleShortVersionString</key><string>3.2.1</string>
<key>AppPageHosts</key><array><string>127.0.0.1</string></array></dict></plist>)";
    platform::Bundle::setMainBundlePath(app);

    pages = standin::LocalServer::start();
    ASSERT_TRUE(pages);
    pages->route("/www/cordova.js", standin::Reply::file(CORDOVA_JS, "application/javascript"));
    pages->route("/www/page.html", standin::Reply::bytes(kPluginPage, "text/html; charset=utf-8"));
    const auto& certificates = standin::TestCertificates::shared();
    platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
    secure = standin::LocalServer::startHttps(certificates.trustedServer());
    ASSERT_TRUE(secure);
    auto identity = standin::FaceServiceServer::readIdentity(
        standin::FaceServiceServer::developmentKeysFolder());
    service = std::make_unique<standin::FaceServiceServer>(*secure, identity);
    JQFaceSetting::share()->setEnvironmentWithDict({{"url", secure->url(standin::FaceServiceServer::kServicePath)}});

    script = platform::media::ScriptedLivenessDetector::install();
    script->passEveryAction();
    window = platform::ui::Window::initWithFrame(platform::ui::Rect(0, 0, 375, 667));
  }
  void TearDown() override {
    for (auto& alert : platform::ui::AlertRegistry::shared().visibleAlerts()) alert->answer(0);
    screen.reset();
    service.reset();
    if (secure) secure->stop();
    if (pages) pages->stop();
    platform::RunLoop::main().runUntilIdle();
    platform::waitForWorkerQueues();
    PlatformTest::TearDown();
  }

  // The web screen on a page host ("127.0.0.1" is the application's).
  void open(const std::string& host = "127.0.0.1") {
    screen = JQWebViewController::create("http://" + host + ":" + std::to_string(pages->port()) + "/www/page.html");
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    ASSERT_TRUE(waitFor([&] { return events().find("deviceready") != std::string::npos; }));
  }
  // The page's events so far, once the page's own queued work has run: the
  // page's bridge hands a native answer to its callback in a later turn of
  // the page's event loop (a timer of the engine, on its own clock).
  std::string events() {
    auto view = screen->webView();
    const std::string mark = std::to_string(++flushes_);
    view->stringByEvaluatingJavaScriptFromString(
        "setTimeout(function () { setTimeout(function () { window.flushed = " + mark + "; }, 0); }, 0)");
    platform::RunLoop::main().runUntil(
        [&] { return view->stringByEvaluatingJavaScriptFromString("String(window.flushed)") == mark; }, 5);
    return view->stringByEvaluatingJavaScriptFromString("JSON.stringify(window.events)");
  }
  // The page's answers tagged `tag`.
  std::vector<std::string> answers(const std::string& tag) {
    std::vector<std::string> out;
    const auto all = platform::Json::parse(events(), nullptr, false);
    for (const auto& e : all)
      if (e.is_string() && e.get<std::string>().rfind(tag + " ", 0) == 0) out.push_back(e.get<std::string>().substr(tag.size() + 1));
    return out;
  }
  // Makes the page call a plug-in action and waits until the bridge has run
  // (or refused) it: the page's poke of the bridge reaches it after the
  // page's script has returned.
  void call(const std::string& tag, const std::string& service, const std::string& action, const std::string& args) {
    const int before = screen->bridge()->commandsSeen();
    screen->webView()->stringByEvaluatingJavaScriptFromString("call('" + tag + "', '" + service + "', '" + action + "', " +
                                                              args + ")");
    EXPECT_TRUE(waitFor([&] { return screen->bridge()->commandsSeen() > before; })) << service << "." << action;
    settle();
  }
  // Runs the main queue, due timers and the worker queues until nothing moves.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      platform::RunLoop::main().runUntilIdle();
      platform::waitForWorkerQueues();
    }
  }
  void advance(double seconds) {
    platform::RunLoop::main().advance(seconds);
    settle();
  }
  // Camera frames for `seconds`, settling after each.
  void frames(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 15) advance(1.0 / 15);
  }
  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < 200; ++i) {
      settle();
      if (done()) return true;
      platform::RunLoop::main().runUntil(done, seconds / 200);
    }
    return done();
  }
  // A check presented over the web screen, run through its actions.
  std::shared_ptr<JQFaceCheck> presentedCheck() const {
    return std::dynamic_pointer_cast<JQFaceCheck>(screen->presentedViewController());
  }
  void passCheck() {
    platform::ui::ViewController::completePendingTransitions();
    advance(2.0);  // the banner
    frames(0.5);
    platform::ui::ViewController::completePendingTransitions();
    settle();
  }

  std::unique_ptr<standin::LocalServer> pages, secure;
  std::unique_ptr<standin::FaceServiceServer> service;
  std::shared_ptr<platform::media::LivenessScript> script;
  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<JQWebViewController> screen;

 private:
  int flushes_ = 0;
};

}  // namespace shell::testing

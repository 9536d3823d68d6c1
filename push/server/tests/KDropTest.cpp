#include "push/server/KDrop.h"

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "push/server/KDRequestURL.h"
#include "push/state/KDGlobalCache.h"
#include "push/transport/KDWorkerThread.h"
#include "standin/servers/PushServer.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;
using standin::LocalServer;
using standin::PushServer;
using Route = PushServer::Route;

class KDropTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server_ = LocalServer::start();
    ASSERT_TRUE(server_);
    auto profile = platform::DeviceProfile::current();
    profile.fixedDeviceIdentifier = "device-1";
    useDevice(profile);
    push_ = std::make_unique<PushServer>(*server_, "device-1", "app-7");
    writeBundle(push_->baseUrl());
    KDrop::initWithAppId("app-7");
    KDrop::setDebugMode(true);
    KDGlobalCache::isIgnoreGPS(true);
    log_ = std::make_unique<platform::log::Capture>();
  }
  void TearDown() override {
    server_->stop();
    log_.reset();
    PlatformTest::TearDown();
  }

  // Lines of the push client's log holding the text.
  std::size_t logged(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : log_->lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  bool waitForLogged(const std::string& text, std::size_t n = 1) {
    return waitFor([&] { return logged(text) >= n; });
  }

  void writeBundle(const std::string& serviceUrl) {
    std::string bundle = sandboxRoot() + "/Agent.app";
    platform::FileManager::createDirectoryAtPath(bundle);
    platform::FileManager::writeAtomically(
        bundle + "/Info.plist",
        "<plist version=\"1.0\"><dict><key>KDropAppID</key><string>app-7</string>"
        "<key>PushServiceURL</key><string>" +
            serviceUrl +
            "</string><key>CFBundleIdentifier</key><string>com.agent.app</string>"
            "<key>CFBundleShortVersionString</key><string>2.1.0</string></dict></plist>");
    platform::Bundle::setMainBundlePath(bundle);
  }

  bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
  bool waitForCount(Route route, std::size_t n) {
    return waitFor([&] { return push_->count(route) >= n; });
  }
  // Lets work already handed to other threads finish and its handlers run.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      KDWorkerThread::shared().waitUntilIdle();
      platform::waitForWorkerQueues();
      platform::RunLoop::main().runUntilIdle();
    }
  }

  // Registers the device and waits for what the registration sets off.
  void registerDevice() {
    std::size_t before = logged("kDrop 推送服务注册成功");
    ASSERT_TRUE(KDrop::setDeviceToken("ab01"));
    ASSERT_TRUE(waitForLogged("kDrop 推送服务注册成功", before + 1));
    settle();
  }

  static std::string form(const standin::RecordedRequest& r, const std::string& key) {
    return r.formValue(key);
  }

  std::unique_ptr<LocalServer> server_;
  std::unique_ptr<PushServer> push_;
  std::unique_ptr<platform::log::Capture> log_;
};

TEST_F(KDropTest, RegistrationSendsItsFieldsAndSetsOffTheReports) {
  registerDevice();
  auto seen = push_->requests(Route::Register);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].form, (standin::Fields{
                              {"app", "app-7"}, {"token", "ab01"}, {"prod", "1"}, {"bundle", "com.agent.app"}}));
  EXPECT_TRUE(KDGlobalCache::loadRestered());

  ASSERT_TRUE(waitForCount(Route::Daily, 1));
  auto daily = push_->requests(Route::Daily)[0];
  EXPECT_EQ(daily.form, (standin::Fields{{"operator", "46000"},
                                                   {"net", "Wifi"},
                                                   {"app", "app-7"},
                                                   {"appver", "2.1.0"},
                                                   {"sdkver", "1.8.8"}}));
  ASSERT_TRUE(waitForCount(Route::Once, 1));
  auto once = push_->requests(Route::Once)[0];
  EXPECT_EQ(once.form, (standin::Fields{{"os", "iOS"},
                                                  {"ver", "9.3"},
                                                  {"made", ""},  // "iPhone8,1" is past the model table
                                                  {"brand", "Apple"},
                                                  {"screen", "375 * 667"},
                                                  {"lang", "zh"},
                                                  {"country", "CN"},
                                                  {"zone", "Asia/Shanghai"}}));
  ASSERT_TRUE(waitForCount(Route::Usage, 1));
  EXPECT_EQ(push_->requests(Route::Usage)[0].formValue("data"), "[{\"s\":0, \"q\":0}]");
}

TEST_F(KDropTest, TheDailyReportCarriesTheFirstLocationFix) {
  KDGlobalCache::isIgnoreGPS(false);
  registerDevice();
  EXPECT_EQ(push_->count(Route::Daily), 0u);  // waiting for the fix
  platform::RunLoop::main().advance(0.5);
  ASSERT_TRUE(waitForCount(Route::Daily, 1));
  EXPECT_EQ(push_->requests(Route::Daily)[0].formValue("loc"), "121.473701,31.230416");
  EXPECT_EQ(KDGlobalCache::location(), "121.473701,31.230416");
  platform::RunLoop::main().advance(5);
  settle();
  EXPECT_EQ(push_->count(Route::Daily), 1u);
}

TEST_F(KDropTest, AFailedRegistrationLeavesTheDeviceUnregisteredAndTheAliasRetrying) {
  push_->setStatus(Route::Register, 500);
  ASSERT_TRUE(KDrop::setDeviceToken("ab01"));
  ASSERT_TRUE(waitForLogged("kDrop 推送服务注册失败 HTTP 500"));
  settle();
  EXPECT_FALSE(KDGlobalCache::loadRestered());
  EXPECT_EQ(push_->count(Route::Daily), 0u);

  KDrop::setAlias(std::string("first"));
  KDrop::setAlias(std::string("second"));
  KDrop::setAlias(std::string("agent-9"));
  platform::RunLoop::main().advance(2.1);
  settle();
  EXPECT_EQ(push_->count(Route::Alias), 0u);

  push_->setStatus(Route::Register, 200);
  registerDevice();
  platform::RunLoop::main().advance(2.1);
  ASSERT_TRUE(waitForCount(Route::Alias, 1));
  settle();
  platform::RunLoop::main().advance(10);
  settle();
  auto alias = push_->requests(Route::Alias);
  ASSERT_EQ(alias.size(), 1u);
  EXPECT_EQ(alias[0].formValue("alias"), "agent-9");
}

TEST_F(KDropTest, TheOneTimeReportGoesOncePerInstallationEvenAfterAFailure) {
  push_->setStatus(Route::Once, 500);
  registerDevice();
  ASSERT_TRUE(waitForCount(Route::Once, 1));
  registerDevice();  // the next token arrival
  settle();
  EXPECT_EQ(push_->count(Route::Once), 1u);
  EXPECT_EQ(push_->count(Route::Register), 2u);
}

TEST_F(KDropTest, TheUsageGateOpensByTheHourOnWiFiAndBySixHoursOtherwise) {
  struct Case {
    const char* name;
    platform::net::NetworkStatus network;
    double sinceLast;  // 0: never reported
    bool open;
  };
  const Case cases[] = {
      {"never reported", platform::net::NetworkStatus::ReachableViaWiFi, 0, true},
      {"Wi-Fi 3,599 s", platform::net::NetworkStatus::ReachableViaWiFi, 3599, false},
      {"Wi-Fi 3,600 s", platform::net::NetworkStatus::ReachableViaWiFi, 3600, true},
      {"cellular 3,600 s", platform::net::NetworkStatus::ReachableViaWWAN, 3600, false},
      {"cellular 21,599 s", platform::net::NetworkStatus::ReachableViaWWAN, 21599, false},
      {"cellular 21,600 s", platform::net::NetworkStatus::ReachableViaWWAN, 21600, true},
  };
  for (const auto& c : cases) {
    platform::net::Reachability::setStatus(c.network);
    double now = platform::clock::wallNow();
    KDGlobalCache::saveFrequencyTime(c.sinceLast == 0 ? 0 : now - c.sinceLast);
    EXPECT_EQ(ReportUseFrequency(), c.open) << c.name;
    EXPECT_EQ(KDGlobalCache::frequencyTime(), c.open ? now : now - c.sinceLast) << c.name;
  }
}

TEST_F(KDropTest, WhatIsCountedOrSavedWhileAReportRunsStaysForTheNext) {
  registerDevice();
  ASSERT_TRUE(waitForCount(Route::Usage, 1));
  settle();
  // A usage report on its way while the application goes on counting.
  KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::increaseAppQuitNum();
  push_->setDelay(Route::Usage, 0.3);
  push_->setDelay(Route::Read, 0.3);
  KDrop::reportUseFrequency();
  KDGlobalCache::saveReaded(std::string("m1"));
  KDrop::reportReadData(std::nullopt);
  ASSERT_TRUE(waitFor([&] { return push_->count(Route::Usage) == 2 && push_->count(Route::Read) == 1; }));
  KDGlobalCache::increaseAppLaunchedNum();
  KDGlobalCache::saveReaded(std::string("m2"));
  ASSERT_TRUE(waitFor([&] { return KDGlobalCache::appLaunchedNum() == 1 && logged("已读数据列表上报成功.") == 1; }));
  EXPECT_EQ(push_->requests(Route::Usage)[1].formValue("data"), "[{\"s\":2, \"q\":1}]");
  EXPECT_EQ(KDGlobalCache::appQuitNum(), 0);
  EXPECT_EQ(KDGlobalCache::loadReaded(), std::vector<std::string>{"m2"});
}

TEST_F(KDropTest, AFailedReadReportIsSentAgainWithTheNextCheck) {
  registerDevice();
  push_->setStatus(Route::Read, 500);
  KDGlobalCache::saveReaded(std::string("m1"));
  KDrop::reportReadData(std::string("m2"));
  ASSERT_TRUE(waitForLogged("已读数据列表上报失败."));
  EXPECT_EQ(push_->requests(Route::Read)[0].form,
            (standin::Fields{{"msgid", "m2"}, {"msgid", "m1"}}));
  auto kept = KDGlobalCache::loadReaded();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 2u);

  push_->setStatus(Route::Read, 200);
  KDrop::checkUnUploadData();
  ASSERT_TRUE(waitForLogged("已读数据列表上报成功."));
  EXPECT_EQ(push_->requests(Route::Read)[1].form.size(), 2u);
  EXPECT_FALSE(KDGlobalCache::loadReaded() && !KDGlobalCache::loadReaded()->empty());
}

TEST_F(KDropTest, ViewsAreSentWhenTheyChangeAndRetriedUntilRegistered) {
  const std::vector<std::string> classes = {"NewsController", "HomeController"};
  const std::vector<std::string> aliases = {"news", "home"};
  const std::vector<std::string> methods = {"openWith:", "showWith:"};
  const std::vector<std::string> modes = {"push", "present"};
  KDrop::setDisplayViews(classes, aliases, methods, modes);
  EXPECT_TRUE(KDGlobalCache::loadUnUploadCustomViews());
  platform::RunLoop::main().advance(2.1);
  settle();
  EXPECT_EQ(push_->count(Route::Screen), 0u);

  registerDevice();  // the check after registration sends the pending views
  ASSERT_TRUE(waitFor([&] { return KDGlobalCache::loadCustomViews().has_value(); }));
  platform::RunLoop::main().advance(2.1);  // the pending retry finds them sent
  settle();
  EXPECT_EQ(push_->requests(Route::Screen).back().form,
            (standin::Fields{{"screen", "news"}, {"screen", "home"}}));
  EXPECT_EQ(KDGlobalCache::loadCustomViews(),
            (Json{{"news", "NewsController.news.openWith:.push"}, {"home", "HomeController.home.showWith:.present"}}));
  EXPECT_FALSE(KDGlobalCache::loadUnUploadCustomViews());

  std::size_t sent = push_->count(Route::Screen);
  KDrop::setDisplayViews(classes, aliases, methods, modes);
  platform::RunLoop::main().advance(2.1);
  settle();
  EXPECT_EQ(push_->count(Route::Screen), sent);

  KDrop::setDisplayViews(classes, aliases, methods, {"push"});
  EXPECT_EQ(logged("请确定参数设置是否正确！！！"), 1u);
}

TEST_F(KDropTest, AFailedTagAdditionIsSentAgainAFailedDeletionIsNot) {
  registerDevice();
  push_->setStatus(Route::Tag, 500);
  KDrop::ensureTags({"vip"}, false);
  ASSERT_TRUE(waitForLogged("tag设置失败，稍后会重试.....HTTP 500"));
  KDrop::ensureTags({"old"}, true);
  ASSERT_TRUE(waitForLogged("tag删除失败，稍后会重试.....HTTP 500"));
  EXPECT_EQ(push_->requests(Route::Tag)[1].form,
            (standin::Fields{{"off", "1"}, {"tag", "old"}, {"app", "app-7"}}));
  EXPECT_FALSE(KDrop::tagSetting());

  push_->setStatus(Route::Tag, 200);
  KDrop::checkUnUploadData();
  ASSERT_TRUE(waitForLogged("tag设置成功....."));
  EXPECT_EQ(push_->requests(Route::Tag)[2].form, (standin::Fields{{"tag", "vip"}, {"app", "app-7"}}));
  EXPECT_EQ(KDGlobalCache::userTags(), (Json{{"vip", "1"}}));
  EXPECT_TRUE(KDGlobalCache::loadUnUploadTags().empty());
  KDrop::checkUnUploadData();
  settle();
  EXPECT_EQ(push_->count(Route::Tag), 3u);
}

TEST_F(KDropTest, AFetchedMessageCarriesItsIdAndAFragmentGivesNothing) {
  push_->setMessage("m 1", Json{{"title", "新保单"}, {"content", "请查看"}, {"action", {{"tp", 3}, {"val", "http://x/a"}}},
                                {"ex", {{"k", "v"}}}});
  push_->setMessageBody("frag", "\"just text\"");
  push_->setMessageBody("junk", "<html>", "text/html");
  std::shared_ptr<PushMessage> got;
  KDrop::fetchMessage(std::string("m 1"), [&](std::shared_ptr<PushMessage> m) { got = m; });
  ASSERT_TRUE(waitFor([&] { return got != nullptr; }));
  EXPECT_EQ(got->msgId, "m 1");
  EXPECT_EQ(got->title, "新保单");
  EXPECT_EQ(got->action, (Json{{"tp", 3}, {"val", "http://x/a"}}));
  EXPECT_EQ(push_->requests(Route::Fetch)[0].path, "/api/push/m%201");
  ASSERT_TRUE(waitForCount(Route::Read, 1));
  EXPECT_EQ(push_->requests(Route::Read)[0].formValue("msgid"), "m 1");

  std::size_t failures = 0;
  for (const char* id : {"frag", "junk", "missing"}) {
    bool called = false;
    KDrop::fetchMessage(std::string(id), [&](std::shared_ptr<PushMessage>) { called = true; });
    EXPECT_TRUE(waitForLogged("最新消息获取失败", ++failures)) << id;
    EXPECT_FALSE(called) << id;
  }
  KDrop::fetchMessage(std::nullopt, [](std::shared_ptr<PushMessage>) {});
  settle();
  EXPECT_EQ(push_->count(Route::Fetch), 4u);
}

TEST_F(KDropTest, SmsCodesAnswerTheServersCodeAndErrorAndAFailureTheHint) {
  struct Case {
    const char* name;
    int status;
    Json reply;
    std::optional<std::string> code;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"sent", 200, Json{{"code", "0"}}, "0", std::nullopt},
      {"refused", 200, Json{{"code", 2}, {"err", "手机号无效"}}, "2", "手机号无效"},
      {"not found", 404, Json{{"code", "0"}}, std::nullopt, "请检查手机号是否正确"},
  };
  for (const auto& c : cases) {
    push_->setStatus(Route::AuthSms, c.status);
    push_->setSmsReply(c.reply);
    bool finished = false;
    std::optional<std::string> code, error;
    KDrop::authSms("13800000000", 60, [&](const std::optional<std::string>& k, const std::optional<std::string>& e) {
      finished = true;
      code = k;
      error = e;
    });
    ASSERT_TRUE(waitFor([&] { return finished; })) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  auto sent = push_->requests(Route::AuthSms)[0];
  EXPECT_EQ(sent.form, (standin::Fields{{"mobile", "13800000000"}, {"time", "60"}}));
}

TEST_F(KDropTest, AnEmptyTokenIsRefusedAndABadServiceAddressFallsBack) {
  EXPECT_FALSE(KDrop::setDeviceToken(""));
  EXPECT_EQ(logged("DeviceToken 获取失败"), 1u);
  settle();
  EXPECT_EQ(push_->count(Route::Register), 0u);

  writeBundle("ftp://127.0.0.1/push");
  EXPECT_EQ(RequestURLStringWithPath("/x"), "https://push.agent-app.example/x");
}

}  // namespace

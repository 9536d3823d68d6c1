#include "push/manager/PushManager.h"

#include "platform/device/LocalNotificationScheduler.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Alert.h"
#include "platform/web/WebBrowserViewController.h"
#include "push/delegate-proxy/KDAppDelegateWrapper.h"
#include "push/device/KDDeviceFunctions.h"
#include "push/manager/KDPushViewController.h"
#include "push/manager/tests/PushClientFixture.h"
#include "push/messages/KDLocalNotifiCenter.h"

namespace pushtest {
namespace {

// A custom view a message may open.
class NewsController : public KDPushViewController {
 public:
  NewsController() {
    // The name must equal the method part of the descriptor in registerNews. The call stores the
    // message's extension dictionary, which shows that the view was opened with its data.
    exposeMethod("openWith:", [this](const Json& ex) { extention = ex; });
  }
  Json extention;
};

class PushManagerTest : public PushClientTest {
 protected:
  // Makes the alias "news" openable: a factory is registered under the class name, and the alias
  // is mapped to a descriptor of class, alias, method and mode joined by dots, here
  // "NewsController.news.openWith:.present". The second part has to equal the key it is saved
  // under.
  void registerNews(const std::string& mode = "present") {
    platform::ClassRegistry::registerClass<KDPushViewController>(
        "NewsController", std::function<std::shared_ptr<KDPushViewController>()>(
                              [] { return std::make_shared<NewsController>(); }));
    KDGlobalCache::saveCustomViews(Json{{"news", "NewsController.news.openWith:." + mode}});
  }
  // A message with an id, published on the stand-in server and delivered
  // through the platform's push channel.
  void pushMessage(const std::string& id, const Json& action) {
    push_->setMessage(id, Json{{"title", "新保单"}, {"content", "请查看"}, {"action", action}, {"ex", {{"k", "v"}}}});
    // The payload carries just the id and an alert; title, content, action and extension have to
    // come from the server by that id, so the message is published first.
    platform::PushChannel::shared()->deliver(Json{{"id", id}, {"aps", {{"alert", "新保单"}}}});
    ASSERT_TRUE(waitFor([&] {
      // Waits for this very id, since the manager may still hold the previous message. A test must
      // therefore use a new id each time: with a repeated one the wait could end before the new
      // delivery was handled.
      auto handled = PushManager::sharedInstance()->kdMessage();
      return handled && handled->msgId == id;
    }));
    platform::RunLoop::main().runUntilIdle();
  }
};

TEST_F(PushManagerTest, WithoutAnAppIdTheStartFailsAndInstallsNothing) {
  // Replaces the bundle from SetUp. The checks show that the start gives up early: the host's
  // delegate is not wrapped and the platform is not asked for a token.
  writeBundle(false);
  app().setDelegate(host_);
  EXPECT_FALSE(PushManager::startPushServicePushDelegate(messages_, tokens_));
  EXPECT_EQ(app().delegate(), host_);
  EXPECT_EQ(logged(PushManager::kMissingAppIdReason), 1u);
  EXPECT_EQ(app().remoteNotificationRegistrationRequests(), 0);
}

TEST_F(PushManagerTest, TheStartRegistersTheTokenWithThePlatformAndThePushServer) {
  app().setApplicationIconBadgeNumber(4);
  ASSERT_TRUE(startAndLaunch());
  EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
  EXPECT_EQ(app().currentUserNotificationSettings(), 7u);
  EXPECT_TRUE(std::dynamic_pointer_cast<KDAppDelegateWrapper>(app().delegate()));
  ASSERT_TRUE(waitFor([] { return KDGlobalCache::loadRestered(); }));
  EXPECT_EQ(tokens_->tokens, std::vector<std::string>{kTokenHex});
  EXPECT_EQ(KDGlobalCache::deviceToken(), kTokenHex);
  EXPECT_EQ(push_->requests(Route::Register)[0].formValue("token"), kTokenHex);
  EXPECT_EQ(PushManager::getSDKVersion(), "1.8.8");
  // The request to the platform is made once per process.
  PushManager::registerAPNsService();
  // Still 1 after the launch and the explicit call above, so repeated calls are harmless to the
  // count.
  EXPECT_EQ(app().remoteNotificationRegistrationRequests(), 1);
}

TEST_F(PushManagerTest, TheFirstPayloadIsHandledOnceThoughLaunchAndProxyBothBringIt) {
  Json payload = {{"aps", {{"alert", {{"body", "你有新消息"}}}}}, {"k", "v"}};
  // The same payload comes in twice, as a launch option and through the channel. Advancing 0.6
  // afterwards gives any delayed handling of the launch option time to run, so a second message
  // would show up in the size check.
  ASSERT_TRUE(startAndLaunch(Json{{platform::ui::kLaunchOptionsRemoteNotificationKey, payload}}));
  platform::PushChannel::shared()->deliver(payload);
  platform::RunLoop::main().advance(0.6);
  settle();
  ASSERT_EQ(messages_->received.size(), 1u);
  EXPECT_EQ(messages_->received[0].title, "收到新消息");
  EXPECT_EQ(messages_->received[0].content, "你有新消息");
  // The "aps" part is dropped, the host's own key "k" stays, and the state and app id are added.
  EXPECT_EQ(messages_->received[0].extention, (Json{{"k", "v"}, {"AppStateKey", 0}, {"appId", "app-7"}}));

  // With an id: one fetch for the launch option and the proxy together.
  push_->setMessage("m1", Json{{"title", "t"}, {"content", "c"}, {"action", {{"tp", 0}}}});
  Json withId = {{"id", "m1"}};
  PushManager::launchApplicationWithOptions(Json{{platform::ui::kLaunchOptionsRemoteNotificationKey, withId}});
  platform::PushChannel::shared()->deliver(withId);
  platform::RunLoop::main().advance(0.6);
  // The size goes from 1 to 2, not 3, and the single fetch checked below shows that the second
  // arrival of "m1" did not ask the server again.
  ASSERT_TRUE(waitFor([&] { return messages_->received.size() == 2; }));
  settle();
  EXPECT_EQ(push_->count(Route::Fetch), 1u);
  EXPECT_EQ(messages_->received[1].extention["pushMsgId"], "m1");
  EXPECT_EQ(messages_->received[1].extention["action"], (Json{{"tp", 0}}));
}

TEST_F(PushManagerTest, ActionTypesOpenWhatTheyNameAndTheDelegatesHearOfEveryMessage) {
  registerNews();
  startRegistered();
  struct Case {
    const char* name;
    Json action;
    bool background;
    const char* opens;  // "" nothing, "browser", "news"
  };
  std::string page = push_->baseUrl() + "/page";
  // Type 3 opens its value as a link, and just for http and https; type 1 looks its value up among
  // the custom views; types 0 and 7 open nothing even with a value that would fit another type.
  const Case cases[] = {
      {"type 0", Json{{"tp", 0}, {"val", page}}, false, ""},
      {"type 3 in the background", Json{{"tp", 3}, {"val", page}}, true, "browser"},
      {"a javascript: link", Json{{"tp", 3}, {"val", "javascript:alert(1)"}}, false, ""},
      {"type 1", Json{{"tp", 1}, {"val", "news"}}, false, "news"},
      {"an unknown alias", Json{{"tp", 1}, {"val", "absent"}}, false, ""},
      {"type 7", Json{{"tp", 7}, {"val", "news"}}, false, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    messages_->received.clear();
    if (c.background) app().simulateEnterBackground();
    // Each case gets its own id, "m1" to "m6", as the wait in pushMessage needs. The delegates are
    // then checked in every case, including those that open nothing.
    pushMessage("m" + std::to_string(++n), c.action);
    EXPECT_EQ(messages_->received.size(), 1u) << c.name;
    platform::RunLoop::main().advance(0.4);
    EXPECT_EQ(presentedRoot(), nullptr) << c.name;  // not before 0.5 s
    // Now 0.9 s after the message, past the 0.5 s delay and the presentation that follows it.
    platform::RunLoop::main().advance(0.5);
    auto shown = presentedRoot();
    std::string opened = std::dynamic_pointer_cast<platform::web::WebBrowserViewController>(shown) ? "browser"
                         : std::dynamic_pointer_cast<NewsController>(shown)                     ? "news"
                                                                                                : "";
    EXPECT_EQ(opened, c.opens) << c.name;
    if (opened == "browser") {
      EXPECT_EQ(std::dynamic_pointer_cast<platform::web::WebBrowserViewController>(shown)->urlString(), page);
    }
    if (opened == "news") {
      EXPECT_EQ(std::dynamic_pointer_cast<NewsController>(shown)->extention["k"], "v") << c.name;
    }
    if (shown) {
      // Takes the view away again, so that the next case starts with nothing presented and its
      // check at 0.4 s holds.
      navigation_->dismissViewControllerAnimated(false);
      platform::RunLoop::main().advance(0.1);
    }
    if (c.background) app().simulateEnterForeground();
  }
  EXPECT_EQ(logged("a pushed link that is not http or https was not opened"), 1u);
}

TEST_F(PushManagerTest, AnUnregisteredClassOrAnotherAliasOpensNothing) {
  startRegistered();
  // Both entries fail, for different reasons. "news" fits its descriptor, but this test does not
  // call registerNews, so the class is unknown; the descriptor under "other" names the alias
  // "news" and is ignored for that. Each failure logs its own line once.
  KDGlobalCache::saveCustomViews(Json{{"news", "NewsController.news.openWith:.present"},
                                      {"other", "NewsController.news.openWith:.present"}});
  for (const char* alias : {"news", "other"}) {
    pushMessage(std::string("u-") + alias, Json{{"tp", 1}, {"val", alias}});
    platform::RunLoop::main().advance(1);
    EXPECT_EQ(presentedRoot(), nullptr) << alias;
  }
  EXPECT_EQ(logged("a custom view names a class that is not registered"), 1u);
  EXPECT_EQ(logged("a custom view descriptor that does not fit its alias was ignored"), 1u);
}

TEST_F(PushManagerTest, TheAlertWhileActiveOpensOnlyWithItsViewButton) {
  registerNews();
  startRegistered();
  PushManager::setAutoShowAlert(true);
  pushMessage("a1", Json{{"tp", 1}, {"val", "news"}});
  auto alert = platform::ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "新保单");
  EXPECT_EQ(alert->message(), "请查看");
  EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"关闭", "查看"}));
  // A full second is well past the 0.5 s delay, so an empty screen shows that opening waits for
  // the answer and not for time. The delay then starts at the answer.
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(presentedRoot(), nullptr);
  ASSERT_TRUE(alert->answer("查看"));
  platform::RunLoop::main().advance(0.4);
  EXPECT_EQ(presentedRoot(), nullptr);
  platform::RunLoop::main().advance(0.6);  // shown at 0.5 s, the presentation done at 0.85 s
  EXPECT_TRUE(std::dynamic_pointer_cast<NewsController>(presentedRoot()));
  // The first view has to go before the second message, or the check after the close button would
  // find it still presented.
  navigation_->dismissViewControllerAnimated(false);
  platform::RunLoop::main().advance(0.1);

  pushMessage("a2", Json{{"tp", 1}, {"val", "news"}});
  ASSERT_TRUE(platform::ui::AlertRegistry::shared().answer("关闭"));
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(presentedRoot(), nullptr);

  // A remote notification without an id (and so without an action) gets
  // only the close button; a fetched message without an action no alert.
  std::size_t shown = platform::ui::AlertRegistry::shared().history().size();
  // Type 0 has nothing to open, so this message reaches the manager without an alert and the
  // history keeps its size.
  pushMessage("a3", Json{{"tp", 0}});
  EXPECT_EQ(platform::ui::AlertRegistry::shared().history().size(), shown);
  platform::PushChannel::shared()->deliver(Json{{"aps", {{"alert", "请回电"}}}});
  auto plain = platform::ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->title(), "收到新消息");
  EXPECT_EQ(plain->message(), "请回电");
  EXPECT_EQ(plain->buttonTitles(), std::vector<std::string>{"关闭"});
  plain->answer(0);  // an alert left on screen is never let go (it and its record hold each other)
}

// The alert names the manager as its delegate without owning it: a manager
// let go while its alert is still on screen is freed, and the alert's
// buttons then reach nobody.
TEST_F(PushManagerTest, AnAlertLeftOnScreenDoesNotKeepItsManager) {
  PushManager::setAutoShowAlert(true);
  // An own manager instead of sharedInstance(), so that this test holds the only lasting reference
  // and can let it go.
  auto manager = std::make_shared<PushManager>();
  auto message = std::make_shared<PushMessage>();
  message->title = "新保单";
  message->action = Json{{"tp", 3}, {"val", "https://agent-app.example/news"}};
  manager->apnsMessage(message);
  auto alert = manager->notificatorAlertView();
  ASSERT_TRUE(alert && alert->isVisible());
  EXPECT_EQ(alert->delegate(), manager);
  std::weak_ptr<PushManager> gone = manager;
  manager.reset();
  // Expired right after the reset: neither the alert nor anything else kept a strong reference.
  // The alert itself lives on through the local pointer.
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(alert->delegate());
  // Index 1 is the second button, which would open the link if the manager were there. The tap is
  // still accepted, and the following second shows that nothing opens.
  EXPECT_TRUE(alert->tapButton(1));
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(presentedRoot(), nullptr);
}

TEST_F(PushManagerTest, DelegatesAreCalledInOrderUntilOneConsumes) {
  auto first = std::make_shared<Messages>(true);
  auto second = std::make_shared<Messages>();
  startRegistered();
  // False puts the delegate at the front and true at the back, so with messages_ from the start
  // the list is first, messages_, second.
  PushManager::setPushDelegate(first, false);
  PushManager::setPushDelegate(second, true);
  auto& list = PushManager::sharedInstance()->delegateArray();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], first);
  pushMessage("d1", Json{{"tp", 0}});  // waits for messages_, which is second in line
  settle();
  EXPECT_EQ(first->received.size(), 1u);
  EXPECT_TRUE(second->received.empty());

  // A present delegate moves rather than repeats.
  PushManager::setPushDelegate(first, true);
  // The list is a reference, so it shows the change: messages_, second, first. The size stays 3
  // because the old place is given up, and the null delegate below is ignored.
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.back(), first);
  PushManager::setPushDelegate(nullptr, true);
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(PushManagerTest, LocalMessagesGetKeysActionsAndComeBackThroughTheProxy) {
  registerNews();
  startRegistered();
  auto key = PushManager::sendLocalPushMsg(std::string("提醒"), std::string("拜访客户"), 0, std::nullopt,
                                           Json{{"customer", "c-1"}}, platform::clock::wallNow() + 1);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 6u);
  EXPECT_EQ(PushManager::localPushActionDictionary(), (Json{{"tp", 0}, {"val", ""}}));
  EXPECT_FALSE(PushManager::sendLocalPushMsg(std::string("t"), std::string("c"), 1, std::nullopt, nullptr, std::nullopt));
  // Checked before the type 3 call on purpose: that call logs the same text with a trailing space,
  // which contains this one, so a later count would be 2. The check after it includes the space
  // and matches just the second line.
  EXPECT_EQ(logged("Error -- actionValue 为空"), 1u);
  EXPECT_FALSE(PushManager::sendLocalPushMsg(std::string("t"), std::string("c"), 3, std::nullopt, nullptr, std::nullopt));
  EXPECT_EQ(logged("Error -- actionValue 为空 "), 1u);

  auto opener = PushManager::sendLocalPushMsg(std::string("新闻"), std::string("打开"), 1, std::string("news"), nullptr,
                                              platform::clock::wallNow() + 2);
  ASSERT_TRUE(opener);
  // The messages are due at 1 and 2 s. The steps reach 1.1 s, where one has come, then 2.1 s,
  // where both have, and then 2.7 s, which is past the opening delay of the second.
  platform::RunLoop::main().advance(1.1);
  ASSERT_EQ(messages_->received.size(), 1u);
  EXPECT_EQ(messages_->received[0].extention["customer"], "c-1");
  platform::RunLoop::main().advance(1.0);
  ASSERT_EQ(messages_->received.size(), 2u);
  platform::RunLoop::main().advance(0.6);
  EXPECT_TRUE(std::dynamic_pointer_cast<NewsController>(presentedRoot()));

  PushManager::cancelLocalPushForKey(std::nullopt);
  EXPECT_EQ(logged("本地通知的唯一标识 key 为空！！！！"), 1u);
}

TEST_F(PushManagerTest, ADrawnKeyStillPendingIsDrawnAgain) {
  startRegistered();
  // A key takes six draws, one for each letter, with 0 giving "a" and 1 giving "b". The first
  // message takes the first six zeros; the second draws "aaaaaa" again, finds it pending and goes
  // on to the six ones.
  std::vector<std::uint32_t> draws(12, 0);  // "aaaaaa" twice
  draws.insert(draws.end(), 6, 1);          // then "bbbbbb"
  std::size_t at = 0;
  // Set after startRegistered, so that nothing drawn during the start can use up values from the
  // list.
  SetRandomSource([&] { return draws[at++ % draws.size()]; });
  auto first = PushManager::sendLocalPushMsg(std::string("a"), std::string("a"), 0, std::nullopt, nullptr,
                                             platform::clock::wallNow() + 60);
  auto second = PushManager::sendLocalPushMsg(std::string("b"), std::string("b"), 0, std::nullopt, nullptr,
                                              platform::clock::wallNow() + 60);
  EXPECT_EQ(first, "aaaaaa");
  EXPECT_EQ(second, "bbbbbb");
  EXPECT_EQ(platform::LocalNotificationScheduler::shared()->scheduledLocalNotifications().size(), 2u);
  PushManager::cancelLocalPushForKey(std::string("aaaaaa"));
  EXPECT_EQ(platform::LocalNotificationScheduler::shared()->scheduledLocalNotifications().size(), 1u);
  PushManager::cancelAllLocalPush();
  EXPECT_TRUE(platform::LocalNotificationScheduler::shared()->scheduledLocalNotifications().empty());
}

TEST_F(PushManagerTest, AnEmptyTokenStoresNothingAndRegistersNothing) {
  app().setDelegate(host_);
  // There is no launch in this test, so no token comes from the platform. Empty data and no data
  // at all end the same way, each with one log line.
  PushManager::deviceTokenPass(platform::Data{});
  PushManager::deviceTokenPass(std::nullopt);
  settle();
  EXPECT_FALSE(KDGlobalCache::deviceToken());
  EXPECT_EQ(push_->count(Route::Register), 0u);
  EXPECT_EQ(logged("DeviceToken 为空"), 2u);
}

TEST_F(PushManagerTest, SmsIntervalZeroBecomesThreeAndTheAliasNeverReachesTheLog) {
  startRegistered();
  bool finished = false;
  PushManager::authSms("13800000000", 0, [&](const std::optional<std::string>&, const std::optional<std::string>&) {
    finished = true;
  });
  ASSERT_TRUE(waitFor([&] { return finished; }));
  EXPECT_EQ(push_->requests(Route::AuthSms)[0].formValue("time"), "3");

  PushManager::setDebugMode(true);
  // The alias is the one TearDown searches for, so this call, with debug mode on, is what gives
  // that check its meaning.
  PushManager::setAlias(std::string(kAlias));
  ASSERT_TRUE(waitFor([&] { return push_->count(Route::Alias) == 1 && logged("别名设置成功") == 1; }));
  PushManager::ensureTags({"vip"});
  // An empty list sends no request: the tag count below stays at the 1 from ensureTags.
  PushManager::deleteTags({});
  ASSERT_TRUE(waitFor([&] { return logged("tag设置成功") == 1; }));
  EXPECT_EQ(push_->count(Route::Tag), 1u);
}

TEST_F(PushManagerTest, ANetworkComingBackRetriesWhatWasNotSent) {
  startRegistered();
  KDGlobalCache::saveReaded(std::string("m9"));
  platform::net::Reachability::setStatus(platform::net::NetworkStatus::NotReachable);
  // Lets the loss of the network be noticed before it returns, so that the client sees two changes
  // and not just the last state.
  platform::RunLoop::main().runUntilIdle();
  platform::net::Reachability::setStatus(platform::net::NetworkStatus::ReachableViaWWAN, platform::radio::kLTE);
  platform::RunLoop::main().runUntilIdle();
  platform::RunLoop::main().advance(2.2);
  settle();
  // The retry waits after the network is back: nothing is sent at 2.2 s, and by 2.4 s it is due.
  EXPECT_EQ(push_->count(Route::Read), 0u);
  platform::RunLoop::main().advance(0.2);
  ASSERT_TRUE(waitFor([&] { return push_->count(Route::Read) == 1; }));
  EXPECT_EQ(push_->requests(Route::Read)[0].formValue("msgid"), "m9");
}

}  // namespace
}  // namespace pushtest

#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "platform/device/PushChannel.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "platform/web/WebBrowserViewController.h"
#include "push/manager/KDPushViewController.h"
#include "push/manager/PushManager.h"
#include "push/messages/KDLocalNotifiCenter.h"
#include "push/state/KDGlobalCache.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PushServer.h"
#include "shell/app-delegate/AppDelegate.h"

namespace app {
namespace ui = platform::ui;
using platform::Json;
using standin::PushServer;

namespace {

// The screen a local message opens: a notice filled from the message's extension.
class SampleNoticeController : public KDPushViewController {
 public:
  SampleNoticeController() {
    exposeMethod("showNotice:", [this](const Json& ex) { customer_ = platform::value::getText(ex, "customer"); });
  }
  void viewDidLoad() override {
    setTitle("拜访提醒");
    view()->setBackgroundColor(ui::Color::white());
    auto text = ui::Label::initWithFrame({{20, 100}, {335, 30}});
    text->setText("今日拜访：" + customer_);
    text->setFont(ui::Font::systemFontOfSize(20));
    view()->addSubview(text);
  }

 private:
  std::string customer_;
};

// The messages the application delegate was handed during the step.
struct DemoMessages {
  std::vector<std::string> titles;
  Json last;
};

bool wait(const std::function<bool()>& done, double seconds = 10) {
  return platform::RunLoop::main().runUntil(done, seconds);
}

// "POST /api/q/i/{U} (app, token, prod, bundle)", one per request.
std::string serverSaw(const PushServer& push, standin::LocalServer& server) {
  std::string out;
  auto paths = push.seen();
  auto requests = server.requests();
  for (std::size_t i = 0; i < paths.size() && i < requests.size(); ++i) {
    std::string names;
    for (const auto& [name, value] : requests[i].form) names += (names.empty() ? "" : ", ") + name;
    out += (out.empty() ? "" : "; ") + paths[i] + (names.empty() ? "" : " (" + names + ")");
  }
  return out;
}

std::string answerTopAlert(const std::string& button) {
  auto alert = ui::AlertRegistry::shared().topAlert();
  if (!alert) return "no alert";
  std::string buttons;
  for (const auto& title : alert->buttonTitles()) buttons += (buttons.empty() ? "" : "/") + title;
  alert->answer(button);
  return "alert \"" + alert->title() + "\" offering " + buttons;
}

}  // namespace

void showPushManager(standin::LocalServer& server) {
  PushServer* pushServer = launchPushServer();
  standin::LocalServer* pushHost = launchPushHost();
  auto delegate = AppDelegate::shareAppDelegate();
  if (!pushServer || !pushHost || !delegate->pushStarted()) return say("push: the launch did not start the push client");
  PushServer& push = *pushServer;
  std::string page = server.url("/push/notice.html");
  standin::Reply pageReply =
      standin::Reply::text(
      "<html><head><meta charset=\"utf-8\"><title>保单到期提醒</title></head><body><h1>您的保单即将到期</h1>"
      "<p>王女士的保单 P-2031 将于下月 15 日到期，请及时联系客户办理续保。</p>"
      "<ul><li>险种：重大疾病保险</li><li>年缴保费：6,800 元</li><li>续保方式：线上续保或上门办理</li></ul>"
      "<p>如有疑问，请致电客户服务热线。</p></body></html>");
  pageReply.contentType = "text/html; charset=utf-8";
  server.route("/push/notice.html", pageReply);
  push.setMessage("demo-1", Json{{"title", "保单到期提醒"},
                                 {"content", "王女士的保单将于下月到期"},
                                 {"action", {{"tp", 3}, {"val", page}}},
                                 {"ex", {{"policy", "P-2031"}}}});

  platform::ClassRegistry::registerClass<KDPushViewController>(
      "SampleNoticeController",
      std::function<std::shared_ptr<KDPushViewController>()>([] { return std::make_shared<SampleNoticeController>(); }));

  // A host screen in front; the push client is the one the launch started,
  // its messages handed to the application delegate.
  auto window = ui::Window::create();
  auto home = ui::ViewController::create();
  home->setTitle("首页");
  home->view()->setBackgroundColor(ui::Color::groupTableViewBackground());
  auto navigation = ui::NavigationController::initWithRootViewController(home);
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  PushManager::setAutoShowAlert(true);
  auto messages = std::make_shared<DemoMessages>();
  delegate->setOnMessageHandler([messages](const std::string& title, const std::string&, const Json& extention) {
    messages->titles.push_back(title);
    messages->last = extention;
  });
  PushManager::setDisplayViews({"SampleNoticeController"}, {"notice"}, {"showNotice:"}, {"present"});
  wait([&] {
    return KDGlobalCache::loadRestered() && KDGlobalCache::loadCustomViews() &&
           push.count(PushServer::Route::Daily) > 0 && push.count(PushServer::Route::Once) > 0 &&
           push.count(PushServer::Route::Usage) > 0;
  });
  say(std::string("push client started: ") + (delegate->pushStarted() ? "yes" : "no") + ", token handed to the host: " +
      (delegate->receivedDeviceToken() ? "yes" : "no") + ", registered: " + (KDGlobalCache::loadRestered() ? "yes" : "no"));
  say("push server saw: " + serverSaw(push, *pushHost));

  // A pushed message with an id: fetched, shown in an alert, its link opened.
  platform::PushChannel::shared()->deliver(Json{{"id", "demo-1"}, {"aps", {{"alert", "保单到期提醒"}}}});
  wait([&] { return !messages->titles.empty() && ui::AlertRegistry::shared().topAlert(); });
  std::string alertPng = ui::render::writeScreen("push-alert");
  std::string alert = answerTopAlert("查看");
  std::shared_ptr<platform::web::WebBrowserViewController> browser;
  wait([&] {
    auto shown = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    browser = shown ? std::dynamic_pointer_cast<platform::web::WebBrowserViewController>(shown->topViewController())
                    : nullptr;
    return browser && !browser->title().empty() && !navigation->isInTransition();
  });
  // The page's heading in place, then a moment for the engine to paint it.
  std::string shownText;
  wait([&] {
    auto view = browser ? browser->webView() : nullptr;
    if (!view || view->loading()) return false;
    shownText = view->stringByEvaluatingJavaScriptFromString("document.querySelector('h1') ? "
                                                             "document.querySelector('h1').textContent : ''");
    return !shownText.empty();
  });
  platform::RunLoop::main().runUntil([] { return false; }, 0.3);
  std::string browserPng = ui::render::writeScreen("push-browser");
  say("pushed message demo-1 fetched and delivered (\"" + (messages->titles.empty() ? "" : messages->titles[0]) +
      "\", extension " + messages->last.dump() + "); " + alert + "; 查看 opened the in-app browser: " +
      (browser ? browser->urlString() + " (\"" + browser->title() + "\", showing \"" + shownText + "\")" : "no") +
      "; screens " + alertPng + ", " +
      browserPng);
  navigation->dismissViewControllerAnimated(false);
  wait([&] { return !navigation->presentedViewController() && !navigation->isInTransition(); }, 2);

  // A local message 1 s ahead whose action opens the registered screen.
  auto key = PushManager::sendLocalPushMsg(std::string("拜访提醒"), std::string("下午三点拜访王女士"), 1,
                                           std::string("notice"), Json{{"customer", "王女士"}},
                                           platform::clock::wallNow() + 1);
  std::string userInfoKeys;
  if (key) {
    auto& pending = KDLocalNotifiCenter::defaultCenter()->localPushDictionary();
    if (auto it = pending.find(*key); it != pending.end())
      for (auto entry = it->second.userInfo.begin(); entry != it->second.userInfo.end(); ++entry)
        userInfoKeys += (userInfoKeys.empty() ? "" : ", ") + entry.key();
  }
  std::size_t before = messages->titles.size();
  wait([&] { return messages->titles.size() > before && ui::AlertRegistry::shared().topAlert(); }, 5);
  std::string localAlert = answerTopAlert("查看");
  std::shared_ptr<ui::ViewController> notice;
  wait([&] {
    auto shown = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    notice = shown ? shown->topViewController() : nullptr;
    return std::dynamic_pointer_cast<SampleNoticeController>(notice) && !navigation->isInTransition();
  });
  std::string noticePng = ui::render::writeScreen("push-notice");
  say("local message under key " + key.value_or("(none)") + " (user info keys " + userInfoKeys + ") fired and delivered: " +
      (messages->titles.size() > before ? "yes" : "no") + "; " + localAlert + "; 查看 opened " +
      (std::dynamic_pointer_cast<SampleNoticeController>(notice) ? "the registered screen \"SampleNoticeController\""
                                                                 : "nothing") +
      "; screen " + noticePng);
  navigation->dismissViewControllerAnimated(false);
  wait([&] { return !navigation->presentedViewController(); }, 2);
  delegate->setOnMessageHandler(nullptr);
}

}  // namespace app

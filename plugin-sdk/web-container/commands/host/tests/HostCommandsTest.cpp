// The host hand-off and opening commands, called from a page in the web
// container, with a host that records what it is handed.
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/commands/host/VmrH5PluginRegistry.h"
#include "plugin-sdk/web-container/commands/host/VmrWebPluginInvokeHostAppContent.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

class Host : public OnVelmoraBusinessDelegate {
 public:
  explicit Host(bool responds) : responds_(responds) {}
  void onHostAppNativeHandle(const Json& params) override { handled.push_back(params); }
  bool respondsToOnHostAppNativeHandle() const override { return responds_; }
  void onInterceptOpenHostPlugin(const Json& params) override { intercepted.push_back(params); }
  bool respondsToOnInterceptOpenHostPlugin() const override { return responds_; }

  std::vector<Json> handled, intercepted;

 private:
  bool responds_;
};

class HostCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    VelmoraLib::share()->setDelegate(host);
    ASSERT_TRUE(open());
  }
  bool open() {
    if (!page->open()) return false;
    page->addRecorder("ok2");
    page->addRecorder("fail2");
    return true;
  }
  // The recorded calls as [function, typeof, value] after `answers` came
  // (none: the main queue's ready work only).
  Json run(const std::string& method, const Json& arguments, std::size_t answers = 1) {
    page->clearRecorded();
    page->callnative(method, arguments);
    if (answers > 0) waitFor([&] { return page->recorded().size() >= answers; });
    return page->recorded();
  }
  // The one answer as [function, value], a JSON text parsed.
  Json one(const std::string& method, const Json& parameters) {
    const Json got = run(method, Json::array({"ok", "fail", parameters}));
    if (got.size() != 1) return got;
    Json value = got[0][2];
    auto parsed = value.is_string() ? Json::parse(value.get<std::string>(), nullptr, false) : Json();
    if (!parsed.is_discarded() && parsed.is_structured()) value = parsed;
    return Json::array({got[0][0], value});
  }
  static void answer(int type, const Json& text) {
    VmrWebPluginInvokeHostAppContent::create()->hostAppBackToH5(type, text);
  }
  std::shared_ptr<Host> host = std::make_shared<Host>(true);
};

TEST_F(HostCommandsTest, ShortArraysAndWrongParametersAreReported) {
  expectRefusedWith1004({
      {"h5InvokeHostApp", Json::array({"ok", "fail"})},
      {"h5InvokeHostApp", Json::array({"ok", "fail", {{"other", 1}}})},
      {"getExtraParamFromHostApp", Json::array({"ok"})},
      {"h5InvokePlugin", Json::array({"ok", "fail", "text"})},
      {"openNewPlugin", Json::array({"ok", "fail", Json::array()})},
      {"getParamsData", Json::array({"ok", "fail"})},
      {"openApp", Json::array({"ok", "fail", "pkg"})},
      {"getAppInstalled", Json::array({"ok", "fail"})},
  });
  EXPECT_TRUE(host->handled.empty());
  EXPECT_TRUE(host->intercepted.empty());
}

TEST_F(HostCommandsTest, TheHostAnswersTheWaitingRequestOnce) {
  EXPECT_TRUE(run("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", R"({"scan":true})"}}}), 0).empty());
  ASSERT_EQ(host->handled.size(), 1u);
  EXPECT_EQ(host->handled[0], Json({{"scan", true}}));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->webviewArgs()[2]["exParams"], R"({"scan":true})");

  struct Case {
    int type;
    Json text;
    Json expected;  // [function, typeof, value] in the quoted form
  } cases[] = {
      {0, "done", Json::array({"ok", "string", "\"done\""})},
      {0, nullptr, Json::array({"ok", "string", "\"success\""})},
      {0, "a\"b\\c');alert(1);//", Json::array({"ok", "string", R"("a\"b\\c');alert(1);//")"})},
      {2, "无法扫描", Json::array({"fail", "string", R"({"code":10010,"message":"无法扫描"})"})},
      {1, 5, Json::array({"fail", "string", R"({"code":10010,"message":""})"})},
  };
  for (const auto& c : cases) {
    page->clearRecorded();
    page->callnative("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "{}"}}}));
    answer(c.type, c.text);
    EXPECT_EQ(page->recorded(), Json::array({c.expected})) << c.text.dump();
    // A second answer finds no waiting request.
    page->clearRecorded();
    answer(0, "again");
    EXPECT_TRUE(page->recorded().empty());
    EXPECT_TRUE(VmrGlobalVar::sharedVmrGlobalVar()->webviewArgs().is_null());
  }

  // The unquoted form gives the page the text itself; other types answer nothing.
  page->clearRecorded();
  page->callnative("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "{}"}}, {{"returnType", "Object"}}}));
  answer(0, "done");
  page->callnative("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "{}"}}}));
  answer(7, "done");
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", "done"})}));
}

TEST_F(HostCommandsTest, ASecondRequestReplacesTheFirst) {
  page->clearRecorded();
  page->callnative("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "1"}}}));
  page->callnative("h5InvokeHostApp", Json::array({"ok2", "fail2", {{"exParams", "2"}}}));
  answer(0, "done");
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok2", "string", "\"done\""})}));
  EXPECT_EQ(host->handled, (std::vector<Json>{1, 2}));
}

TEST_F(HostCommandsTest, AHostWithoutTheOperationGetsNothing) {
  host = std::make_shared<Host>(false);
  VelmoraLib::share()->setDelegate(host);
  EXPECT_TRUE(run("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "{}"}}}), 0).empty());
  EXPECT_TRUE(run("h5InvokeHostApp", Json::array({"ok", "fail", "scan"}), 0).empty());
  EXPECT_FALSE(VmrWebPluginInvokeHostAppContent::hasWaitingRequest());
  EXPECT_TRUE(host->handled.empty());
  EXPECT_TRUE(host->intercepted.empty());
  EXPECT_TRUE(page->controller()->presentingViewController()) << "the page stays";
}

TEST_F(HostCommandsTest, TheTextFormAnswersClosesThePageAndHandsTheTextOn) {
  EXPECT_EQ(one("h5InvokeHostApp", "open:scanner"), Json::array({"ok", "success"}));
  EXPECT_EQ(host->intercepted, (std::vector<Json>{"open:scanner"}));
  waitFor([&] { return !page->controller()->presentingViewController(); });
  EXPECT_FALSE(page->controller()->presentingViewController());
}

TEST_F(HostCommandsTest, ExtraParameterAndNativePlugins) {
  EXPECT_TRUE(run("getExtraParamFromHostApp", Json::array({"ok", "fail"}), 0).empty());
  VmrGlobalVar::sharedVmrGlobalVar()->setExtraParamToH5FromHostApp("order=9");
  EXPECT_EQ(one("getExtraParamFromHostApp", Json::object()), Json::array({"ok", "order=9"}));

  Json seenArguments;
  std::shared_ptr<VmrWebViewController> seenController;
  VmrH5PluginRegistry::registerMethod("Scanner", "scan", [&](const Json& arguments, const VmrH5PluginOptions& options) {
    seenArguments = arguments;
    seenController = options.presentController;
    return std::optional<std::string>("scanned");
  });
  VmrH5PluginRegistry::registerMethod("Scanner", "quiet", [](const Json&, const VmrH5PluginOptions&) {
    return std::optional<std::string>();
  });
  EXPECT_EQ(one("h5InvokePlugin", {{"class", "Scanner"}, {"method", "scan"}}), Json::array({"ok", "scanned"}));
  EXPECT_EQ(seenArguments, Json::array({"ok", "fail", {{"class", "Scanner"}, {"method", "scan"}}}));
  EXPECT_EQ(seenController, page->controller());
  for (const Json& unknown : {Json{{"class", "Scanner"}, {"method", "quiet"}}, Json{{"class", "Scanner"}, {"method", "x"}},
                              Json{{"class", "Other"}, {"method", "scan"}}, Json{{"method", "scan"}}})
    EXPECT_TRUE(run("h5InvokePlugin", Json::array({"ok", "fail", unknown}), 0).empty()) << unknown.dump();
}

TEST_F(HostCommandsTest, OpeningAnotherPluginWithItsParameter) {
  class Catalogue : public VmrPluginCenterSeam {
   public:
    std::shared_ptr<VmrPluginListItem> getPluginListItemPluginId(const std::string& pluginId) override {
      if (pluginId != "P2") return nullptr;
      auto item = std::make_shared<VmrPluginListItem>();
      item->pluginUid = "P2";
      item->url = "https://plugins.example.com/p2/start.html";
      return item;
    }
    void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override {
      opened.push_back(item->url + (isNeedBackLogin ? " with login" : ""));
    }
    std::vector<std::string> opened;
  };
  auto catalogue = std::make_shared<Catalogue>();
  VmrPluginCenterSeam::install(catalogue);
  VmrGlobalVar::sharedVmrGlobalVar()->setVoiceParamsDic({{"v1", "投保人=王"}});

  EXPECT_EQ(one("getParamsData", Json::object()), Json::array({"fail", {{"code", "1005"}, {"message", "SDK异常"}}}));
  EXPECT_TRUE(run("openNewPlugin", Json::array({"ok", "fail", {{"ownerPluginId", "P2"}, {"url", "https://x/y"}, {"paramId", "v1"}}}), 0)
                  .empty());
  EXPECT_EQ(catalogue->opened, (std::vector<std::string>{"https://x/y with login"}));
  EXPECT_EQ(one("getParamsData", Json::object()), Json::array({"ok", "投保人=王"}));

  EXPECT_EQ(one("openNewPlugin", {{"ownerPluginId", "P3"}, {"paramId", "none"}}),
            Json::array({"fail", {{"code", "1001"}, {"message", "插件不存在"}}}));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->currentParmas(), "");
  EXPECT_TRUE(run("openNewPlugin", Json::array({"ok", "fail", {{"ownerPluginId", "P2"}}}), 0).empty());
  EXPECT_EQ(catalogue->opened.back(), " with login") << "no url given: the empty text";
}

TEST_F(HostCommandsTest, OtherAppsOfTheAppList) {
  // The bundle's list: "velmora-home" and "velmora-car"; a file replaces it.
  auto& application = platform::ui::Application::shared();
  application.setInstalledURLSchemes({"velmora-car", "wechat"});
  struct Open {
    Json parameters;
    Json expected;
  } opens[] = {
      {{{"package", ""}}, Json::array({"fail", {{"code", "4"}, {"message", "package为空"}}})},
      {{{"package", 5}}, Json::array({"fail", {{"code", "4"}, {"message", "package为空"}}})},
      {{{"package", "velmora-car"}}, Json::array({"ok", {{"code", "0"}, {"message", "打开app成功"}}})},
      {{{"package", "velmora-home"}}, Json::array({"fail", {{"code", "2"}, {"message", "sdk下载列表里无此app"}}})},
      {{{"package", "wechat"}}, Json::array({"fail", {{"code", "2"}, {"message", "sdk下载列表里无此app"}}})},
  };
  for (const auto& c : opens) EXPECT_EQ(one("openApp", c.parameters), c.expected) << c.parameters.dump();
  EXPECT_EQ(application.openedURLs(), (std::vector<std::string>{"velmora-car://"}));

  struct Installed {
    Json parameters;
    const char* result;
  } installed[] = {
      {{{"package", "velmora-car"}, {"deviceType", "ios"}}, "true"},
      {{{"package", "velmora-car"}, {"deviceType", "IOS"}}, "true"},
      {{{"package", "velmora-car"}}, "false"},
      {{{"package", "velmora-car"}, {"deviceType", "android"}}, "false"},
      {{{"package", "velmora-home"}, {"deviceType", "IOS"}}, "false"},
      {{{"package", "wechat"}, {"deviceType", "IOS"}}, "false"},  // installed, but not in the list
  };
  for (const auto& c : installed)
    EXPECT_EQ(one("getAppInstalled", c.parameters), Json::array({"ok", {{"result", c.result}}})) << c.parameters.dump();

  // Listed as installed but not openable now: code 5 with an empty message.
  page->clearRecorded();
  page->callnative("getAppLoadingList", Json::array({"ok", "fail", Json::object()}));
  application.setInstalledURLSchemes({});
  EXPECT_EQ(one("openApp", {{"package", "velmora-car"}}), Json::array({"fail", {{"code", "5"}, {"message", ""}}}));
}

}  // namespace

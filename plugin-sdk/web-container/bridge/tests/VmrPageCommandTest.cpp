// The conventions every page command shares: the length and kind checks and
// their report, the present rule, answer texts and senders, the trusted page.
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/plugin-center/models/VmrPluginListItem.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrTrustedHost.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

class PageCommandTest : public vmr::testing::VmrContainerTest {
 protected:
  std::string report(unsigned code) {
    return Json({{"errorCode", std::to_string(code)}, {"errorMsg", VmrWebViewBridge::errorMessageForCode(code)}}).dump();
  }
};

TEST_F(PageCommandTest, ShortArraysAndWrongParametersAreReportedWith1004) {
  int worked = 0;
  ASSERT_TRUE(page->open());  // (opening registers the SDK's own commands)
  VmrPageCommand::addCommand("setGoBackPosition", [&](const VmrPageCall& call) {
    if (!call.checkLength(2)) return;
    if (!call.objectParameters()) return;
    ++worked;
    call.succeed("setPosition---Success");
  });
  struct Case {
    Json arguments;
    bool works;
  } cases[] = {
      {Json::array({"ok", "fail"}), false},
      {Json::array({"ok", "fail", "text"}), false},
      {Json::array({"ok", "fail", Json::array()}), false},
      {Json::array({"ok", "fail", nullptr}), false},
      {Json::array({"ok", "fail", {{"position", 1}}}), true},
  };
  for (const auto& c : cases) {
    page->clearRecorded();
    page->callnative("setGoBackPosition", c.arguments);
    const Json expected = c.works ? Json::array({"ok", "string", "setPosition---Success"})
                                  : Json::array({"onCallVmrNativeError", "string", report(1004)});
    EXPECT_EQ(page->recorded(), Json::array({expected})) << c.arguments.dump();
  }
  EXPECT_EQ(worked, 1);

  // With returnType "Object" the text answer is no JSON: nothing is evaluated.
  page->clearRecorded();
  page->callnative("setGoBackPosition", Json::array({"ok", "fail", {{"position", 1}}, {{"returnType", "Object"}}}));
  EXPECT_TRUE(page->recorded().empty());
}

TEST_F(PageCommandTest, AnswersByKindAndSender) {
  VmrPageCommand::addCommand("answers", [](const VmrPageCall& call) {
    call.succeedWithObject({{"code", "0"}, {"message", "打开app成功"}});
    call.failWithObject({{"code", 1001}});
    call.succeedMessage({{"pullMsgList", Json::array()}});
    call.failMessage({{"code", 1002}});
    call.reportError(VmrBridgeError::RequestFailed);
  });
  ASSERT_TRUE(page->open());
  page->callnative("answers", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(page->recorded(), Json::array({
                                  Json::array({"ok", "string", R"({"code":"0","message":"打开app成功"})"}),
                                  Json::array({"fail", "string", R"({"code":1001})"}),
                                  Json::array({"ok", "object", {{"pullMsgList", Json::array()}}}),
                                  Json::array({"fail", "object", {{"code", 1002}}}),
                                  Json::array({"onCallVmrNativeError", "string", report(1000)}),
                              }))
      << "the message sender is unquoted also in the default form";
}

TEST_F(PageCommandTest, ThePresentRule) {
  const Json object = {{"text", "a"}, {"empty", ""}, {"zero", 0}, {"no", false}, {"none", nullptr},
                       {"list", Json::array()}, {"map", Json::object()}};
  struct Case {
    const char* key;
    bool present;
  } cases[] = {{"text", true}, {"empty", false}, {"zero", true}, {"no", true},
               {"none", false}, {"list", true},  {"map", true},  {"missing", false}};
  for (const auto& c : cases) EXPECT_EQ(VmrPageCommand::isPresent(object, c.key), c.present) << c.key;
  EXPECT_FALSE(VmrPageCommand::isPresent(Json::array({"text"}), "text"));
  EXPECT_EQ(VmrPageCommand::answerText({{"a", "中文"}, {"b", Json::array({1, 2})}}), R"({"a":"中文","b":[1,2]})");
  EXPECT_FALSE(VmrPageCommand::answerText("not an object"));
}

TEST_F(PageCommandTest, TrustedHosts) {
  struct Case {
    const char* url;
    const char* base;
    bool trusted;
  } cases[] = {
      {"https://Plugins.Example.com/a/b.html", "http://plugins.example.COM/base", true},
      {"https://plugins.example.com.evil.net/", "http://plugins.example.com/", false},
      {"https://evil.net/?x=plugins.example.com", "http://plugins.example.com/", false},
      {"https://catalogue.example.com/p.html", "", true},
      {"https://other.example.com/", "", false},
      {"about:blank", "", false},
      {"", "", false},
  };
  class Catalogue : public VmrPluginCenterSeam {
   public:
    PluginList getPluginList() override {
      auto item = std::make_shared<VmrPluginListItem>();
      item->url = "https://CATALOGUE.example.com/start.html";
      return {item};
    }
  };
  VmrPluginCenterSeam::install(std::make_shared<Catalogue>());
  for (const auto& c : cases) EXPECT_EQ(VmrTrustedHost::isTrustedURL(c.url, c.base), c.trusted) << c.url;
}

TEST_F(PageCommandTest, TheTrustedPageIsTheCallingDocument) {
  std::vector<bool> trusted;
  VmrPageCommand::addCommand("trust", [&](const VmrPageCall& call) { trusted.push_back(call.isTrustedPage()); });
  ASSERT_TRUE(page->open());
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}));
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}), vmr::testing::VmrContainerHarness::Via::Location);
  page->callTessarin("trust", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(trusted, (std::vector<bool>{true, true, true})) << "the page's host is the plug-in's";

  page = std::make_unique<vmr::testing::VmrContainerHarness>(*server);
  page->item()->h5BaseUrl = "http://plugins.example.com/harness";
  ASSERT_TRUE(page->open());
  trusted.clear();
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}));
  page->callTessarin("trust", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(trusted, (std::vector<bool>{false, false})) << "a page on another host";
}

}  // namespace

// The conventions every page command shares: the length and kind checks and
// their report, the present rule, answer texts and senders, the trusted page.
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

// The base fixture supplies the page harness and its server; this class adds only the expected
// form of an error report. A report reaches the page as a text argument, so the tests compare it
// as dumped JSON.
class PageCommandTest : public vmr::testing::VmrContainerTest {
 protected:
  // Code 1000 becomes the text "1000" inside the report. The message is taken from the bridge
  // itself, so these tests hold the report's shape and leave the wording to the bridge's own
  // tests.
  std::string report(unsigned code) {
    return Json({{"errorCode", std::to_string(code)}, {"errorMsg", VmrWebViewBridge::errorMessageForCode(code)}}).dump();
  }
};

TEST_F(PageCommandTest, ShortArraysAndWrongParametersAreReportedWith1004) {
  int worked = 0;
  ASSERT_TRUE(page->open());  // (opening registers the SDK's own commands)
  // Added after open(), so that this handler takes the place of the SDK's command of the same
  // name. The trust table lists the name as open, so no trust check stands between the call and
  // the handler.
  VmrPageCommand::addCommand("setGoBackPosition", [&](const VmrPageCall& call) {
    // Both checks send the 1004 report themselves when they fail, so the handler only has to
    // return. A second report here would break the expectation of one answer for each call.
    if (!call.checkLength(2)) return;
    if (!call.objectParameters()) return;
    ++worked;
    call.succeed("setPosition---Success");
  });
  // The first array has no element 2 at all; the others have a text, an array and a null there.
  // Each must be refused, since only an object counts as parameters.
  expectRefusedWith1004(eachWith({"setGoBackPosition"},
                                 {Json::array({"ok", "fail"}), Json::array({"ok", "fail", "text"}),
                                  Json::array({"ok", "fail", Json::array()}), Json::array({"ok", "fail", nullptr})}));
  // The counter shows that a refused call stopped before the command's work, not merely that a
  // report was sent.
  EXPECT_EQ(worked, 0);
  page->clearRecorded();
  page->callnative("setGoBackPosition", Json::array({"ok", "fail", {{"position", 1}}}));
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", "setPosition---Success"})}));
  EXPECT_EQ(worked, 1);

  // With returnType "Object" the text answer is no JSON: nothing is evaluated.
  page->clearRecorded();
  page->callnative("setGoBackPosition", Json::array({"ok", "fail", {{"position", 1}}, {{"returnType", "Object"}}}));
  EXPECT_TRUE(page->recorded().empty());
}

TEST_F(PageCommandTest, AnswersByKindAndSender) {
  // One call sends five answers, so the recorded list also fixes that they arrive in the order
  // they were sent.
  VmrPageCommand::addCommand("answers", [](const VmrPageCall& call) {
    call.succeedWithObject({{"code", "0"}, {"message", "打开app成功"}});
    call.failWithObject({{"code", 1001}});
    call.succeedMessage({{"pullMsgList", Json::array()}});
    call.failMessage({{"code", 1002}});
    call.reportError(VmrBridgeError::RequestFailed);
  });
  ASSERT_TRUE(page->open());
  page->callnative("answers", Json::array({"ok", "fail", Json::object()}));
  // No returnType is given, so the object senders deliver JSON as a text, while the message
  // senders deliver a real object. The error report goes to the fixed function
  // "onCallVmrNativeError" and not to the page's "fail".
  EXPECT_EQ(page->recorded(), Json::array({
                                  Json::array({"ok", "string", R"({"code":"0","message":"打开app成功"})"}),
                                  Json::array({"fail", "string", R"({"code":1001})"}),
                                  Json::array({"ok", "object", {{"pullMsgList", Json::array()}}}),
                                  Json::array({"fail", "object", {{"code", 1002}}}),
                                  Json::array({"onCallVmrNativeError", "string", report(1000)}),
                              }))
      << "the message sender is unquoted also in the default form";
}

// A value counts as present unless its key is missing, it is null or it is an empty text. Zero,
// false and empty containers are present, so a command must not replace this rule with a truth
// test.
TEST_F(PageCommandTest, ThePresentRule) {
  const Json object = {{"text", "a"}, {"empty", ""}, {"zero", 0}, {"no", false}, {"none", nullptr},
                       {"list", Json::array()}, {"map", Json::object()}};
  struct Case {
    const char* key;
    bool present;
  } cases[] = {{"text", true}, {"empty", false}, {"zero", true}, {"no", true},
               {"none", false}, {"list", true},  {"map", true},  {"missing", false}};
  for (const auto& c : cases) EXPECT_EQ(VmrPageCommand::isPresent(object, c.key), c.present) << c.key;
  // The array holds the text "text" as an element, but an array has no keys, so nothing is
  // present.
  EXPECT_FALSE(VmrPageCommand::isPresent(Json::array({"text"}), "text"));
  // The text is compact and keeps Chinese characters unescaped. Anything but an object yields no
  // value, so a caller needs a fallback.
  EXPECT_EQ(VmrPageCommand::answerText({{"a", "中文"}, {"b", Json::array({1, 2})}}), R"({"a":"中文","b":[1,2]})");
  EXPECT_FALSE(VmrPageCommand::answerText("not an object"));
}

TEST_F(PageCommandTest, TrustedOriginsAreSchemeHostAndPortOfTheCatalogueEntry) {
  VmrPluginListItem item;
  item.h5BaseUrl = "https://plugins.example.com/base";
  item.url = "https://start.example.com:8443/index.html";
  struct Case {
    const char* url;
    bool trusted;
  } cases[] = {
      {"https://Plugins.Example.COM/a/b.html", true},
      {"https://plugins.example.com:443/a", true},             // the default port written out
      {"http://plugins.example.com/a", false},                 // http never stands for https
      {"https://plugins.example.com:8443/a", false},           // another port is another origin
      {"https://start.example.com:8443/other", true},
      {"https://start.example.com/other", false},
      {"https://plugins.example.com.evil.net/", false},
      {"https://evil.net/?x=plugins.example.com", false},
      {"https://user@evil.net/plugins.example.com", false},
      {"file:///plugins.example.com/a.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(VmrPageTrust::isTrustedURL(c.url, item), c.trusted) << c.url;

  // localhost is not 127.0.0.1.
  VmrPluginListItem local;
  local.h5BaseUrl = "http://127.0.0.1:8080/base";
  EXPECT_TRUE(VmrPageTrust::isTrustedURL("http://127.0.0.1:8080/p", local));
  EXPECT_FALSE(VmrPageTrust::isTrustedURL("http://localhost:8080/p", local));
  // Other plug-ins of the catalogue lend no trust.
  class Catalogue : public VmrPluginCenterSeam {
   public:
    // The listed plug-in has the same origin as the page checked below, so a check that searched
    // the catalogue would wrongly answer true.
    PluginList getPluginList() override {
      auto other = std::make_shared<VmrPluginListItem>();
      other->url = "https://other.example.com/start.html";
      return {other};
    }
  };
  VmrPluginCenterSeam::install(std::make_shared<Catalogue>());
  EXPECT_FALSE(VmrPageTrust::isTrustedURL("https://other.example.com/p.html", item));
}

TEST_F(PageCommandTest, TheTrustedPageIsTheCallingDocument) {
  std::vector<bool> trusted;
  // The table has no entry for "trust", so the handler runs only for a trusted page. What it
  // records is therefore the call's own view of its page.
  VmrPageCommand::addCommand("trust", [&](const VmrPageCall& call) { trusted.push_back(call.isTrustedPage()); });
  ASSERT_TRUE(page->open());
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}));
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}), standin::VmrContainerHarness::Via::Location);
  page->callTessarin("trust", Json::array({"ok", "fail", Json::object()}));
  EXPECT_EQ(trusted, (std::vector<bool>{true, true, true})) << "the page's host is the plug-in's";

  // A fresh harness on the same server: the page still comes from there, but the item's base
  // address now names another host. It is set before open(), so the page is judged by it from its
  // first call.
  page = std::make_unique<standin::VmrContainerHarness>(*server);
  page->item()->h5BaseUrl = "http://plugins.example.com/harness";
  ASSERT_TRUE(page->open());
  trusted.clear();
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}));
  page->callnative("trust", Json::array({"ok", "fail", Json::object()}), standin::VmrContainerHarness::Via::Location);
  page->callTessarin("trust", Json::array({"ok", "fail", Json::object()}));
  // A command the trust table does not name needs a trusted page: it never ran.
  EXPECT_TRUE(trusted.empty()) << "a page on another host";
  // A command without a rule is refused with 1004, and all three calling routes give that same
  // single report.
  EXPECT_EQ(page->recorded(), Json::array({vmr::testing::reportOf(1004), vmr::testing::reportOf(1004),
                                           vmr::testing::reportOf(1004)}));
}

}  // namespace

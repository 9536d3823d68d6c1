// The page UI control commands driven from a plug-in page in the web
// container: the back position, the close button, the loading views, the
// picture request's checks, the voice panel and the protocol page.
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/loading/VmrLoadingGameView.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/commands/pagecontrols/VmrLoadingControl.h"
#include "plugin-sdk/web-container/commands/pagecontrols/VmrPageControlCommands.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using vmr::testing::answerOf;

namespace {

class PageControlCommandsTest : public vmr::testing::VmrContainerTest {
 protected:
  // Counts the container notifications the commands post.
  void countNotifications() {
    for (const char* name :
         {VmrWebViewController::kCloseButtonNotification, VmrWebViewController::kCloseButtonShowOrHiddenNotification,
          VmrWebViewController::kTakeAndCropPicureNotification,
          VmrWebViewController::kVoiceShowKeyboardMICNotification,
          VmrWebViewController::kShowProtocolNotification})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserverForName(
          name, nullptr, [this](const platform::Notification& n) { posted.push_back(n); }));
  }
  std::shared_ptr<VmrLoadingGameView> sharedLoadingView() {
    return VmrGlobalVar::sharedVmrGlobalVar()->loadingGameView();
  }

  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> tokens;
  std::vector<platform::Notification> posted;
};

TEST_F(PageControlCommandsTest, MalformedCallsAreReportedAndChangeNothing) {
  ASSERT_TRUE(page->open());
  countNotifications();
  auto calls = eachWith({"setGoBackPosition", "setWebCloseButton", "webCloseButtonShowOrHidden", "loadingControl",
                         "takeAndCropPicure", "showKeyAndRecord", "openProtocolView"},
                        {Json::array({"ok", "fail"}), Json::array({"ok", "fail", "text"}),
                         Json::array({"ok", "fail", Json::array({1})}), Json::array({"ok", "fail", nullptr})});
  calls.push_back({"openProtocolView", Json::array({"ok", "fail", Json::object()})});  // an empty object
  expectRefusedWith1004(calls);

  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(state->screenPosValue(), 0);
  EXPECT_EQ(state->takePictureSuccess(), "") << "the picture functions are kept only for a well-formed call";
  EXPECT_FALSE(state->imageCropItem());
  EXPECT_FALSE(VmrLoadingControl::shared()->timer());
}

TEST_F(PageControlCommandsTest, TheBackPosition) {
  ASSERT_TRUE(page->open());
  struct Case {
    Json parameters;
    int position;
  } cases[] = {{{{"position", 1}}, 1}, {{{"position", "2"}}, 2}, {Json::object(), 0}, {{{"position", "x"}}, 0}};
  for (const auto& c : cases) {
    page->clearRecorded();
    page->callnative("setGoBackPosition", Json::array({"ok", "fail", c.parameters}));
    EXPECT_EQ(page->recorded(), Json::array({answerOf("ok", "setPosition---Success")})) << c.parameters.dump();
    EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->screenPosValue(), c.position) << c.parameters.dump();
  }
}

TEST_F(PageControlCommandsTest, TheCloseButtonFollowsThePage) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  const auto standard = controller->closeBTN()->frame();
  const Json success = answerOf("ok", R"({"successMsg":"成功"})");

  page->callnative("setWebCloseButton",
                   Json::array({"ok", "fail", {{"canMove", "Y"}, {"direction", "left"}, {"position", "30"}}}));
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(page->recorded(), Json::array({success}));
  EXPECT_TRUE(controller->closeBTNCanMove());
  EXPECT_NE(controller->closeBTN()->frame(), standard);

  page->clearRecorded();
  page->callTessarin("webCloseButtonShowOrHidden", Json::array({"ok", "fail", {{"isShow", "n"}}}));
  EXPECT_TRUE(controller->closeBTN()->isHidden());
  page->callnative("webCloseButtonShowOrHidden", Json::array({"ok", "fail", {{"isShow", "y"}}}));
  EXPECT_FALSE(controller->closeBTN()->isHidden());
  EXPECT_EQ(page->recorded(), Json::array({success, success}));
}

TEST_F(PageControlCommandsTest, LoadingViewsComeAndGo) {
  ASSERT_TRUE(page->open());
  auto controller = page->controller();
  auto& loop = platform::RunLoop::main();
  auto loading = [&](Json parameters) {
    page->callnative("loadingControl", Json::array({"ok", "fail", std::move(parameters)}));
  };

  // The content loading view, hidden by the page before the timer.
  loading({{"showOrNot", "0"}, {"type", "contentLoading"}, {"content", "请稍候"}, {"isNeedEnterGame", "0"}});
  auto contentView = std::dynamic_pointer_cast<VmrLoadingGameView>(controller->loadingView());
  ASSERT_TRUE(contentView);
  EXPECT_EQ(contentView->tipsContent(), "请稍候");
  loop.advance(4);
  loading({{"showOrNot", 1}});
  EXPECT_FALSE(controller->loadingView()) << "the number 1 hides like the text";
  EXPECT_FALSE(VmrLoadingControl::shared()->timer());

  // The shared loading view over the page, hidden by the timer 10 s after the first show.
  loading({{"showOrNot", "0"}, {"type", "game"}});
  ASSERT_TRUE(sharedLoadingView());
  EXPECT_EQ(sharedLoadingView()->superview(), controller->hybidWebView());
  EXPECT_TRUE(sharedLoadingView()->closeButton());
  loop.advance(6);
  loading({{"showOrNot", "0"}, {"type", "game"}});
  loading({{"showOrNot", 2}});
  loading(Json::object());
  loop.advance(3.9);
  EXPECT_TRUE(sharedLoadingView()) << "neither 2 nor nothing hides";
  loop.advance(0.2);
  EXPECT_FALSE(sharedLoadingView()) << "the first show's timer";
  EXPECT_FALSE(VmrLoadingControl::shared()->timer());
  EXPECT_TRUE(page->recorded().empty()) << "loadingControl never answers";
}

TEST_F(PageControlCommandsTest, PictureRequestsOutsideTheLimitsAreRefused) {
  ASSERT_TRUE(page->open());
  countNotifications();
  page->addRecorder("pictureFailed");
  struct Case {
    Json parameters;
    bool accepted;
  } cases[] = {
      {{{"width", "0"}, {"height", "100"}}, false},
      {{{"width", "100"}, {"height", "100"}, {"quality", "101"}}, false},
      {{{"width", "100"}, {"height", "100"}, {"quality", "-1"}}, false},
      {{{"width", "100"}}, false},
      {{{"width", 100}, {"height", 80}, {"quality", 100}}, true},
      {{{"width", "100"}, {"height", "80"}}, true},
  };
  for (const auto& c : cases) {
    page->clearRecorded();
    posted.clear();
    platform::ui::AlertRegistry::shared().reset();
    page->callnative("takeAndCropPicure", Json::array({"pictureDone", "pictureFailed", c.parameters}));
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    EXPECT_EQ(state->takePictureSuccess(), "pictureDone");
    EXPECT_EQ(state->takePictureError(), "pictureFailed");
    if (c.accepted) {
      EXPECT_TRUE(page->recorded().empty()) << c.parameters.dump();
      ASSERT_EQ(posted.size(), 1u);
      ASSERT_TRUE(state->imageCropItem());
      EXPECT_EQ(state->imageCropItem()->width, "100");
      EXPECT_EQ(posted[0].userInfo["imageCropItem"]["height"], "80");
      auto sheet = platform::ui::AlertRegistry::shared().topAlert();
      ASSERT_TRUE(sheet) << "the container offers camera and library";
      EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "从相册选取", "取消"}));
    } else {
      EXPECT_EQ(page->recorded(), Json::array({answerOf("pictureFailed", R"({"error":"Param_illegal"})")}))
          << c.parameters.dump();
      EXPECT_TRUE(posted.empty());
    }
  }
}

TEST_F(PageControlCommandsTest, TheVoicePanelAndTheProtocolPage) {
  ASSERT_TRUE(page->open());
  countNotifications();
  struct Case {
    Json flag;
    bool posts;
  } cases[] = {{" show\n", true}, {"show", true}, {"SHOW", false}, {"", false}, {1, false}};
  for (const auto& c : cases) {
    posted.clear();
    const Json arguments = Json::array({"ok", "fail", {{"showFlag", c.flag}}});
    page->callnative("showKeyAndRecord", arguments);
    ASSERT_EQ(posted.size(), c.posts ? 1u : 0u) << c.flag.dump();
    if (c.posts) {
      EXPECT_EQ(posted[0].userInfo, arguments) << "the whole argument array";
    }
  }
  EXPECT_TRUE(page->recorded().empty()) << "showKeyAndRecord never answers";

  posted.clear();
  page->callnative("openProtocolView", Json::array({"ok", "fail", {{"protocolURL", ""}}}));
  EXPECT_EQ(page->recorded(), Json::array({answerOf("fail", R"({"error":"protocolURL参数不存在"})")}));
  EXPECT_TRUE(posted.empty());

  page->clearRecorded();
  const std::string url = server->url("/protocol.html");
  page->callnative("openProtocolView", Json::array({"ok", "fail", {{"protocolURL", url}}}));
  EXPECT_EQ(page->recorded(), Json::array({answerOf("ok", "success")}));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].userInfo, url);
  EXPECT_TRUE(page->controller()->protocolController()) << "the container opened its protocol page";
}

}  // namespace

#include <memory>
#include <string>
#include <vector>

#include "hybrid-framework/facades/KVInterface_Loading.h"
#include "hybrid-framework/facades/KVInterface_Share.h"
#include "hybrid-framework/facades/KVInterface_Toast.h"
#include "platform/device/ShareKits.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "testing/support/PlatformTest.h"

using namespace platform::kits;
using platform::Json;
using platform::ui::ProgressHUD;
using platform::ui::Toast;

namespace {

struct FakeWX : WXApi {
  bool installed = true;
  bool answer = true;
  std::vector<WXSendMessageRequest> sent;
  bool isWXAppInstalled() override { return installed; }
  bool sendReq(const WXSendMessageRequest& r) override {
    sent.push_back(r);
    return answer;
  }
};
struct FakeQQ : QQApiInterface {
  int code = 0;
  std::vector<std::pair<QQApiObject, bool>> sent;
  bool isQQInstalled() override { return true; }
  int sendReq(const QQApiObject& c) override {
    sent.emplace_back(c, false);
    return code;
  }
  int SendReqToQZone(const QQApiObject& c) override {
    sent.emplace_back(c, true);
    return code;
  }
};
struct FakeWeibo : WeiboSDK {
  std::vector<WBMessageObject> sent;
  bool isWeiboAppInstalled() override { return true; }
  bool sendRequest(const WBMessageObject& m) override {
    sent.push_back(m);
    return true;
  }
};

KVShareModel model(int type, std::string url = "http://agent.example.com/p?id=1") {
  KVShareModel m;
  m.shareTitle = "标题";
  m.shareDescription = "描述";
  m.shareUrl = url;
  m.shareThumbImageUrl = "http://agent.example.com/t.png";
  m.shareThumbImageData = platform::Data{1, 2, 3};
  m.shareMessageType = type;
  return m;
}

class ShareFacadeTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = platform::ui::Window::create();
    window->makeKeyAndVisible();
  }
  std::shared_ptr<platform::ui::Window> window;
};

TEST_F(ShareFacadeTest, WithoutKitsOnlyCopyingIsAvailable) {
  struct Case {
    int target;
    bool available;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}, {7, false}};
  for (const auto& c : cases) EXPECT_EQ(KVInterface_Share::canShare(c.target), c.available) << c.target;
  auto share = KVInterface_Share::initWithShareModel(model(4));
  EXPECT_FALSE(share->sendMsgToWX());
  EXPECT_FALSE(share->sendMsgToQQ());
  EXPECT_FALSE(share->sendMsgToWeibo());
  EXPECT_FALSE(ProgressHUD::isVisible());
}

TEST_F(ShareFacadeTest, ChatAppRequestsByMessageType) {
  auto wx = std::make_shared<FakeWX>();
  registerWXKit(wx);
  EXPECT_TRUE(KVInterface_Share::canShare(0));
  wx->installed = false;
  EXPECT_FALSE(KVInterface_Share::canShare(1));

  EXPECT_TRUE(KVInterface_Share::initWithShareModel(model(1))->sendMsgToWX());
  EXPECT_TRUE(KVInterface_Share::initWithShareModel(model(3))->sendMsgToWXTimeLine());
  EXPECT_TRUE(KVInterface_Share::initWithShareModel(model(4))->sendMsgToWX());
  wx->answer = false;
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(model(9))->sendMsgToWX());
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(std::nullopt)->sendMsgToWX());
  ASSERT_EQ(wx->sent.size(), 4u);

  EXPECT_TRUE(wx->sent[0].bText);
  EXPECT_EQ(wx->sent[0].text, "描述");
  EXPECT_EQ(wx->sent[1].scene, 1);
  ASSERT_TRUE(wx->sent[1].message);
  EXPECT_EQ(wx->sent[1].message->mediaObject.kind, WXMediaObject::Kind::Image);
  EXPECT_EQ(wx->sent[1].message->mediaObject.imageData, (platform::Data{1, 2, 3}));
  ASSERT_TRUE(wx->sent[2].message);
  EXPECT_EQ(wx->sent[2].message->title, "标题");
  EXPECT_EQ(wx->sent[2].message->mediaObject.webpageUrl, "http://agent.example.com/p?id=1");
  EXPECT_FALSE(wx->sent[3].bText);  // another type sends an empty request
  EXPECT_FALSE(wx->sent[3].message);

  // A kit missing one of its classes sends nothing.
  platform::ClassRegistry::reset();
  registerWXKit(wx, {"WXWebpageObject"});
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(model(4))->sendMsgToWX());
  EXPECT_EQ(wx->sent.size(), 4u);
}

TEST_F(ShareFacadeTest, QQResultCodesShowTheirMessages) {
  auto qq = std::make_shared<FakeQQ>();
  registerQQKit(qq);
  struct Case {
    int code;
    bool result;
    const char* message;  // null: nothing shown
  } cases[] = {{0, true, nullptr},       {1, false, "未安装手机QQ"}, {-1, false, "发送失败"},
               {2, false, "API接口不支持"}, {4, false, "发送参数错误"}, {6, false, "App未注册"},
               {7, false, nullptr}};
  for (const auto& c : cases) {
    ProgressHUD::dismiss();
    platform::RunLoop::main().advance(1);
    qq->code = c.code;
    EXPECT_EQ(KVInterface_Share::initWithShareModel(model(3))->sendMsgToQQ(), c.result) << c.code;
    if (c.message) {
      EXPECT_TRUE(ProgressHUD::isVisible()) << c.code;
      EXPECT_EQ(ProgressHUD::shared()->text(), c.message);
    } else {
      EXPECT_FALSE(ProgressHUD::isVisible()) << c.code;
    }
  }
  auto image = qq->sent.front();
  EXPECT_EQ(image.first.kind, QQApiObject::Kind::Image);
  EXPECT_FALSE(image.second);

  qq->code = 0;
  EXPECT_TRUE(KVInterface_Share::initWithShareModel(model(2))->sendMsgToQZone());
  EXPECT_EQ(qq->sent.back().first.kind, QQApiObject::Kind::News);
  EXPECT_EQ(qq->sent.back().first.cflag, 1u);
  EXPECT_TRUE(qq->sent.back().second);
  size_t before = qq->sent.size();
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(model(4, ""))->sendMsgToQZone());
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(model(4, ""))->sendMsgToQQ());
  EXPECT_FALSE(KVInterface_Share::initWithShareModel(model(8))->sendMsgToQQ());
  EXPECT_EQ(qq->sent.size(), before);
}

TEST_F(ShareFacadeTest, WeiboMessages) {
  auto weibo = std::make_shared<FakeWeibo>();
  registerWeiboKit(weibo);
  auto noTitle = model(4);
  noTitle.shareTitle = "";
  auto page = KVInterface_Share::initWithShareModel(noTitle)->messageToShare();
  ASSERT_TRUE(page && page->mediaObject);
  EXPECT_EQ(page->mediaObject->objectID, "identify+");
  auto both = KVInterface_Share::initWithShareModel(model(3))->messageToShare();
  ASSERT_TRUE(both);
  EXPECT_EQ(both->text, "描述");
  ASSERT_TRUE(both->imageObject);
  EXPECT_TRUE(KVInterface_Share::initWithShareModel(model(1))->sendMsgToWeibo());
  EXPECT_EQ(weibo->sent.back().text, "描述");
  EXPECT_FALSE(weibo->sent.back().imageObject);
}

TEST_F(ShareFacadeTest, CopyingTheLink) {
  auto& pasteboard = platform::ui::Pasteboard::generalPasteboard();
  KVInterface_Share::initWithShareModel(model(4, ""))->copyToPasteboard();
  ASSERT_TRUE(Toast::current());
  EXPECT_EQ(Toast::current()->message(), "无链接");
  EXPECT_FALSE(pasteboard.string().has_value());
  KVInterface_Share::initWithShareModel(model(4))->copyToPasteboard();
  EXPECT_EQ(Toast::current()->message(), "复制成功");
  EXPECT_DOUBLE_EQ(Toast::current()->duration(), 0.5);
  EXPECT_EQ(pasteboard.string(), "http://agent.example.com/p?id=1");
}

TEST_F(ShareFacadeTest, ToastAndLoadingFacades) {
  KVInterface_Toast::showToast(Json::array({"保存成功", 2, ""}), nullptr);
  ASSERT_TRUE(Toast::current());
  EXPECT_EQ(Toast::current()->message(), "保存成功");
  EXPECT_EQ(Toast::current()->title(), "");
  platform::RunLoop::main().advance(2.1);
  EXPECT_FALSE(Toast::current() && Toast::current()->isShowing());

  struct Case {
    Json arguments;
    ProgressHUD::Kind kind;
  } cases[] = {{Json::array({7, "加载中", 0}), ProgressHUD::Kind::Busy},
               {Json::array({3, "下载", 0.4}), ProgressHUD::Kind::Progress},
               {Json::array({1, "完成", 0}), ProgressHUD::Kind::Success}};
  for (const auto& c : cases) {
    int status = -1;
    KVInterface_Loading::showLoading(c.arguments, [&](const std::optional<std::string>& r, int s) {
      EXPECT_FALSE(r.has_value());
      status = s;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::shared()->kind(), c.kind) << c.arguments.dump();
    EXPECT_EQ(ProgressHUD::shared()->text(), c.arguments[1].get<std::string>());
  }
  int hidden = -1;
  KVInterface_Loading::hideLoading(nullptr, [&](const std::optional<std::string>&, int s) { hidden = s; });
  platform::RunLoop::main().advance(1);
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(ProgressHUD::isVisible());
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/ImageCodec.h"
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"
#include "plugin-sdk/core/images/VmrNamedOperation.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/tiles/TileImageServer.h"
#include "testing/support/PlatformTest.h"

namespace {

using standin::TileImageServer;

class VmrImageLoaderTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server = standin::LocalServer::start();
    ASSERT_TRUE(server);
    tiles = std::make_unique<TileImageServer>(*server);
    bundleFolder = vmr::testing::installMainBundle();
    token = platform::NotificationCenter::defaultCenter().addObserverForName("", nullptr,
                                                                             [this](const platform::Notification& n) {
                                                                               if (n.name.rfind("tile.", 0) == 0)
                                                                                 posted.push_back(n.name);
                                                                             });
  }
  void TearDown() override {
    token.reset();
    server->openGate("hold");
    waitForQueue();
    server->stop();
    PlatformTest::TearDown();
  }

  static auto loader() { return VmrRemoteImageLoader::sharedVmrRemoteImageLoader(); }
  static bool wait(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
  static bool waitForQueue() {
    return wait([] { return loader()->operations().empty(); });
  }
  // The downloaded file of a URL as the loaders name it.
  static std::string fileOf(const std::string& url, const std::string& type) {
    return VmrTools::imagePathAtDocumentWithUrl(url, type).value_or("");
  }
  static bool exists(const std::string& path) { return platform::FileManager::fileExistsAtPath(path); }

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<TileImageServer> tiles;
  std::string bundleFolder;
  std::shared_ptr<platform::NotificationCenter::Token> token;
  std::vector<std::string> posted;
};

TEST_F(VmrImageLoaderTest, QueuesOneDownloadPerPictureAndNoneOnceStored) {
  tiles->setGate("hold");
  const std::string a = tiles->tileUrl("a", "png"), b = tiles->tileUrl("b", "png");
  loader()->loadRemoteImageWithURL(a, 0, 0, "png", "tile.a");
  ASSERT_TRUE(wait([&] { return server->waitingAt("hold") == 1; }));
  // The running download and a waiting one each count once.
  loader()->loadRemoteImageWithURL(a, 0, 0, "png", "tile.a");
  loader()->loadRemoteImageWithURL(b, 0, 0, "png", "tile.b");
  loader()->loadRemoteImageWithURL(b, 0, 0, "PNG", "tile.b");
  const auto queued = loader()->operations();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0]->identityId(), KVInterface_Crypt::Encode_md5(a).value_or(""));

  server->openGate("hold");
  ASSERT_TRUE(waitForQueue());
  ASSERT_TRUE(wait([&] { return posted.size() == 2; }));
  EXPECT_EQ(posted, (std::vector<std::string>{"tile.a", "tile.b"}));
  EXPECT_EQ(tiles->requestsFor("a", "png"), 1u);
  EXPECT_EQ(tiles->requestsFor("b", "png"), 1u);
  EXPECT_TRUE(loader()->isImageDownloaded(a, "png"));

  loader()->loadRemoteImageWithURL(a, 0, 0, "png", "tile.a");
  EXPECT_TRUE(loader()->operations().empty());
}

TEST_F(VmrImageLoaderTest, WritesEachTypeItsWayAndAnnouncesEveryDecodedPicture) {
  struct Case {
    std::string type;
    bool written;
    platform::ui::ImageFormat format;
  } cases[] = {
      {"png", true, platform::ui::ImageFormat::Png},       {"jpg", true, platform::ui::ImageFormat::Jpeg},
      {"JPEG", true, platform::ui::ImageFormat::Jpeg},     {"gif", true, platform::ui::ImageFormat::Gif},
      {"webp", false, platform::ui::ImageFormat::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    posted.clear();
    const std::string url = tiles->tileUrl("typed", c.type == "JPEG" ? "jpeg" : c.type);
    loader()->loadRemoteImageWithURL(url, 0, 0, c.type, "tile." + c.type);
    ASSERT_TRUE(waitForQueue());
    ASSERT_TRUE(wait([&] { return posted.size() == 1; }));
    const std::string path = fileOf(url, c.type);
    ASSERT_EQ(exists(path), c.written);
    if (!c.written) continue;
    const auto bytes = platform::FileManager::contentsAtPath(path).value_or(platform::Data{});
    EXPECT_EQ(platform::ui::ImageCodec::sniff(bytes), c.format);
    if (c.type == "gif") {
      const std::string served = TileImageServer::tileBytes("typed", "gif", 160, 160);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), served);
    }
  }
}

TEST_F(VmrImageLoaderTest, SizedPicturesUseTheSizedAddressForDownloadAndFile) {
  const std::string url = tiles->tileUrl("sized", "png");
  const std::string sized = VmrTools::getQiniuImageUrl(url, 80, 40);
  loader()->loadRemoteImageWithURL(url, 80, 40, "png", "tile.sized");
  ASSERT_TRUE(waitForQueue());
  ASSERT_TRUE(wait([&] { return posted.size() == 1; }));
  ASSERT_EQ(server->requestsTo("/tiles/sized.png").size(), 1u);
  EXPECT_EQ(server->requestsTo("/tiles/sized.png")[0].query, "imageView2/2/w/160/h/80");
  EXPECT_TRUE(exists(fileOf(sized, "png")));
  EXPECT_FALSE(exists(fileOf(url, "png")));
  auto decoded = platform::ui::ImageCodec::decode(platform::FileManager::contentsAtPath(fileOf(sized, "png")).value());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->data->width(), 160);
  EXPECT_EQ(decoded->data->height(), 80);
}

TEST_F(VmrImageLoaderTest, RefusedRequestsAndFailedDownloadsStoreAndAnnounceNothing) {
  const std::string url = tiles->tileUrl("refused", "png");
  loader()->loadRemoteImageWithURL("ftp://127.0.0.1/tiles/refused.png", 0, 0, "png", "tile.r");
  loader()->loadRemoteImageWithURL("", 0, 0, "png", "tile.r");
  loader()->loadRemoteImageWithURL(url, 0, 0, "", "tile.r");
  loader()->loadRemoteImageWithURL(url, 0, 0, "png", "");
  EXPECT_TRUE(loader()->operations().empty());

  const std::string broken = tiles->tileUrl("broken", "png");
  loader()->loadRemoteImageWithURL(broken, 0, 0, "png", "tile.broken");
  loader()->loadRemoteImageWithURL(server->url("/missing.png"), 0, 0, "png", "tile.missing");
  ASSERT_TRUE(waitForQueue());
  platform::net::Reachability::setStatus(platform::net::NetworkStatus::NotReachable);
  loader()->loadRemoteImageWithURL(url, 0, 0, "png", "tile.offline");
  ASSERT_TRUE(waitForQueue());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(posted.empty());
  EXPECT_FALSE(exists(fileOf(broken, "png")));
  EXPECT_EQ(tiles->requestsFor("refused", "png"), 0u);
}

// ---- local loads

struct LocalLoad {
  std::shared_ptr<platform::ui::Image> image;
  VmrImageSourceType source = VmrImageSourceType::NotFound;
  bool answered = false;
};

TEST_F(VmrImageLoaderTest, LocalLoadsReportWhereThePictureCameFrom) {
  const std::string url = tiles->tileUrl("local", "png");
  const auto png = TileImageServer::tileBytes("local", "png", 160, 160);
  const auto gif = TileImageServer::tileBytes("local", "gif", 160, 160);
  platform::FileManager::createDirectoryAtPath(VmrTools::baseFolderPath() + "/imageResource");
  platform::FileManager::writeAtomically(fileOf(url, "png"), png);
  platform::FileManager::writeAtomically(fileOf(url, "JPG"), TileImageServer::tileBytes("local", "jpg", 160, 160));
  platform::FileManager::writeAtomically(fileOf(url, "gif"), gif);
  platform::FileManager::writeAtomically(bundleFolder + "/dimension_picsrc_7.png", png);
  const std::string other = tiles->tileUrl("elsewhere", "png");

  struct Case {
    const char* name;
    std::string sequenceId, url, type;
    VmrImageSourceType source;
    bool image;
  } cases[] = {
      {"no url", "7", "", "png", VmrImageSourceType::NoUrl, false},
      {"downloaded", "7", url, "png", VmrImageSourceType::Downloaded, true},
      {"gif", "", url, "gif", VmrImageSourceType::Downloaded, true},
      {"capital type", "", url, "JPG", VmrImageSourceType::Downloaded, false},
      {"bundle default", "7", other, "png", VmrImageSourceType::Bundle, true},
      {"no default", "8", other, "png", VmrImageSourceType::NotFound, false},
      {"no sequence id", "", other, "png", VmrImageSourceType::NotFound, false},
      {"climbing id", "../../AgentApp", other, "png", VmrImageSourceType::NotFound, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto load = std::make_shared<LocalLoad>();
    VmrLocalImageLoader::loadLocalImageWithsequenceId(
        c.sequenceId, c.url, 0, 0, c.type,
        [load](std::shared_ptr<platform::ui::Image> image, VmrImageSourceType source) {
          EXPECT_TRUE(platform::RunLoop::isMainThread());
          load->image = std::move(image);
          load->source = source;
          load->answered = true;
        });
    ASSERT_TRUE(wait([&] { return load->answered; }));
    EXPECT_EQ(load->source, c.source);
    EXPECT_EQ(load->image != nullptr, c.image);
    if (load->image) {
      EXPECT_EQ(load->image->size().width, 160);
    }
  }
}

}  // namespace

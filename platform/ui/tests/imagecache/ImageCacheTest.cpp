/*
 * Runs the shared ImageCache against a local server whose routes SetUp fills with pictures of 10,
 * 20 and 30 points, one of them delayed, and one body that is no picture. The sizes differ from
 * each other and from the 5 point placeholder, so a view's width tells which picture it shows.
 * Answers arrive through the main run loop, so the tests start their loads, turn the loop until a
 * condition holds and then compare views, request counts and log lines.
 */
#include "platform/ui/ImageCache.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

using standin::Reply;

std::string pngOfSize(int side) {
  // Scale 1 keeps points and pixels equal, so pngOfSize(10) comes back from the cache as an image
  // 10 wide, which the width checks rely on.
  auto context = GraphicsContext::createBitmap({static_cast<double>(side), static_cast<double>(side)}, 1);
  context->setFillColor({0.2, 0.5, 0.9, 1});
  context->fillRect({{0, 0}, {static_cast<double>(side), static_cast<double>(side)}});
  return stringFromData(context->makeImage()->pngRepresentation());
}

class ImageCacheTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    render::installGraphics();
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    server_->route("/a.png", Reply::bytes(pngOfSize(10), "image/png"));
    server_->route("/b.png", Reply::bytes(pngOfSize(20), "image/png"));
    server_->route("/slow.png", Reply::bytes(pngOfSize(30), "image/png").withDelay(0.4));
    server_->route("/junk.png", Reply::bytes("not a picture", "image/png"));
    placeholder_ = Image::create({5, 5});
  }
  void TearDown() override {
    server_->stop();
    PlatformTest::TearDown();
  }
  static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
  // A view without an image counts as 0 wide, so a condition can poll it at any moment without
  // dereferencing null.
  static double width(const std::shared_ptr<ImageView>& view) { return view->image() ? view->image()->size().width : 0; }

  std::unique_ptr<standin::LocalServer> server_;
  std::shared_ptr<Image> placeholder_;
};

TEST_F(ImageCacheTest, ThePlaceholderShowsUntilThePictureArrivesAndOneDownloadServesEveryView) {
  auto cache = ImageCache::shared();
  auto first = ImageView::initWithFrame({});
  auto second = ImageView::initWithFrame({});
  cache->setImage(first, server_->url("/a.png"), placeholder_);
  cache->setImage(second, server_->url("/a.png"), placeholder_);
  // Checked before the run loop is turned, while the answer is still outstanding.
  EXPECT_EQ(first->image(), placeholder_);
  ASSERT_TRUE(waitFor([&] { return width(first) == 10 && width(second) == 10; }));
  EXPECT_EQ(server_->requestsTo("/a.png").size(), 1u);
  EXPECT_EQ(cache->downloadsStarted(), 1);

  // Later askers are answered from memory, then from the disk.
  auto third = Button::buttonWithType(ButtonType::Custom);
  cache->setImage(third, server_->url("/a.png"), control_state::kNormal, placeholder_);
  ASSERT_TRUE(waitFor([&] { return third->imageForState(control_state::kNormal) != placeholder_; }));
  cache->clearMemory();
  // With memory just cleared and the request count below still 1, this picture can only have come
  // from the disk.
  EXPECT_TRUE(cache->cachedImage(server_->url("/a.png")));
  EXPECT_EQ(server_->requestsTo("/a.png").size(), 1u);
  std::string path = cache->diskPathFor(server_->url("/a.png"));
  EXPECT_TRUE(FileManager::fileExistsAtPath(path));
  // The path on disk must give away neither the picture's name nor the host it came from.
  EXPECT_EQ(path.find("a.png"), std::string::npos);
  EXPECT_EQ(path.find("127.0.0.1"), std::string::npos);
}

TEST_F(ImageCacheTest, AViewGivenANewAddressKeepsTheNewPicture) {
  auto cache = ImageCache::shared();
  auto view = ImageView::initWithFrame({});
  // The delayed picture is asked for first, so its answer comes after the view has moved on to
  // /b.png.
  cache->setImage(view, server_->url("/slow.png"), placeholder_);
  cache->setImage(view, server_->url("/b.png"), placeholder_);
  ASSERT_TRUE(waitFor([&] { return width(view) == 20; }));
  // Once the slow picture is in the cache its download is over; the idle run then lets any late
  // delivery to the view happen. A stale answer would make the width 30 instead of 20.
  ASSERT_TRUE(waitFor([&] { return cache->cachedImage(server_->url("/slow.png")) != nullptr; }));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(width(view), 20);
}

TEST_F(ImageCacheTest, WhatCannotBeHadLeavesThePlaceholderAndALogLine) {
  auto cache = ImageCache::shared();
  // One address has no route on the server; the other answers with bytes that do not decode as a
  // picture.
  const char* cases[] = {"/missing.png", "/junk.png"};
  for (const char* path : cases) {
    auto view = ImageView::initWithFrame({});
    // A fresh capture for each address, so a line logged for one cannot satisfy the check of the
    // next.
    log::Capture log;
    bool answered = false;
    cache->loadImage(server_->url(path), [&](std::shared_ptr<Image> image) {
      answered = true;
      EXPECT_FALSE(image) << path;
    });
    cache->setImage(view, server_->url(path), placeholder_);
    ASSERT_TRUE(waitFor([&] { return answered; })) << path;
    // The wait above ends with loadImage's answer; the view's own request was made second and gets
    // its turn here.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->image(), placeholder_) << path;
    EXPECT_TRUE(log.contains("a picture could not be had")) << path;
  }
  for (const std::string url : {"file:///etc/hosts", "ftp://127.0.0.1/a.png", "app1_logo"}) {
    auto view = ImageView::initWithFrame({});
    log::Capture log;
    cache->setImage(view, url, placeholder_);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->image(), placeholder_) << url;
    EXPECT_TRUE(log.contains("not http or https")) << url;
  }
  // One download for each failing picture (its two askers share it), none for the other schemes.
  EXPECT_EQ(server_->requestCount(), 2u);
}

}  // namespace
}  // namespace platform::ui

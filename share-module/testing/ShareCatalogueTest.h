#pragma once
// The module's fixture with the catalogue stand-in running on a local server
// (its catalogue route and its pictures).
#include <memory>

#include "share-module/testing/ShareModuleTest.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/ShareCatalogueServer.h"

namespace sharetest {

class ShareCatalogueTest : public ShareModuleTest {
 protected:
  void SetUp() override {
    ShareModuleTest::SetUp();
    server_ = standin::LocalServer::start();
    ASSERT_TRUE(server_);
    catalogue_ = std::make_unique<standin::ShareCatalogueServer>(*server_);
  }
  void TearDown() override {
    if (server_) server_->stop();
    ShareModuleTest::TearDown();
  }

  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<standin::ShareCatalogueServer> catalogue_;
};

}  // namespace sharetest

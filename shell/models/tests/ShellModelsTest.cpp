/*
 * Checks the model types' starting values and the position of NearByClientInfo, first on one
 * thread and then with a reader racing the writer.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "shell/models/ClientDetailMapView.h"
#include "shell/models/NearByClientInfo.h"
#include "shell/models/SignPersonModel.h"
#include "testing/support/PlatformTest.h"

namespace {

class ShellModelsTest : public platform::testing::PlatformTest {};

TEST_F(ShellModelsTest, SetCoordinateStoresTheMapPosition) {
  auto client = NearByClientInfo::create();
  EXPECT_EQ(client->localPt().latitude, 0);
  client->setCoordinate({31.2, 121.5});
  EXPECT_DOUBLE_EQ(client->localPt().latitude, 31.2);
  EXPECT_DOUBLE_EQ(client->localPt().longitude, 121.5);
  EXPECT_FALSE(client->useSearch);
  EXPECT_TRUE(client->labelList.is_null());
}

// A reader on another thread sees each position whole: every write keeps
// latitude equal to longitude, so a torn read would show them apart.
TEST_F(ShellModelsTest, PositionIsReadAndWrittenAsAWhole) {
  auto client = NearByClientInfo::create();
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    // The reader only counts mismatches, and the assertion waits until it has been joined.
    while (!done.load()) {
      auto p = client->localPt();
      if (p.latitude != p.longitude) ++torn;
    }
  });
  for (int i = 0; i < 200000; ++i) {
    // The two values differ widely, so a mix of them would be noticed. Value alternates by 2 and
    // setter by 3, so within six rounds both setters write both values.
    const double v = i % 2 ? 1e300 : -1.5;
    if (i % 3) client->setCoordinate({v, v});
    else client->setLocalPt({v, v});
  }
  // Must come before join, or the reader would loop forever.
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

// Guards the defaults: a role of 0, null signature data and an empty address.
TEST_F(ShellModelsTest, NewRecordsAreEmpty) {
  SignPersonModel signer;
  EXPECT_EQ(signer.signPerType, 0);
  EXPECT_TRUE(signer.signDataArr.is_null());
  auto map = ClientDetailMapView::initWithFrame({0, 0, 320, 200});
  EXPECT_EQ(map->frame().size.width, 320);
  EXPECT_TRUE(map->clientAddress().empty());
}

}  // namespace

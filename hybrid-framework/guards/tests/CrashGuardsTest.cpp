#include <stdexcept>

#include "hybrid-framework/guards/KVFoundationSecurity.h"
#include "hybrid-framework/guards/KVInterface_MethodSwap.h"
#include "testing/support/PlatformTest.h"

using platform::Json;
using S = KVFoundationSecurity;

namespace {

class CrashGuardsTest : public platform::testing::PlatformTest {};

TEST_F(CrashGuardsTest, WithoutTheGuardsBadAccessRaisesAsThePlatformDoes) {
  Json array = {1, 2, 3};
  Json dictionary = Json::object();
  EXPECT_THROW(S::objectAtIndex(array, 5), std::out_of_range);
  EXPECT_THROW(S::exchangeObjectAtIndex(array, 0, 9), std::out_of_range);
  EXPECT_THROW(S::addObject(array, std::nullopt), std::invalid_argument);
  EXPECT_THROW(S::setObject(dictionary, std::nullopt, "k"), std::invalid_argument);
  EXPECT_THROW(S::setObject(dictionary, Json(1), std::nullopt), std::invalid_argument);
  EXPECT_EQ(*S::objectAtIndex(array, 2), 3);
}

TEST_F(CrashGuardsTest, GuardedAccessIsTotal) {
  KVInterface_MethodSwap::swapMethod();
  KVInterface_MethodSwap::swapMethod();  // installing again keeps them installed
  ASSERT_TRUE(S::isSwapped());

  Json array = {1, 2, 3};
  EXPECT_EQ(S::objectAtIndex(array, 5), std::nullopt);
  EXPECT_EQ(S::objectAtIndex(array, 3), std::nullopt);
  EXPECT_EQ(S::objectAtIndex(Json::object(), 0), std::nullopt);
  EXPECT_EQ(*S::objectAtIndex(array, 0), 1);

  S::exchangeObjectAtIndex(array, 0, 9);
  EXPECT_EQ(array, (Json{1, 2, 3}));
  S::exchangeObjectAtIndex(array, 0, 2);
  EXPECT_EQ(array, (Json{3, 2, 1}));

  S::addObject(array, std::nullopt);
  S::addObject(array, Json(nullptr));  // a null value is an element, not a missing one
  EXPECT_EQ(array, (Json{3, 2, 1, nullptr}));

  Json dictionary = Json::object();
  S::setObject(dictionary, std::nullopt, "k");
  S::setObject(dictionary, Json("v"), std::nullopt);
  S::setObject(dictionary, Json("v"), "k");
  EXPECT_EQ(dictionary, (Json{{"k", "v"}}));
}

TEST_F(CrashGuardsTest, EachTestStartsWithoutTheGuards) { EXPECT_FALSE(S::isSwapped()); }

}  // namespace

#include <gtest/gtest.h>

#include <array>

#include "platform/foundation/SecureRandom.h"
#include "platform/foundation/ProcessServices.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class SecureRandomTest : public testing::PlatformTest {};

TEST_F(SecureRandomTest, UniformDrawsStayBelowTheBoundAndReachEveryValue) {
  std::array<int, 4> seen{};
  for (int i = 0; i < 4000; ++i) {
    const auto v = SecureRandom::uniform(4);
    ASSERT_LT(v, 4u);
    ++seen[v];
  }
  // Each value has probability 1/4: 1000 expected, and a fair source stays far inside these bounds.
  for (int count : seen) {
    EXPECT_GT(count, 800);
    EXPECT_LT(count, 1200);
  }
  EXPECT_EQ(SecureRandom::uniform(0), 0u);
  EXPECT_EQ(SecureRandom::uniform(1), 0u);
}

TEST_F(SecureRandomTest, AnInjectedSourceAnswersUntilTheReset) {
  std::vector<std::uint32_t> bounds;
  SecureRandom::setSource([&](std::uint32_t bound) {
    bounds.push_back(bound);
    return 7u;
  });
  EXPECT_EQ(SecureRandom::uniform(3), 1u);  // 7 taken modulo the bound
  EXPECT_EQ(SecureRandom::random(), 7u);
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{3, 0}));
  ProcessServices::startOver();
  bounds.clear();
  SecureRandom::uniform(3);
  EXPECT_TRUE(bounds.empty());
}

}  // namespace
}  // namespace platform

/*
 * Checks the pull time table through the core alone, with no server involved. Times are written
 * for an account and a kind and read back either by exact kind or as the single private time. The
 * helpers turn each answer into text, so that a missing row, an empty time and a refused query can
 * be told apart in one comparison.
 */
#include <string>

#include <gtest/gtest.h>

#include "plugin-sdk/message-center/core/tests/MsgcenterTestSupport.h"

namespace vmmsg_testing {
namespace {

class PullTimeTableTest : public MsgcenterTest {
 protected:
  void SetUp() override {
    MsgcenterTest::SetUp();
    ASSERT_TRUE(open());
  }
  // Only an answer of 1 counts as written; an empty time, for one, gives false.
  bool add(const std::string& vorbId, const std::string& time, const std::string& kind) {
    return center->AddMsgPullTimeData({u(vorbId), u(time), u(kind)}) == 1;
  }
  // The stored time, "none" when the query answers 0.
  std::string kind(const std::string& vorbId, const std::string& type) {
    tagVMMsgDBOperationParams p;
    p.vorbId = u(vorbId);
    p.pullMsgType = u(type);
    // Preset so that a look-up which finds nothing, and leaves the value alone, shows up as
    // "none".
    KVString out = u("none");
    center->GetMsgPullTimeDataByVorbIdAndMsgType(p, out);
    return utf8(out);
  }
  std::string privateTime(const std::string& vorbId) {
    tagVMMsgDBOperationParams p;
    p.vorbId = u(vorbId);
    KVString out = u("none");
    // "refused" means the query answered 0. An empty result means that it found the account but no
    // time of a private kind.
    if (!center->GetPrivateMsgPullTimeData(p, out)) return "refused";
    return utf8(out);
  }
};

// The second write for v1 and kind "2" replaces 1 January by 2 January, while kind "3" and account
// v2 keep rows of their own.
TEST_F(PullTimeTableTest, UpsertKeepsOneRowPerAccountAndKind) {
  ASSERT_TRUE(add("v1", "20260101000000", "2"));
  ASSERT_TRUE(add("v1", "20260102000000", "2"));
  ASSERT_TRUE(add("v1", "20260103000000", "3"));
  ASSERT_TRUE(add("v2", "20260104000000", "2"));
  EXPECT_EQ(kind("v1", "2"), "20260102000000");
  EXPECT_EQ(kind("v1", "3"), "20260103000000");
  EXPECT_EQ(kind("v2", "2"), "20260104000000");
  EXPECT_EQ(kind("v1", "0"), "none");
  EXPECT_FALSE(add("v1", "", "2"));  // an empty time writes nothing
  EXPECT_EQ(kind("v1", "2"), "20260102000000");

  // A pull without an account keeps one row per kind as well.
  ASSERT_TRUE(add("", "20260101000000", "0"));
  ASSERT_TRUE(add("", "20260105000000", "0"));
  tagVMMsgDBOperationParams p;
  KVString out;
  EXPECT_EQ(center->GetMsgPullTimeDataByVorbId(p, out), 0);  // never read back for no account
  // Deleting without an account is turned down too, so an empty account can't clear rows by
  // accident.
  EXPECT_EQ(center->DeleteMsgPullTimeData(p), 0);
}

TEST_F(PullTimeTableTest, PrivateTimeIsTheEarlierOfKindsOneAndTwo) {
  EXPECT_EQ(privateTime(""), "refused");
  ASSERT_TRUE(add("v1", "20260101000000", "0"));
  EXPECT_EQ(privateTime("v1"), "");  // only a public row: found, and empty
  ASSERT_TRUE(add("v1", "20251201000000", "3"));
  EXPECT_EQ(privateTime("v1"), "");  // kind "3" is never read here
  ASSERT_TRUE(add("v1", "20260110000000", "1"));
  ASSERT_TRUE(add("v1", "20260105000000", "2"));
  // Of 10 January for kind "1" and 5 January for kind "2", the earlier wins; the older times under
  // "0" and "3" play no part.
  EXPECT_EQ(privateTime("v1"), "20260105000000");
}

// The first delete must leave v2's row alone; only the second, which takes no account, clears it.
TEST_F(PullTimeTableTest, DeletesByAccountAndAll) {
  ASSERT_TRUE(add("v1", "20260101000000", "0"));
  ASSERT_TRUE(add("v2", "20260101000000", "0"));
  tagVMMsgDBOperationParams p;
  p.vorbId = u("v1");
  ASSERT_EQ(center->DeleteMsgPullTimeData(p), 1);
  EXPECT_EQ(kind("v1", "0"), "none");
  EXPECT_EQ(kind("v2", "0"), "20260101000000");
  ASSERT_EQ(center->DeleteAllMsgPullTimeData(), 1);
  EXPECT_EQ(kind("v2", "0"), "none");
}

}  // namespace
}  // namespace vmmsg_testing

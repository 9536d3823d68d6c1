/*
 * Checks LoginReply::read with literal reply texts and no server. The table covers whether a reply
 * is accepted and which message it leaves, always for agent A1001; the separate test at the end
 * covers the values copied out of an accepted reply.
 */
#include "shell/login/LoginReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One reply and its verdict; message is the exact text expected after the read, also for accepted
// replies.
struct Case {
  const char* name;
  std::string text;
  bool accepted;
  const char* message;
};

class LoginReplyTest : public ::testing::TestWithParam<Case> {};

TEST_P(LoginReplyTest, JudgesTheReplyForTheAgentThatSignedIn) {
  const Case& c = GetParam();
  // Starts non-empty so that a read which forgot to clear the message would fail even the accepted
  // case.
  std::string message = "left over";
  auto reply = LoginReply::read(c.text, "A1001", message);
  EXPECT_EQ(reply.has_value(), c.accepted);
  EXPECT_EQ(message, c.message);
}

// The brackets are balanced, 100,000 each way, so it is the depth and not broken syntax that has
// to be refused.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

// The case names become part of the test names, so they must be unique and hold only letters and
// digits. Several cases differ from the accepted one in a single point, such as a numeric code or
// another userId, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(
    Replies, LoginReplyTest,
    ::testing::Values(
        Case{"Accepted", R"({"code":"0","body":{"ssoTicket":"T","vorbId":"M","userId":"A1001"}})", true, ""},
        Case{"RefusedWithItsMessage", R"({"code":"E1","message":"密码错误"})", false, "密码错误"},
        Case{"RefusedWithoutMessage", R"({"code":"E1","message":7})", false, ""},
        Case{"NumericCodeIsNoSuccess", R"({"code":0,"body":{"ssoTicket":"T","vorbId":"M","userId":"A1001"}})", false, ""},
        Case{"AnotherAgent", R"({"code":"0","body":{"ssoTicket":"T","vorbId":"M","userId":"B2"}})", false, ""},
        Case{"NoTicket", R"({"code":"0","body":{"vorbId":"M","userId":"A1001"}})", false, ""},
        Case{"BodyNotAnObject", R"({"code":"0","body":"ssoTicket"})", false, ""},
        Case{"NotAnObject", R"(["code","0"])", false, ""},
        Case{"NotJson", "<html>", false, ""},
        Case{"NestedBeyondTheLimit", kDeep, false, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LoginReply, KeepsTheAgentsValuesAndOnlyAnObjectOfPrivileges) {
  std::string message;
  auto reply = LoginReply::read(
      R"({"code":"0","body":{"ssoTicket":"T","vorbId":"M","userId":"A1001","sessionSecret":"S","userName":"张三","privileges":{"M01":"1"}}})",
      "A1001", message);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->ssoTicket, "T");
  EXPECT_EQ(reply->vorbId, "M");
  EXPECT_EQ(reply->sessionSecret, "S");
  EXPECT_EQ(reply->userName, "张三");
  EXPECT_EQ(reply->privileges, platform::Json({{"M01", "1"}}));
  // Privileges of the wrong type do not refuse the login: the array [1] is dropped and the default
  // empty object stays.
  reply = LoginReply::read(R"({"code":"0","body":{"ssoTicket":"T","vorbId":"M","userId":"A1001","privileges":[1]}})",
                           "A1001", message);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->privileges, platform::Json::object());
}

}  // namespace

// JSON nested to exhaust the stack wherever a value is copied or written.
#include <string>

#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

// The "hybrid" log is switched on because the tests check refusals by their log lines as well as
// by the returned values.
class HostileJsonTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::log::setEnabled("hybrid", true);
  }
};

// The innermost 1 adds no level, so depth equals the number of opening brackets: nested(2) gives
// [[1]].
std::string nested(int depth, const char* open = "[", const char* close = "]") {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += "1";
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

std::string nestedObjects(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += "{\"k\":";
  out += "1";
  out += std::string(static_cast<size_t>(depth), '}');
  return out;
}

TEST_F(HostileJsonTest, TextsNestedPastTheLimitAreRefused) {
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {nested(512), true},
      {nested(513), false},
      {nested(100000), false},
      {nestedObjects(512), true},
      {nestedObjects(513), false},
      {"{\"a\":" + nested(600) + "}", false},
      // Brackets inside texts do not count.
      {"[\"" + std::string(2000, '[') + "\"]", true},
      {"[\"\\\"" + std::string(2000, '{') + "\"]", true},
      // Unclosed nesting is refused either way.
      {std::string(100000, '['), false},
  };
  // A new Capture for each case keeps an earlier refusal's line from satisfying a later check.
  // Expecting the line exactly when a text is refused ties the refusal to the depth check, not to
  // a failed parse, which logs nothing.
  for (const auto& c : cases) {
    platform::log::Capture log;
    auto got = KVJsonParser::objectFromJsonString(c.text);
    EXPECT_EQ(got.has_value(), c.accepted) << c.text.substr(0, 40);
    EXPECT_EQ(KVInterface_Parser::parseJSONString(c.text).has_value(), c.accepted);
    EXPECT_EQ(log.contains("JSON text refused: nested deeper than the limit of 512 levels"), !c.accepted);
  }
}

TEST_F(HostileJsonTest, TheLimitIsASetting) {
  platform::log::Capture log;
  // The limit is shared by the whole process; the setter also registers a reset to 512 with
  // ProcessServices.
  KVJsonParser::setMaxNestingDepth(3);
  EXPECT_TRUE(KVJsonParser::objectFromJsonString(nested(3)).has_value());
  EXPECT_FALSE(KVJsonParser::objectFromJsonString(nested(4)).has_value());
  EXPECT_TRUE(log.contains("the limit of 3 levels"));
  // Starts at a value the parser never reports, so a callback that did not run would fail the
  // check.
  int status = -1;
  KVInterface_Parser::parseJSONString(Json::array({nested(4)}), [&](const std::optional<Json>&, int s) { status = s; });
  EXPECT_EQ(status, 1);
}

TEST_F(HostileJsonTest, ValuesTooDeepToWriteAreNotWritten) {
  // Built in place, without a text: 5,000 levels.
  Json deep = Json::array();
  // Points at the innermost array; each pass appends an empty array there and steps into it, so
  // building needs no recursion.
  Json* inner = &deep;
  for (int i = 0; i < 5000; ++i) {
    inner->push_back(Json::array());
    inner = &inner->back();
  }
  platform::log::Capture log;
  EXPECT_EQ(KVJsonParser::stringWithObject(deep), std::nullopt);
  EXPECT_EQ(KVInterface_Parser::stringWithObject(deep), std::nullopt);
  EXPECT_TRUE(log.contains("JSON object refused: nested deeper than the limit of 1024 levels"));
  // What the parser accepts, wrapped in an answer, is still written.
  auto parsed = KVJsonParser::objectFromJsonString(nested(512));
  ASSERT_TRUE(parsed.has_value());
  // The wrapper makes 513 levels, one more than the parser accepts but well within the 1024
  // allowed for writing.
  auto answer = KVJsonParser::stringWithObject(Json{{"data", *parsed}});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "{\"data\":" + nested(512) + "}");
}

}  // namespace

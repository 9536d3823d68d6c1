/*
 * Checks how JSON text is read and written, and how the callback form reports success or failure.
 * Two of the tests run a table of rows through one loop and print the input of a failing row, so a
 * new case is one more row. The middle test calls the writer directly.
 */
#include <optional>
#include <string>

#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

class ParserTest : public platform::testing::PlatformTest {};

TEST_F(ParserTest, ObjectFromJsonStringAcceptsFragmentsAndRefusesTheRest) {
  struct Case {
    std::optional<std::string> text;
    // Nothing means refused, which is not the same as Json(nullptr): the text null is read as a
    // value that is there and is null.
    std::optional<Json> expected;
  } cases[] = {
      {"\"abc\"", Json("abc")},
      {"5", Json(5)},
      {"1.5", Json(1.5)},
      {"true", Json(true)},
      {"null", Json(nullptr)},
      {"{\"a\":[1,\"x\"]}", Json{{"a", Json::array({1, "x"})}}},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"{\"a\":", std::nullopt},
      {"{} trailing", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = KVJsonParser::objectFromJsonString(c.text);
    EXPECT_EQ(got, c.expected) << (c.text ? *c.text : "<missing>");
  }
}

TEST_F(ParserTest, StringWithObjectIsCompactAndOnlyForContainers) {
  EXPECT_EQ(KVJsonParser::stringWithObject(Json::array({"a", "b"})), "[\"a\",\"b\"]");
  EXPECT_EQ(KVJsonParser::stringWithObject(Json{{"k", "中文"}, {"n", 1}}), "{\"k\":\"中文\",\"n\":1}");
  EXPECT_EQ(KVJsonParser::stringWithObject(Json("abc")), std::nullopt);
  EXPECT_EQ(KVJsonParser::stringWithObject(Json(3)), std::nullopt);
  // The byte FF never occurs in UTF-8, so this array has no JSON text.
  EXPECT_EQ(KVJsonParser::stringWithObject(Json::array({std::string("\xff")})), std::nullopt);
}

TEST_F(ParserTest, ParseWithCallbackReportsDataOrStatusOne) {
  struct Case {
    Json arguments;
    int status;
    std::optional<Json> result;
  } cases[] = {
      {Json::array({"{\"a\":1}"}), 0, Json{{"data", {{"a", 1}}}}},
      {Json::array({"[1]", "ignored"}), 0, Json{{"data", Json::array({1})}}},
      {Json::array(), 1, std::nullopt},
      {Json::array({""}), 1, std::nullopt},
      {Json::array({"{bad"}), 1, std::nullopt},
      {Json::array({5}), 1, std::nullopt},
  };
  for (const auto& c : cases) {
    // Status starts at a value no row expects, so a callback that never ran cannot pass for
    // success. The checks follow at once, so the callback has to run before parseJSONString
    // returns.
    int calls = 0, status = -1;
    std::optional<Json> result;
    KVInterface_Parser::parseJSONString(c.arguments, [&](const std::optional<Json>& r, int s) {
      ++calls;
      result = r;
      status = s;
    });
    EXPECT_EQ(calls, 1) << c.arguments.dump();
    EXPECT_EQ(status, c.status) << c.arguments.dump();
    EXPECT_EQ(result, c.result) << c.arguments.dump();
  }
}

}  // namespace

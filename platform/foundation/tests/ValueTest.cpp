#include "platform/foundation/Value.h"

#include <climits>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace platform::value {
namespace {

struct TextCase {
  const char* text;
  int i;
  std::int64_t i64;
  double d;
  bool b;
};

TEST(ValueTest, TextConversionsReadTheLeadingNumber) {
  const TextCase cases[] = {
      {" 42abc", 42, 42, 42, true},
      {"-3.9", -3, -3, -3.9, true},
      {"+5", 5, 5, 5, true},
      {" \n\t12", 12, 12, 12, true},
      {"abc", 0, 0, 0, false},
      {"", 0, 0, 0, false},
      {"1e3", 1, 1, 1000, true},
      {".5", 0, 0, 0.5, false},
      {"-.5e1x", 0, 0, -5, false},
      {"007", 7, 7, 7, true},
      {"YES", 0, 0, 0, true},
      {"yes", 0, 0, 0, true},
      {"true", 0, 0, 0, true},
      {"NO", 0, 0, 0, false},
      {"false", 0, 0, 0, false},
      {"0", 0, 0, 0, false},
      {"000", 0, 0, 0, false},
      {"-1", -1, -1, -1, true},
      {"99999999999", INT_MAX, 99999999999LL, 99999999999.0, true},
      {"-99999999999", INT_MIN, -99999999999LL, -99999999999.0, true},
      {"99999999999999999999", INT_MAX, INT64_MAX, 1e20, true},
      {"-9223372036854775808", INT_MIN, INT64_MIN, -9223372036854775808.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(intValue(c.text), c.i);
    EXPECT_EQ(integerValue(c.text), c.i64);
    EXPECT_DOUBLE_EQ(doubleValue(c.text), c.d);
    EXPECT_EQ(boolValue(c.text), c.b);
  }
  EXPECT_EQ(doubleValue("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(doubleValue("1e-999"), 0.0);
}

TEST(ValueTest, NumberConversionsFollowThePlatformsNumbers) {
  struct Case {
    Json value;
    int i;
    std::int64_t i64;
    double d;
    bool b;
  };
  const Case cases[] = {
      {Json(4294967297LL), 1, 4294967297LL, 4294967297.0, true},  // intValue keeps the low 32 bits
      {Json(3.99), 3, 3, 3.99, true},
      {Json(-3.99), -3, -3, -3.99, true},
      {Json(0.5), 0, 0, 0.5, true},
      {Json(1e20), INT_MAX, INT64_MAX, 1e20, true},
      {Json(-1e20), INT_MIN, INT64_MIN, -1e20, true},
      {Json(true), 1, 1, 1, true},
      {Json(false), 0, 0, 0, false},
      {Json(0), 0, 0, 0, false},
      {Json("12"), 12, 12, 12, true},
      {Json("Y"), 0, 0, 0, true},
      {Json(nullptr), 0, 0, 0, false},
      {Json::array({1}), 0, 0, 0, false},
      {Json::object({{"a", 1}}), 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(intValue(c.value), c.i);
    EXPECT_EQ(integerValue(c.value), c.i64);
    EXPECT_DOUBLE_EQ(doubleValue(c.value), c.d);
    EXPECT_EQ(boolValue(c.value), c.b);
  }
}

TEST(ValueTest, TextFormIsShortest) {
  const std::pair<Json, const char*> cases[] = {
      {Json(1), "1"},
      {Json(1.5), "1.5"},
      {Json(1.0), "1"},
      {Json(0.1), "0.1"},
      {Json(-0.25), "-0.25"},
      {Json(0.1 + 0.2), "0.30000000000000004"},
      {Json(123456789012.0), "123456789012"},
      {Json(1e21), "1e+21"},
      {Json(1e-7), "1e-07"},
      {Json(0.0001), "0.0001"},
      {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Json(true), "1"},
      {Json(false), "0"},
      {Json(nullptr), ""},
      {Json("text"), "text"},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(stringValue(v), expected) << v.dump();
}

TEST(ValueTest, DescriptionOfCollections) {
  Json v = Json::object();
  v["b"] = "x y";
  v["a"] = 1;
  v["c"] = Json::array({1, "中", nullptr});
  v["d"] = Json::object();
  EXPECT_EQ(description(v),
            "{\n"
            "    a = 1;\n"
            "    b = \"x y\";\n"
            "    c =     (\n"
            "        1,\n"
            "        \"\\U4e2d\",\n"
            "        \"<null>\"\n"
            "    );\n"
            "    d =     {\n"
            "    };\n"
            "}");
  EXPECT_EQ(description(Json::array({"a.b", ""})), "(\n    a.b,\n    \"\"\n)");
  EXPECT_EQ(description(Json(nullptr)), "<null>");
  EXPECT_EQ(description(Json("中 x")), "中 x");
}

TEST(ValueTest, ParseRefusesMalformedInput) {
  const std::string deep(2000, '[');
  const char* bad[] = {"", "{", "{\"a\":}", "[1,2]x", "nul", "{'a':1}", "\"\xff\"", "[1,]", "01", "\"a\nb\""};
  for (const char* text : bad) {
    EXPECT_FALSE(parseJson(text).has_value()) << text;
    EXPECT_TRUE(parseJsonOrNull(text).is_null()) << text;
  }
  EXPECT_FALSE(parseJson(deep + std::string(2000, ']')).has_value());
  EXPECT_FALSE(parseJsonObject("[1]").has_value());
  EXPECT_FALSE(parseJsonArray("{}").has_value());
}

TEST(ValueTest, ParseKeepsOrderAndBooleans) {
  auto v = parseJson(R"({"b":true,"a":1,"c":[false,"中"],"d":1.0})");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->begin().key(), "b");
  EXPECT_TRUE((*v)["b"].is_boolean());
  EXPECT_TRUE((*v)["a"].is_number_integer());
  EXPECT_EQ(toJsonString(*v), R"({"b":true,"a":1,"c":[false,"中"],"d":1})");
  EXPECT_EQ(parseJson(" 12 ").value(), Json(12));
  EXPECT_EQ(parseJson("\"x\"").value(), Json("x"));
}

TEST(ValueTest, WriterEscapesAsThePlatform) {
  Json v = Json::object();
  v["url"] = "http://a/b";
  v["s"] = "中\n\"q\"\\\x01\t";
  v["n"] = 2.50;
  v["nan"] = std::numeric_limits<double>::quiet_NaN();
  v["bad"] = std::string("a\xff");
  EXPECT_EQ(toJsonString(v),
            "{\"url\":\"http://a/b\",\"s\":\"中\\n\\\"q\\\"\\\\\\u0001\\t\",\"n\":2.5,\"nan\":null,"
            "\"bad\":\"a\xEF\xBF\xBD\"}");
  EXPECT_EQ(toJsonString(Json::array({"a/b"}), {.escapeSlash = true}), "[\"a\\/b\"]");
  EXPECT_EQ(toJsonString(Json::object({{"a", Json::array({1})}, {"e", Json::object()}}), {.pretty = true}),
            "{\n  \"a\" : [\n    1\n  ],\n  \"e\" : {}\n}");
}

TEST(ValueTest, ReadersAnswerDefaultsForMissingOrWrongTypes) {
  const Json o = parseJsonOrNull(
      R"({"s":"text","n":12,"ns":"12","f":1.5,"b":true,"yes":"Y","nul":null,"arr":[1],"obj":{"k":1}})");
  EXPECT_EQ(getString(o, "s"), "text");
  EXPECT_EQ(getString(o, "n", "dflt"), "dflt");
  EXPECT_EQ(getString(o, "missing", "dflt"), "dflt");
  EXPECT_EQ(getText(o, "n"), "12");
  EXPECT_EQ(getText(o, "f"), "1.5");
  EXPECT_EQ(getText(o, "b"), "1");
  EXPECT_EQ(getText(o, "arr", "dflt"), "dflt");
  EXPECT_EQ(getInt(o, "ns"), 12);
  EXPECT_EQ(getInt(o, "s", 7), 0);  // a text converts, as on the platform
  EXPECT_EQ(getInt(o, "nul", 7), 7);
  EXPECT_EQ(getInt(o, "arr", 7), 7);
  EXPECT_EQ(getInteger(o, "missing", -1), -1);
  EXPECT_DOUBLE_EQ(getNumber(o, "f"), 1.5);
  EXPECT_TRUE(getBool(o, "yes"));
  EXPECT_TRUE(getBool(o, "missing", true));
  EXPECT_EQ(getObject(o, "obj"), Json::object({{"k", 1}}));
  EXPECT_EQ(getObject(o, "arr"), Json::object());
  EXPECT_EQ(getArray(o, "obj"), Json::array());
  EXPECT_TRUE(has(o, "nul"));
  EXPECT_FALSE(has(o, "missing"));
  EXPECT_EQ(at(o["arr"], 1), nullptr);
  EXPECT_EQ(at(o["arr"], 0)->get<int>(), 1);
  // Not an object at all.
  EXPECT_EQ(getString(Json::array({"s"}), "s", "d"), "d");
  EXPECT_EQ(getInt(Json("x"), "s", 3), 3);
  EXPECT_EQ(find(Json(), "s"), nullptr);
}

}  // namespace
}  // namespace platform::value

#include "platform/foundation/Url.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using url::CharacterSet;

TEST(UrlTest, ParsesComponents) {
  auto u = Url::parse("http://user:p%40ss@Example.com:8080/a/b%20c/file.tar.gz?x=1&y=%E4%B8%AD#frag");
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->scheme(), "http");
  EXPECT_EQ(u->user(), "user");
  EXPECT_EQ(u->password(), "p@ss");
  EXPECT_EQ(u->host(), "Example.com");
  EXPECT_EQ(u->port(), 8080);
  EXPECT_EQ(u->path(), "/a/b c/file.tar.gz");
  EXPECT_EQ(u->rawPath(), "/a/b%20c/file.tar.gz");
  EXPECT_EQ(u->query(), "x=1&y=%E4%B8%AD");
  EXPECT_EQ(u->fragment(), "frag");
  EXPECT_EQ(u->lastPathComponent(), "file.tar.gz");
  EXPECT_EQ(u->pathExtension(), "gz");
  EXPECT_EQ(u->queryValue("y"), "中");
  EXPECT_EQ(u->absoluteString(), "http://user:p%40ss@Example.com:8080/a/b%20c/file.tar.gz?x=1&y=%E4%B8%AD#frag");
  EXPECT_EQ(u->pathComponents(), (std::vector<std::string>{"/", "a", "b c", "file.tar.gz"}));
}

TEST(UrlTest, ParsesTheShapesCallersUse) {
  struct Case {
    const char* text;
    const char* host;
    const char* path;
    const char* last;
    bool authority;
  };
  const Case cases[] = {
      {"callnative://getMsgList/%5B%22ok%22%5D", "getMsgList", "/[\"ok\"]", "[\"ok\"]", true},
      {"file:///var/a/b.txt", "", "/var/a/b.txt", "b.txt", true},
      {"mailto:a@b.com", "", "a@b.com", "a@b.com", false},
      {"http://[::1]:8080/x", "::1", "/x", "x", true},
      {"https://a.com/dir/", "a.com", "/dir", "dir", true},
      {"https://a.com/", "a.com", "/", "/", true},
      {"https://a.com", "a.com", "", "", true},
      {"about:blank", "", "blank", "blank", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto u = Url::parse(c.text);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->host(), c.host);
    EXPECT_EQ(u->path(), c.path);
    EXPECT_EQ(u->lastPathComponent(), c.last);
    EXPECT_EQ(u->hasAuthority(), c.authority);
  }
  EXPECT_TRUE(Url::parse("FILE:///x")->isFileUrl());
  EXPECT_EQ(Url::parse("http://a:/x")->port(), std::nullopt);
  EXPECT_EQ(Url::parse("http://a/.profile")->pathExtension(), "");
  EXPECT_EQ(Url::parse("tel:10086")->resourceSpecifier(), "10086");
}

TEST(UrlTest, RefusesInvalidTexts) {
  const char* bad[] = {
      "",
      "no scheme",
      "www.example.com/a",
      "/relative/path",
      "1http://x",
      "http://a b.com/",
      "http://a.com/中文",
      "http://a.com/%zz",
      "http://a.com/%4",
      "http://a.com/a\"b",
      "http://a.com/<x>",
      "http://a.com/{x}",
      "http://a.com/a\\b",
      "http://a.com/a|b",
      "http://a.com/#a#b",
      "http://a.com:80x/",
      "http://a.com:99999/",
      "http://a.com/?a[]=1",
      "http://a@b@c/",
      "http://[zz::1]/",
      "http://a.com/\tx",
  };
  for (const char* text : bad) EXPECT_FALSE(Url::parse(text).has_value()) << text;
}

TEST(UrlTest, ResolvesReferencesAgainstABase) {
  const auto base = *Url::parse("http://a/b/c/d;p?q");
  const std::pair<const char*, const char*> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
  };
  for (const auto& [ref, expected] : cases) {
    auto r = base.resolve(ref);
    ASSERT_TRUE(r.has_value()) << ref;
    EXPECT_EQ(r->absoluteString(), expected) << ref;
  }
  EXPECT_FALSE(base.resolve("a b").has_value());
  EXPECT_EQ(Url::parse("js/app.js?v=2", *Url::parse("https://h.com/plugin/index.html"))->absoluteString(),
            "https://h.com/plugin/js/app.js?v=2");
}

TEST(UrlTest, FileUrlsAndPathChanges) {
  const Url f = Url::fileUrl("/tmp/a b;c/中.txt");
  EXPECT_EQ(f.absoluteString(), "file:///tmp/a%20b%3Bc/%E4%B8%AD.txt");
  EXPECT_EQ(f.path(), "/tmp/a b;c/中.txt");
  EXPECT_TRUE(f.isFileUrl());
  EXPECT_EQ(Url::fileUrl("/tmp/dir", true).absoluteString(), "file:///tmp/dir/");
  EXPECT_EQ(Url::parse(f.absoluteString()), f);

  const auto u = *Url::parse("http://a/b?q=1");
  EXPECT_EQ(u.appendingPathComponent("x y").absoluteString(), "http://a/b/x%20y?q=1");
  EXPECT_EQ(Url::parse("http://a")->appendingPathComponent("c").absoluteString(), "http://a/c");
  EXPECT_EQ(Url::parse("http://a/b/c")->deletingLastPathComponent().absoluteString(), "http://a/b/");
  EXPECT_EQ(Url::parse("http://a/b/")->deletingLastPathComponent().absoluteString(), "http://a/");
}

TEST(UrlTest, QueryItems) {
  const auto u = *Url::parse("http://a/?a=1&b=&c&d=%E4%B8%AD&e=a+b&&f=%FF&a=2");
  const std::vector<url::QueryItem> expected = {
      {"a", "1"}, {"b", ""}, {"c", std::nullopt}, {"d", "中"}, {"e", "a+b"}, {"f", "%FF"}, {"a", "2"},
  };
  EXPECT_EQ(u.queryItems(), expected);
  EXPECT_EQ(u.queryValue("a"), "1");
  EXPECT_EQ(u.queryValue("c"), "");
  EXPECT_EQ(u.queryValue("zz"), std::nullopt);
  EXPECT_TRUE(Url::parse("http://a/")->queryItems().empty());
}

TEST(UrlTest, PercentEncodersOfThePlatformsSets) {
  const std::string text = "a b&c=d/e?f#g~h中;[x]@:+'%";
  const std::pair<const CharacterSet*, const char*> cases[] = {
      {&CharacterSet::urlQueryAllowed(), "a%20b&c=d/e?f%23g~h%E4%B8%AD;%5Bx%5D@:+'%25"},
      {&CharacterSet::urlFragmentAllowed(), "a%20b&c=d/e?f%23g~h%E4%B8%AD;%5Bx%5D@:+'%25"},
      {&CharacterSet::urlPathAllowed(), "a%20b&c=d/e%3Ff%23g~h%E4%B8%AD%3B%5Bx%5D@:+'%25"},
      {&CharacterSet::urlHostAllowed(), "a%20b&c=d%2Fe%3Ff%23g~h%E4%B8%AD;[x]%40:+'%25"},
      {&CharacterSet::unreserved(), "a%20b%26c%3Dd%2Fe%3Ff%23g~h%E4%B8%AD%3B%5Bx%5D%40%3A%2B%27%25"},
      {&CharacterSet::urlLegal(), "a%20b&c=d/e?f#g~h%E4%B8%AD;%5Bx%5D@:+'%25"},
  };
  for (const auto& [set, expected] : cases) EXPECT_EQ(url::percentEncode(text, *set), expected);
  // Everything but letters, digits and "-._" escaped.
  EXPECT_EQ(url::percentEncode("a-b_c.d~e", CharacterSet::unreserved().removing("~")), "a-b_c.d%7Ee");
  EXPECT_EQ(url::percentEncode("x.y~z", CharacterSet::urlLegal().removing(":/.?&=;+!@$()~")), "x%2Ey%7Ez");
}

TEST(UrlTest, PercentDecoding) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"a%20b", "a b"}, {"%E4%B8%AD", "中"}, {"a+b", "a+b"}, {"%2f%2F", "//"}, {"", ""},
      {"%", std::nullopt}, {"%4", std::nullopt}, {"a%zz", std::nullopt}, {"%FF", std::nullopt},  // not UTF-8
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(url::percentDecode(in), out) << in;
  EXPECT_EQ(url::percentDecodeBytes("%FF%00"), std::string("\xFF\0", 2));
  const std::string all = "a b&中😀/?#%+~";
  EXPECT_EQ(url::percentDecode(url::percentEncode(all, CharacterSet::alphanumerics())), all);
}

TEST(UrlTest, FormBodies) {
  Json o = Json::object();
  o["b"] = "x y";
  o["a"] = "中&=";
  o["n"] = 1.5;
  o["t"] = true;
  o["z"] = nullptr;
  o["o"] = Json::object({{"k", "v"}});
  o["arr"] = Json::array({1, 2});
  const std::string body = url::formEncode(o);
  EXPECT_EQ(body, "b=x%20y&a=%E4%B8%AD%26%3D&n=1.5&t=1&z=&o%5Bk%5D=v&arr%5B%5D=1&arr%5B%5D=2");
  const auto pairs = url::formDecode(body);
  ASSERT_TRUE(pairs.has_value());
  EXPECT_EQ(pairs->at(1), (std::pair<std::string, std::string>{"a", "中&="}));
  EXPECT_EQ(pairs->at(6).first, "arr[]");
  EXPECT_EQ(url::formEncode(Json::array({1})), "");

  const auto decoded = url::formDecode("a=1&b=x+y%21&c&&d=%E4%B8%AD");
  const std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"}, {"b", "x y!"}, {"c", ""}, {"d", "中"}};
  EXPECT_EQ(decoded, expected);
  EXPECT_FALSE(url::formDecode("a=%zz").has_value());
  EXPECT_FALSE(url::formDecode("a=%FF").has_value());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(LoggableUrlTest, LogLinesShowNoSecrets) {
  struct Case {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://user:secret@api.example.com:8443/v1/login?ticket=abc#frag", "https://api.example.com:8443/v1/login"},
      {"http://example.com/a/b?x=1", "http://example.com/a/b"},
      {"callnative://getMsgList/%5B%5D", "callnative://getMsgList/%5B%5D"},
      {"not a url?key=1", "not a url"},
  };
  for (const auto& c : cases) EXPECT_EQ(loggableUrl(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace platform

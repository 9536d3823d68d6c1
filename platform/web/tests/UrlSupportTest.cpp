// Page addresses as a browser of the era resolves and shows them.
#include "platform/web/engine/UrlSupport.h"

#include <gtest/gtest.h>

namespace platform::web::url {
namespace {

TEST(UrlSupportTest, ReferencesResolveAsInBrowsers) {
  // A fragment alone keeps the base's query, while a query alone replaces it and keeps the path.
  // Outer blanks are trimmed, inner ones become %20, and a percent sign without two hex digits
  // after it becomes %25. A reference with its own unknown scheme comes back unchanged. On
  // about:blank only a fragment resolves; a relative path gives an empty string.
  struct Case {
    const char* base;
    const char* reference;
    const char* expected;
  } cases[] = {
      {"http://a.test/d/p.html", "q.html", "http://a.test/d/q.html"},
      {"http://a.test/d/p.html", "../up.html?x=1#f", "http://a.test/up.html?x=1#f"},
      {"http://a.test/d/p.html", "/root", "http://a.test/root"},
      {"http://a.test/d/p.html?q", "#top", "http://a.test/d/p.html?q#top"},
      {"http://a.test/d/p.html", "?only", "http://a.test/d/p.html?only"},
      {"http://a.test/d/p.html", "//b.test/x", "http://b.test/x"},
      {"http://a.test/d/p.html", "  a b.html\n", "http://a.test/d/a%20b.html"},
      {"http://a.test/d/p.html", "\xE4\xB8\xAD.html?k=\"v\"", "http://a.test/d/%E4%B8%AD.html?k=%22v%22"},
      {"http://a.test/d/p.html", "x\\y.html", "http://a.test/d/x/y.html"},
      {"http://a.test/d/p.html", "100%.html", "http://a.test/d/100%25.html"},
      {"http://a.test/d/p.html", "HTTP://B.Test:80/Z", "http://b.test/Z"},
      {"https://a.test:443", "", "https://a.test/"},
      {"http://a.test/", "kvbridge:Obj:call%3A", "kvbridge:Obj:call%3A"},
      {"about:blank", "#x", "about:blank#x"},
      {"about:blank", "rel.html", ""},
      {"http://[::1]:8080/a", "b", "http://[::1]:8080/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

TEST(UrlSupportTest, PartsAsLocationShowsThem) {
  // Scheme and host are lowercased, but the user name keeps its case. Dot segments are resolved in
  // the path: "/a/./b/../c" loses "." and then "b", leaving "/a/c".
  Parts p = parse("HTTP://User:pw@Example.TEST:8080/a/./b/../c?x=1#h");
  ASSERT_TRUE(p.valid);
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.host, "example.test");
  EXPECT_EQ(p.port, "8080");
  EXPECT_EQ(p.path, "/a/c");
  // The query and fragment are held without their "?" and "#", which serialize puts back.
  EXPECT_EQ(p.query, "x=1");
  EXPECT_EQ(p.fragment, "h");
  EXPECT_EQ(serialize(p), "http://User:pw@example.test:8080/a/c?x=1#h");
  EXPECT_FALSE(parse("no scheme").valid);
  // An http address needs a host, so the scheme and slashes alone are not enough.
  EXPECT_FALSE(parse("http://").valid);
  EXPECT_EQ(filePath("file:///tmp/a%20b.txt"), "/tmp/a b.txt");
  EXPECT_EQ(fileUrlForPath("/tmp/a b.txt"), "file:///tmp/a%20b.txt");
  // %41 decodes to "A"; "%zz" and the lone "%" at the end are not escapes and stay as they are.
  EXPECT_EQ(percentDecode("a%41%zz%"), "aA%zz%");
  // The leading blank is skipped and the scheme is lowercased, so spelling variants compare equal.
  EXPECT_EQ(schemeOf(" JavaScript:void(0)"), "javascript");
}

}  // namespace
}  // namespace platform::web::url

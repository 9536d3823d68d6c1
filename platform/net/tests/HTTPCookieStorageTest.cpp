/*
 * Checks which stored cookies come back for a URL and when they disappear. The store tests write
 * through Set-Cookie headers or cookie strings into the process-wide store, then mostly read it
 * back as the Cookie header it builds for a URL. Expiry is tested by advancing the main run loop,
 * not by waiting. The loading test makes the same round trip over a local server, where the HTTP
 * client fills and reads the store.
 */
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/tests/NetTestSupport.h"

namespace platform::net::testing {
namespace {

using standin::RecordedRequest;
using standin::Reply;

class HTTPCookieStorageTest : public platform::testing::PlatformTest {
 protected:
  // The tests count on this shared store being empty at their start: they compare total sizes and
  // index into cookies().
  HTTPCookieStorage& store = HTTPCookieStorage::sharedHTTPCookieStorage();
};

TEST_F(HTTPCookieStorageTest, CookiesAreSentByDomainPathAndScheme) {
  HTTPHeaders headers;
  headers.add("Set-Cookie", "sid=1; Path=/");
  headers.add("Set-Cookie", "wide=2; Domain=.example.com; Path=/");
  headers.add("Set-Cookie", "deep=3; Path=/app/inner");
  // Without a Path the cookie takes the directory of the setting URL: /app/login gives /app. That
  // places it between deep and sid in the first expected header, where longer paths come first.
  headers.add("Set-Cookie", "safe=4; Secure; HttpOnly");
  headers.add("Set-Cookie", "evil=5; Domain=other.com");  // not this host's to set
  store.setCookiesFromHeaders("https://www.example.com/app/login", headers);

  struct Case {
    const char* url;
    const char* header;
  };
  for (Case c : {
           // Paths match at a slash: /app/inner covers /app/inner/page but not /app/innerx.
           Case{"https://www.example.com/app/inner/page", "deep=3; safe=4; sid=1; wide=2"},
           Case{"https://www.example.com/app/innerx", "safe=4; sid=1; wide=2"},
           Case{"http://www.example.com/", "sid=1; wide=2"},
           Case{"http://api.example.com/", "wide=2"},
           Case{"http://other.com/", ""},
       }) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(store.cookieHeaderForUrl(c.url), c.header);
  }
  // document.cookie sees no HttpOnly cookie and cannot replace one.
  EXPECT_EQ(store.cookieHeaderForUrl("https://www.example.com/", false), "sid=1; wide=2");
  EXPECT_FALSE(store.setCookieString("https://www.example.com/app/", "safe=hacked", true));
  EXPECT_FALSE(store.setCookieString("https://www.example.com/", "h=1; HttpOnly", true));
  EXPECT_TRUE(store.setCookieString("https://www.example.com/", "js=1", true));
  // The five are sid, wide, deep, safe and js; evil and h were refused.
  EXPECT_EQ(store.cookiesForDomain("example.com").size(), 5u);
}

TEST_F(HTTPCookieStorageTest, ExpiryMaxAgeAndDeletion) {
  store.setCookieString("http://a.test/", "keep=1; Max-Age=100");
  store.setCookieString("http://a.test/", "session=1");
  store.setCookieString("http://a.test/", "dated=1; Expires=Wed, 21 Oct 2099 07:28:00 GMT");
  store.setCookieString("http://a.test/", "old=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(store.cookieHeaderForUrl("http://a.test/"), "keep=1; session=1; dated=1");
  // Index 1 relies on insertion order, with keep at 0.
  EXPECT_TRUE(store.cookies()[1].isSessionOnly());

  RunLoop::main().advance(101);
  EXPECT_EQ(store.cookieHeaderForUrl("http://a.test/"), "session=1; dated=1");

  store.setCookieString("http://a.test/", "dated=gone; Max-Age=0");  // deletes
  EXPECT_EQ(store.cookieHeaderForUrl("http://a.test/"), "session=1");

  store.setCookieString("http://b.a.test/", "sub=1");
  store.setCookieString("http://c.test/", "session=2");
  // Limited to a.test, so c.test keeps its cookie of the same name, the one still counted after
  // both deletions.
  EXPECT_EQ(store.deleteCookiesNamed("session", "a.test"), 1);
  EXPECT_EQ(store.deleteCookiesForDomain("a.test"), 1);  // b.a.test's cookie
  EXPECT_EQ(store.cookies().size(), 1u);
  store.removeAllCookies();
  EXPECT_TRUE(store.cookies().empty());
}

class CookieLoadingTest : public NetTest {};

TEST_F(CookieLoadingTest, LoadsKeepAndSendCookiesAcrossRedirects) {
  server->route("/login", Reply::redirect("/home").withHeader("Set-Cookie", "ticket=abc; Path=/; HttpOnly"));
  server->handle("/home", [](const RecordedRequest& r) { return Reply::text("cookie:" + r.header("Cookie")); });

  // /home echoes the Cookie header it received, so the cookie must be stored from the redirect
  // reply before the next request goes out.
  EXPECT_EQ(get("/login").text(), "cookie:ticket=abc");
  EXPECT_EQ(HTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForUrl(server->url("/")), "ticket=abc");

  URLRequest without(server->url("/home"));
  without.shouldHandleCookies = false;
  EXPECT_EQ(load(without).text(), "cookie:");
}

}  // namespace
}  // namespace platform::net::testing

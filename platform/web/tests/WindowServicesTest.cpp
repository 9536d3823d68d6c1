// The window's services: error reports, clocks and animation frames on the
// run loop's clock, microtasks, crypto, Blob, URL and URLSearchParams,
// Image, fetch and synchronous XMLHttpRequest against the local server.
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/web/tests/PageCases.h"
#include "standin/servers/LocalServer.h"

namespace platform::web::testing {
namespace {

using standin::LocalServer;
using standin::RecordedRequest;
using standin::Reply;

using WindowServicesTest = PageCasesTest;

TEST_F(WindowServicesTest, UncaughtErrorsReachOnErrorAndTheLogWithoutTheQuery) {
  log::setEnabled("web", true);
  log::Capture capture;
  load("<script>var seen = [];"
       "window.onerror = function (message, source, line, column, error) {"
       "  seen.push([message, source, line, column, error instanceof TypeError].join('|')); };"
       "window.addEventListener('error', function (e) { seen.push('listener:' + e.message + ':' + e.lineno); });"
       "</script><script>\n\n  null.f();</script>"
       "<script>setTimeout(function () { throw new Error('late'); }, 5);"
       "document.addEventListener('click', function () { undefinedName(); });</script>",
       "http://page.test/dir/page.html?ticket=SECRET");
  RunLoop::main().advance(0.01);
  eval("document.dispatchEvent(new Event('click'))");

  EXPECT_EQ(eval("seen.join('\\n')"),
            "TypeError: null is not an object (evaluating 'null.f')|http://page.test/dir/page.html|3|7|true\n"
            "listener:TypeError: null is not an object (evaluating 'null.f'):3\n"
            "Error: late|http://page.test/dir/page.html|1|41|false\n"
            "listener:Error: late:1\n"
            "ReferenceError: Can't find variable: undefinedName|http://page.test/dir/page.html|1|119|false\n"
            "listener:ReferenceError: Can't find variable: undefinedName:1");
  int logged = 0;
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    if (line.find("script exception") != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 3);
}

TEST_F(WindowServicesTest, ClocksAndAnimationFramesFollowTheRunLoop) {
  load("<script>var frames = [], t0 = performance.now(), d0 = Date.now();"
       "requestAnimationFrame(function (t) { frames.push('a' + Math.round(t - t0));"
       "  requestAnimationFrame(function (t2) { frames.push('c' + Math.round(t2 - t0)); }); });"
       "requestAnimationFrame(function (t) { frames.push('b' + Math.round(t - t0)); });"
       "cancelAnimationFrame(requestAnimationFrame(function () { frames.push('never'); }));</script>");
  RunLoop::main().advance(0.5);
  EXPECT_EQ(eval("frames.join()"), "a17,b17,c33");
  EXPECT_EQ(eval("Math.round(performance.now() - t0) + ' ' + (Date.now() - d0) + ' ' + (new Date().getTime() - d0)"),
            "500 500 500");
  EXPECT_EQ(eval("var platformWall = " + std::to_string(clock::wallNowMillis()) + ";"
                 "[Date.now() === platformWall, new Date(0).getTime(), new Date(2020, 1, 3).getMonth(),"
                 " new Date() instanceof Date, typeof Date()].join()"),
            "true,0,1,true,string");
  EXPECT_EQ(eval("var order = []; setTimeout(function () { order.push('timer'); }, 0);"
                 "queueMicrotask(function () { order.push('micro'); }); Promise.resolve().then(function () { order.push('promise'); });"
                 "order.push('script'); order.join()"),
            "script");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(eval("order.join()"), "script,micro,promise,timer");
}

TEST_F(WindowServicesTest, UrlsBlobsImagesAndRandomValues) {
  run({
      {"<p></p>",
       "var u = new URL('../a b/c.html?x=1&y=two#frag', 'http://User:pw@Example.TEST:8080/dir/page.html');"
       "[u.href, u.protocol, u.username, u.host, u.hostname, u.port, u.pathname, u.search, u.hash, u.origin].join('|')",
       "http://User:pw@example.test:8080/a%20b/c.html?x=1&y=two#frag|http:|User|example.test:8080|example.test|8080|"
       "/a%20b/c.html|?x=1&y=two|#frag|http://example.test:8080"},
      {"<p></p>",
       "var u = new URL('https://a.test:443/p?q=1'); u.searchParams.append('k', 'a b&c'); u.hash = 'h';"
       "var r = [u.href, u.port, u.searchParams.get('q')]; u.search = '?z=9'; r.push(u.searchParams.get('z'), u.href);"
       "try { new URL('no scheme'); } catch (e) { r.push(e.name); } r.join('|')",
       "https://a.test/p?q=1&k=a+b%26c#h||1|9|https://a.test/p?z=9#h|TypeError"},
      {"<p></p>",
       "var p = new URLSearchParams('?a=1&b=x+y&a=%E4%B8%AD&c'); p.set('b', \"it's\"); p['delete']('c'); p.sort();"
       "[p.getAll('a').join('+'), p.has('c'), p.toString(), new URLSearchParams({k: 'v', n: 2}).toString(),"
       " new URLSearchParams([['x', '1']]).get('x')].join('|')",
       "1+\xE4\xB8\xAD|false|a=1&a=%E4%B8%AD&b=it%27s|k=v&n=2|1"},
      {"<p></p>",
       "var b = new Blob(['ab', new Blob(['\xE4\xB8\xAD'])], {type: 'Text/Plain'}); var url = URL.createObjectURL(b);"
       "var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();"
       "[b.size, b.type, b.slice(1, 2).size, url.indexOf('blob:http://page.test/') === 0, x.status, x.responseText,"
       " x.getResponseHeader('content-type')].join()",
       "5,text/plain,1,true,200,ab\xE4\xB8\xAD,text/plain"},
      {"<p></p>",
       "var a = new Uint8Array(64), b = new Uint32Array(4); crypto.getRandomValues(a); crypto.getRandomValues(b);"
       "var r = [crypto.getRandomValues(a) === a, Array.prototype.some.call(a, function (v) { return v !== 0; })];"
       "try { crypto.getRandomValues(new Float32Array(2)); } catch (e) { r.push(e.name); }"
       "try { crypto.getRandomValues(new Uint8Array(65537)); } catch (e) { r.push(e.name); } r.join()",
       "true,true,TypeMismatchError,QuotaExceededError"},
      {"<p></p>",
       "var i = new Image(10, 20); [i.tagName, i.getAttribute('width'), i.getAttribute('height'), i instanceof HTMLElement].join()",
       "IMG,10,20,true"},
  });
}

TEST_F(WindowServicesTest, FetchAndSynchronousRequestsGoThroughTheNetwork) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  server->route("/data.json", Reply::json("{\"n\":1}").withHeader("X-Kind", "test"));
  server->handle("POST", "/echo", [](const RecordedRequest& r) {
    std::string parts;
    for (const auto& p : r.parts) parts += "[" + p.name + "=" + p.content + "]";
    return Reply::text(r.header("Content-Type") + "|" + r.body + parts);
  });
  server->route("/slow", Reply::text("waited").withDelay(0.05));
  load("<p></p>", server->url("/page.html"));
  eval("var out = [];"
       "fetch('/data.json').then(function (r) { out.push(r.status + ':' + r.ok + ':' + r.headers.get('x-kind'));"
       "  return r.json(); }).then(function (j) { out.push('n=' + j.n); });"
       "var body = new URLSearchParams(); body.append('a', '1 2');"
       "fetch('/echo', {method: 'POST', body: body}).then(function (r) { return r.text(); })"
       "  .then(function (t) { out.push(t); });"
       "fetch('http://127.0.0.1:1/refused').then(null, function (e) { out.push('rejected:' + e.name); });");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return eval("out.length") == "4"; }, 5.0));
  EXPECT_EQ(eval("out.sort().join('\\n')"),
            "200:true:test\napplication/x-www-form-urlencoded;charset=UTF-8|a=1+2\nn=1\nrejected:TypeError");

  // A synchronous request returns with its answer: the script waited for it.
  EXPECT_EQ(eval("var states = [], x = new XMLHttpRequest(); x.onreadystatechange = function () { states.push(x.readyState); };"
                 "x.open('GET', '/slow', false); x.send(); [x.status, x.responseText, states.join('+')].join()"),
            "200,waited,1+4");
  EXPECT_EQ(eval("var f = new FormData(); f.append('k', 'v'); var y = new XMLHttpRequest(); y.open('POST', '/echo', false);"
                 "y.send(f); y.responseText.replace(/boundary=\\S+\\|/, 'boundary=B|')"),
            "multipart/form-data; boundary=B|[k=v]");
}

}  // namespace
}  // namespace platform::web::testing

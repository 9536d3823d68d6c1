// localStorage per origin, kept in the sandbox's Library folder, and
// sessionStorage per web view, with the Storage rules pages rely on.
#include <fstream>

#include "platform/foundation/FileManager.h"
#include "platform/web/storage/StorageArea.h"
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

using StorageTest = PageCasesTest;

TEST_F(StorageTest, StorageSemantics) {
  // Cases clear the area first so that items left by an earlier one cannot count. An item named
  // getItem must not hide the method of that name. In the quota case, joining 2621439 empty slots
  // gives 2621438 units, and the key "k" makes 2621439 of 2621440; "k2" with "y" needs 3 more and
  // fails. Keys therefore count too, and a failed write leaves the length at 1.
  run({
      {"<p></p>",
       "localStorage.clear(); localStorage.a = 1; localStorage.setItem('b', {}); localStorage['c d'] = 'x';"
       "[localStorage.length, localStorage.a, localStorage.getItem('b'), localStorage.key(2), 'a' in localStorage,"
       " Object.keys(localStorage).join('+'), localStorage.missing, localStorage.getItem('missing'), JSON.stringify(localStorage)].join('|')",
       "3|1|[object Object]|c d|true|a+b+c d|||{\"a\":\"1\",\"b\":\"[object Object]\",\"c d\":\"x\"}"},
      {"<p></p>",
       "localStorage.clear(); localStorage.setItem('getItem', 'v'); delete localStorage.a; localStorage.a = 'A';"
       "delete localStorage.a; [typeof localStorage.getItem, localStorage.getItem('getItem'), localStorage.length,"
       " localStorage.key(5), 'a' in localStorage].join('|')",
       "function|v|1||false"},
      // 5 MiB per origin, counted in UTF-16: 2.5 million units fit, one more does not.
      {"<p></p>",
       "localStorage.clear(); var big = new Array(2621440 - 1).join('x'); localStorage.setItem('k', big);"
       "var r = [localStorage.getItem('k').length];"
       "try { localStorage.setItem('k2', 'y'); } catch (e) { r.push(e.name, e.code); }"
       "try { localStorage.more = 'y'; } catch (e) { r.push(e.name); }"
       "r.push(localStorage.length, localStorage.getItem('k2')); localStorage.clear(); r.join()",
       "2621438,QuotaExceededError,22,QuotaExceededError,1,"},
  });
}

// Each origin (scheme, host, port) has its own area and its own file; the
// items outlive the process's memory of them.
TEST_F(StorageTest, AreasArePerOriginAndPersisted) {
  load("<p></p>", "http://a.test/page.html");
  // The session item is written as well so that the length check at the end shows it stays out of
  // the origin's file.
  eval("localStorage.setItem('who', 'a'); sessionStorage.setItem('s', '1')");
  load("<p></p>", "http://a.test:8080/page.html");
  // getItem gives null for a missing key, while the property read further down gives undefined.
  EXPECT_EQ(eval("String(localStorage.getItem('who'))"), "null");
  eval("localStorage.who = 'a8080'");
  load("<p></p>", "https://a.test/other.html");
  EXPECT_EQ(eval("String(localStorage.who)"), "undefined");

  std::string file = StorageArea::fileFor("http://a.test");
  EXPECT_NE(file.find("/Library/"), std::string::npos);
  // The test never flushes anything, so the page's own write must have reached the disk by now.
  EXPECT_TRUE(FileManager::fileExistsAtPath(file));
  EXPECT_TRUE(FileManager::fileExistsAtPath(StorageArea::fileFor("http://a.test:8080")));
  EXPECT_NE(file, StorageArea::fileFor("http://a.test:8080"));
  // 80 is the default port of http, so naming it does not make another origin.
  EXPECT_EQ(StorageArea::fileFor("http://a.test"), StorageArea::fileFor("http://a.test:80"));
  EXPECT_EQ(StorageArea::fileFor("null"), "");

  // What a new process reads back from the file.
  StorageArea reread(file);
  // This area is a separate object built from the path alone, so the value has to come from the
  // file and not from the area the page used.
  EXPECT_EQ(reread.getItem("who").value_or(""), "a");
  EXPECT_EQ(reread.length(), 1u);
}

TEST_F(StorageTest, ADamagedFileIsSetAsideAndTheOriginStartsEmpty) {
  std::string file = StorageArea::fileFor("http://b.test");
  // An ofstream does not create missing folders, so the folder must exist before the file is
  // written.
  FileManager::createDirectoryAtPath(file.substr(0, file.rfind('/')));
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // page loads. The first pair is complete, yet the page must see nothing of it: a damaged file is
  // dropped as a whole.
  std::ofstream(file) << "{\"k\": \"v\", broken";
  load("<p></p>", "http://b.test/");
  EXPECT_EQ(eval("localStorage.length + ',' + localStorage.getItem('k')"), "0,null");
  EXPECT_TRUE(FileManager::fileExistsAtPath(file + ".damaged"));
  // The new write goes to the original path again, beside the copy that was set aside.
  eval("localStorage.k = 'new'");
  auto bytes = FileManager::contentsAtPath(file);
  // Stops here when the file cannot be read, because the next line dereferences the contents.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\"k\":\"new\"}");
}

TEST_F(StorageTest, SessionStorageBelongsToOneWebView) {
  load("<p></p>", "http://c.test/");
  eval("sessionStorage.k = 'first view'; localStorage.k = 'shared'");
  auto other = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
  other->loadHTMLString("<p></p>", "http://c.test/two.html");
  // The second view loads by itself, so the main loop has to run until it is done, for at most 5
  // seconds.
  RunLoop::main().runUntil([&] { return !other->loading(); }, 5.0);
  // Both views are on the same origin and alive at once: the local item is visible here, the
  // session item is not.
  EXPECT_EQ(other->stringByEvaluatingJavaScriptFromString("sessionStorage.length + ',' + localStorage.k"), "0,shared");
  // Moving to another page of the same origin in the first view keeps its session items.
  load("<p></p>", "http://c.test/next.html");
  EXPECT_EQ(eval("sessionStorage.k"), "first view");
}

}  // namespace
}  // namespace platform::web::testing

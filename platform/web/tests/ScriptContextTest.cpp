// The page environment on its own: document tree, selectors, events, timers
// and the page-facing objects, with a recording host in place of a web view.
#include "platform/web/engine/ScriptContext.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/web/dom/HtmlParser.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

// Stands in for the web view: it writes down what the page asks for and answers with fixed values.
// Nothing happens by itself, so the tests decide when a fetch completes, and no navigation changes
// the document.
class RecordingHost : public ScriptHost {
 public:
  // Records the request whatever the answer is; the answer is the value of allow.
  bool pageNavigate(PageNavigation kind, const std::string& url, const std::string& method,
                    const std::string& body) override {
    navigations.push_back({kind, url, method, body});
    return allow;
  }
  void historyGo(int delta) override { history.push_back(delta); }
  int historyLength() override { return 3; }
  void replaceDocumentUrl(const std::string& url) override { replacedUrl = url; }
  std::string userAgent() override { return "Test/1.0 (Phone; X)"; }
  std::string cookies(const std::string&) override { return cookieText; }
  void setCookie(const std::string&, const std::string& cookie) override { setCookies.push_back(cookie); }
  std::shared_ptr<ScriptFetchHandle> fetch(const ScriptFetch& request,
                                           std::function<void(const ScriptFetchResult&)> completion) override {
    // The two lists grow together, so pending[i] completes fetches[i]. The caller gets a null
    // handle, as there is nothing here to cancel.
    fetches.push_back(request);
    pending.push_back(std::move(completion));
    return nullptr;
  }
  void dialog(const std::string& kind, const std::string& message) override { dialogs.push_back(kind + ":" + message); }
  void documentWrite(const std::string& html) override { written += html; }
  std::pair<double, double> viewportSize() override { return {375, 667}; }

  struct Nav {
    PageNavigation kind;
    std::string url, method, body;
  };
  bool allow = true;
  std::vector<Nav> navigations;
  std::vector<int> history;
  std::string replacedUrl;
  // What document.cookie reads. Writes go to setCookies and leave this text as it is.
  std::string cookieText = "a=1; b=2";
  std::vector<std::string> setCookies;
  std::vector<ScriptFetch> fetches;
  std::vector<std::function<void(const ScriptFetchResult&)>> pending;
  std::vector<std::string> dialogs;
  std::string written;
};

class ScriptContextTest : public platform::testing::PlatformTest {
 protected:
  // The URL is set before the context is made, and relative addresses in the tests resolve against
  // it. The context takes a plain pointer to host. Meant to be called once in a test, as it does
  // not retire an earlier context.
  void load(const std::string& html, const std::string& url = "http://example.test/dir/page.html") {
    doc = dom::parseDocument(html);
    doc->setUrl(url);
    cx = ScriptContext::create(doc, &host);
  }
  void TearDown() override {
    // Retires the context while host and doc still exist. The last test has already retired its
    // own, so there this is a second call.
    retireContext(std::move(cx));
    PlatformTest::TearDown();
  }
  std::string eval(const std::string& script) { return cx->evaluateToString(script); }

  RecordingHost host;
  std::shared_ptr<dom::Document> doc;
  std::shared_ptr<ScriptContext> cx;
};

TEST_F(ScriptContextTest, EvaluationResultsAsText) {
  load("<p>x</p>");
  // Undefined, null, a thrown error, a toString that throws and a syntax error come out alike, as
  // empty text. That is why scripts elsewhere in these tests return a word such as 'no' or the
  // name of the exception when the difference matters.
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"1", "1"},
      {"1.5", "1.5"},
      {"'a' + 'b'", "ab"},
      {"true", "true"},
      {"undefined", ""},
      {"null", ""},
      {"({toString: function () { return 'obj'; }})", "obj"},
      {"[1, 2]", "1,2"},
      {"throw new Error('boom')", ""},
      {"({toString: function () { throw 1; }})", ""},
      {"syntax error here", ""},
      {"'\xE4\xB8\xAD\xE6\x96\x87'", "\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

TEST_F(ScriptContextTest, DocumentTreeThroughScript) {
  load("<html><head><title> My  Page </title></head><body><div id='a' class='x y'><p>one</p><p class='y'>two</p>"
       "</div><span>s</span></body></html>");
  // The title is trimmed and its inner run of spaces becomes one.
  EXPECT_EQ(eval("document.title"), "My Page");
  EXPECT_EQ(eval("document.body.tagName"), "BODY");
  // Asking twice for a node must give the same script object, or what a page stores on it would be
  // lost.
  EXPECT_EQ(eval("document.getElementById('a') === document.getElementById('a')"), "true");
  EXPECT_EQ(eval("document.getElementById('a').children.length"), "2");
  // Two matches: the div with both classes and the second paragraph.
  EXPECT_EQ(eval("document.getElementsByClassName('y').length"), "2");
  EXPECT_EQ(eval("document.getElementsByTagName('p')[1].textContent"), "two");
  EXPECT_EQ(eval("document.querySelector('div.x p.y').textContent"), "two");
  EXPECT_EQ(eval("document.querySelectorAll('#a > p').length"), "2");
  EXPECT_EQ(eval("document.querySelectorAll('body p, span').length"), "3");
  EXPECT_EQ(eval("document.querySelector('[class]').id"), "a");
  // :visible is no CSS selector, so the query has to throw and not merely find nothing.
  EXPECT_EQ(eval("try { document.querySelector('p:visible'); 'no' } catch (e) { e.name }"), "SyntaxError");

  // The variables d, s and a are globals that live on from one evaluation to the next, so the
  // order of these checks matters.
  EXPECT_EQ(eval("var d = document.createElement('div'); d.id = 'n'; d.innerHTML = '<b>bold</b> &amp; text';"
                 "document.body.appendChild(d); document.getElementById('n').firstChild.tagName"),
            "B");
  // Markup is written back with the ampersand escaped, while textContent gives the plain
  // character.
  EXPECT_EQ(eval("d.innerHTML"), "<b>bold</b> &amp; text");
  EXPECT_EQ(eval("d.textContent"), "bold & text");
  EXPECT_EQ(eval("d.parentNode === document.body"), "true");
  // Inserting a node that is already in the tree moves it: the span leaves its place after the div
  // and becomes the first child.
  EXPECT_EQ(eval("var s = document.querySelector('span'); document.body.insertBefore(s, document.body.firstChild);"
                 "document.body.firstChild === s && s.nextSibling.id === 'a'"),
            "true");
  // replaceChild returns the node it took out. The comparison is true, so the result is
  // s.parentNode, which is null and reads as empty text.
  EXPECT_EQ(eval("document.body.replaceChild(document.createTextNode('t'), s) === s && s.parentNode"), "");
  EXPECT_EQ(eval("d.remove(); document.getElementById('n')"), "");
  // A node may not contain itself; and d was removed above, so body no longer has it as a child.
  EXPECT_EQ(eval("try { d.appendChild(d); 'no' } catch (e) { e.name }"), "HierarchyRequestError");
  EXPECT_EQ(eval("try { document.body.removeChild(d); 'no' } catch (e) { e.name }"), "NotFoundError");

  EXPECT_EQ(eval("var a = document.getElementById('a'); a.setAttribute('data-k', 'v');"
                 "[a.getAttribute('data-k'), a.hasAttribute('data-k'), a.dataset.k].join()"),
            "v,true,v");
  EXPECT_EQ(eval("a.removeAttribute('data-k'); a.getAttribute('data-k')"), "");
  // The property name becomes its hyphenated form, and the declarations are written to the
  // attribute in the order they were set.
  EXPECT_EQ(eval("a.style.backgroundColor = 'red'; a.style.display = 'none';"
                 "[a.getAttribute('style'), a.style.display].join('|')"),
            "background-color: red; display: none;|none");
  EXPECT_EQ(eval("a.classList.add('z'); a.classList.remove('x'); a.className"), "y z");
  // Reading src gives the resolved address: from /dir/page.html, ../img/a.png leads to /img/a.png.
  EXPECT_EQ(eval("var img = document.createElement('img'); img.src = '../img/a.png'; img.src"),
            "http://example.test/img/a.png");
}

TEST_F(ScriptContextTest, EventsBubbleAndCanBeCancelled) {
  load("<body><div id='outer'><a id='link' href='next.html'><span id='in'>go</span></a></div></body>");
  // The capturing listener is added last but has to run first, because the way down to the target
  // comes before the way up.
  eval("var order = [];"
       "document.getElementById('outer').addEventListener('click', function (e) { order.push('outer:' + e.target.id); });"
       "document.addEventListener('click', function () { order.push('document'); });"
       "window.addEventListener('click', function () { order.push('window'); });"
       "document.getElementById('outer').addEventListener('click', function () { order.push('capture'); }, true);");
  eval("document.getElementById('in').click()");
  // The target stays the clicked span even in the listener of the outer div. No handler cancelled
  // the event, so the link around the span then navigates, its address resolved against /dir/.
  EXPECT_EQ(eval("order.join()"), "capture,outer:in,document,window");
  ASSERT_EQ(host.navigations.size(), 1u);
  EXPECT_EQ(host.navigations[0].kind, PageNavigation::Link);
  EXPECT_EQ(host.navigations[0].url, "http://example.test/dir/next.html");

  eval("document.getElementById('link').onclick = function (e) { e.preventDefault(); };"
       "document.getElementById('in').click()");
  // The link's handler cancels the click on its way up from the span, so the count stays at the
  // one navigation from before.
  EXPECT_EQ(host.navigations.size(), 1u);

  // dispatchEvent returns false once a listener has cancelled the event. The second dispatch finds
  // the listener removed, so it returns true and seen stays 1.
  EXPECT_EQ(eval("var ev = new Event('custom', {cancelable: true}); var seen = 0;"
                 "var h = function (e) { seen++; e.preventDefault(); };"
                 "document.body.addEventListener('custom', h); var r1 = document.body.dispatchEvent(ev);"
                 "document.body.removeEventListener('custom', h);"
                 "var r2 = document.body.dispatchEvent(new Event('custom', {cancelable: true}));"
                 "[r1, r2, seen].join()"),
            "false,true,1");
}

TEST_F(ScriptContextTest, TimersRunOnTheManualClock) {
  load("<p></p>");
  // The interval is due at 40, 80 and 120 ms, the timeout at 100. The interval clears itself from
  // inside its callback when the log has more than three entries.
  eval("var log = []; setTimeout(function (x) { log.push('t' + x); }, 100, 1);"
       "var i = setInterval(function () { log.push('i'); if (log.length > 3) clearInterval(i); }, 40);"
       "var dead = setTimeout(function () { log.push('never'); }, 50); clearTimeout(dead);");
  // Running until idle does not move the clock, so nothing is due yet.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(eval("log.join()"), "");
  RunLoop::main().advance(0.099);
  EXPECT_EQ(eval("log.join()"), "i,i");
  RunLoop::main().advance(0.001);
  EXPECT_EQ(eval("log.join()"), "i,i,t1");
  // At 120 ms the interval adds the fourth entry and clears itself, so the rest of the second adds
  // nothing. The fired, the cleared and the self-cleared timers are then all gone from the count.
  RunLoop::main().advance(1);
  EXPECT_EQ(eval("log.join()"), "i,i,t1,i");
  EXPECT_EQ(cx->activeTimerCount(), 0u);
}

TEST_F(ScriptContextTest, LocationHistoryNavigatorCookiesAndDialogs) {
  load("<p></p>", "http://example.test:8080/dir/page.html?q=1#top");
  EXPECT_EQ(eval("[location.protocol, location.host, location.hostname, location.port, location.pathname,"
                 " location.search, location.hash, location.origin].join('|')"),
            "http:|example.test:8080|example.test|8080|/dir/page.html|?q=1|#top|http://example.test:8080");
  // The host only records these, so the page keeps its address and each relative URL resolves
  // against the original one, port 8080 included.
  eval("location.href = '/other?x=1'");
  eval("window.location = 'third.html'");
  eval("location.replace('fourth.html')");
  eval("location.hash = 'sec'");
  ASSERT_EQ(host.navigations.size(), 4u);
  EXPECT_EQ(host.navigations[0].url, "http://example.test:8080/other?x=1");
  EXPECT_EQ(host.navigations[0].kind, PageNavigation::Location);
  EXPECT_EQ(host.navigations[1].url, "http://example.test:8080/dir/third.html");
  EXPECT_EQ(host.navigations[2].kind, PageNavigation::LocationReplace);
  // A new hash keeps the path and query and replaces just #top; it reaches the host as a
  // navigation like the others.
  EXPECT_EQ(host.navigations[3].url, "http://example.test:8080/dir/page.html?q=1#sec");

  // back() arrives as a step of -1.
  eval("history.back(); history.go(2)");
  EXPECT_EQ(host.history, (std::vector<int>{-1, 2}));
  EXPECT_EQ(eval("history.length"), "3");
  EXPECT_EQ(eval("navigator.userAgent"), "Test/1.0 (Phone; X)");
  EXPECT_EQ(eval("document.cookie"), "a=1; b=2");
  eval("document.cookie = 'c=3; path=/'");
  // The cookie line is handed on whole, with its attributes; taking it apart is left to the host.
  EXPECT_EQ(host.setCookies, (std::vector<std::string>{"c=3; path=/"}));
  EXPECT_EQ(eval("alert('hi'); 'after'"), "after");
  EXPECT_EQ(host.dialogs, (std::vector<std::string>{"alert:hi"}));
  EXPECT_EQ(eval("encodeURIComponent('a b&c')"), "a%20b%26c");
  EXPECT_EQ(eval("btoa('hello') + '|' + atob('aGVsbG8=')"), "aGVsbG8=|hello");
  // pushState may not change the origin, so an address on another host throws.
  EXPECT_EQ(eval("try { history.pushState(null, '', 'http://other.test/'); 'no' } catch (e) { e.name }"),
            "SecurityError");
}

TEST_F(ScriptContextTest, FormsSubmitTheirFields) {
  load("<form id='f' action='/post' method='post'><input name='user' value='a b'>"
       "<input type='checkbox' name='c' value='1'><input type='checkbox' name='d' checked>"
       "<select name='s'><option value='x'>X</option><option selected>Y</option></select>"
       "<textarea name='t'>long&amp;text</textarea><button id='go' name='b' value='ok'>Go</button></form>");
  eval("document.getElementById('go').click()");
  ASSERT_EQ(host.navigations.size(), 1u);
  EXPECT_EQ(host.navigations[0].kind, PageNavigation::Form);
  EXPECT_EQ(host.navigations[0].method, "POST");
  EXPECT_EQ(host.navigations[0].url, "http://example.test/post");
  // Fields come in tree order. The unchecked box c is left out, and d, checked but without a
  // value, sends "on". The option without a value sends its text, Y. The entity in the textarea
  // was parsed to a plain ampersand, which is then escaped as %26. The button is there because it
  // was the one clicked.
  EXPECT_EQ(host.navigations[0].body, "user=a+b&d=on&s=Y&t=long%26text&b=ok");
}

TEST_F(ScriptContextTest, XMLHttpRequestCompletesThroughTheHost) {
  load("<p></p>");
  // The handler is set after open(), so the change to state 1 is not in the log; the first one
  // seen is 2.
  eval("var states = []; var x = new XMLHttpRequest(); x.open('POST', 'api/do');"
       "x.setRequestHeader('X-A', '1');"
       "x.onreadystatechange = function () { states.push(x.readyState); };"
       "x.onload = function () { states.push('load:' + x.status + ':' + x.responseText + ':' + x.getResponseHeader('content-type')); };"
       "x.send('body');");
  ASSERT_EQ(host.fetches.size(), 1u);
  EXPECT_EQ(host.fetches[0].url, "http://example.test/dir/api/do");
  EXPECT_EQ(host.fetches[0].method, "POST");
  EXPECT_EQ(host.fetches[0].body.value_or(""), "body");
  ASSERT_EQ(host.fetches[0].headers.size(), 1u);
  ScriptFetchResult r;
  r.ok = true;
  r.status = 200;
  r.body = "{\"k\":1}";
  r.headers = {{"Content-Type", "application/json"}};
  // Completing the request by hand takes it through the remaining states and then onload. The
  // header is found although its name is asked for in lower case.
  host.pending[0](r);
  EXPECT_EQ(eval("states.join()"), "2,3,4,load:200:{\"k\":1}:application/json");

  eval("var err = ''; var y = new XMLHttpRequest(); y.open('GET', 'http://example.test/x');"
       "y.onerror = function () { err = 'error:' + y.readyState; }; y.send();");
  ScriptFetchResult failed;
  failed.errorCode = -1004;
  // This is the second fetch, hence index 1. A failed request ends in state 4 as well, but calls
  // onerror.
  host.pending[1](failed);
  EXPECT_EQ(eval("err"), "error:4");
}

// A page that signals the native side by appending and removing a new hidden
// frame each time leaves nothing behind: the frames' objects and their style
// declarations are collected once script lets go of them.
TEST_F(ScriptContextTest, ObjectsOfRemovedNodesAreCollected) {
  load("<html><body></body></html>");
  const std::string poke =
      "for (var i = 0; i < 1000; i++) { var f = document.createElement('iframe'); f.style.display = 'none';"
      " f.src = 'kvbridge:x'; document.documentElement.appendChild(f); document.documentElement.removeChild(f); }";
  eval(poke);
  cx->collectGarbage();
  // The baseline is taken after one round and a collection, so objects that stay around anyway are
  // already in it.
  std::size_t baseline = cx->nodeObjectCount();
  for (int round = 0; round < 100; ++round) eval(poke);  // 100,000 frames in all
  cx->collectGarbage();
  // One object kept in each of the 100 rounds would add 100 and fail this.
  EXPECT_LT(cx->nodeObjectCount(), baseline + 100);
  // The frames had a style set but neither listeners nor properties of the page's own, and none of
  // them counts as held.
  EXPECT_EQ(cx->heldNodeObjectCount(), 0u);
  EXPECT_EQ(doc->documentElement()->childNodes().size(), 2u);  // head and body only
}

// What a page put on node objects survives collection while script can reach
// the node: in the document, or in a detached tree that script holds only by
// another of its nodes.
TEST_F(ScriptContextTest, StateOnNodeObjectsOutlivesTheirReferences) {
  load("<html><body><div id='in'></div></body></html>");
  // The item is made inside a function so that no global refers to it; script can reach it only
  // through tree.
  eval("var log = [];"
       "document.getElementById('in').addEventListener('click', function () { log.push('in'); });"
       "document.getElementById('in').mark = 'kept';"
       "var tree = document.createElement('ul');"
       "(function () { var li = document.createElement('li'); li.id = 'li';"
       "  li.addEventListener('click', function () { log.push('li'); }); li.note = 'n'; tree.appendChild(li); })();");
  RunLoop::main().runUntilIdle();  // the sweep after the script
  EXPECT_EQ(cx->heldNodeObjectCount(), 1u);  // the div in the document; the li is kept by its tree
  cx->collectGarbage();
  eval("var li = tree.firstChild; li.click(); document.getElementById('in').click();");
  // Both listeners ran, in the order of the clicks, and the page's own properties note and mark
  // are still there.
  EXPECT_EQ(eval("log.join() + '|' + li.note + '|' + document.getElementById('in').mark"), "li,in|n|kept");

  // Once the tree is unreachable it goes, stateful objects included.
  std::size_t before = cx->nodeObjectCount();
  // Both globals have to go, since li alone would still lead to its parent and so to the whole
  // tree.
  eval("tree = null; li = null;");
  cx->collectGarbage();
  EXPECT_LT(cx->nodeObjectCount(), before);
  // The one left is the div, which is still in the document.
  EXPECT_EQ(cx->heldNodeObjectCount(), 1u);

  // A removed element with a listener is let go too, once it is unreachable.
  eval("var gone = document.getElementById('in'); gone.parentNode.removeChild(gone); gone = null;"
       "for (var i = 0; i < 100; i++) document.body.appendChild(document.createElement('p'));");
  cx->collectGarbage();
  // The hundred new paragraphs are in the document but carry no state, so they do not count as
  // held.
  EXPECT_EQ(cx->heldNodeObjectCount(), 0u);
}

TEST_F(ScriptContextTest, RetiredContextIgnoresLateCallbacks) {
  load("<p></p>");
  eval("var x = new XMLHttpRequest(); x.open('GET', '/a'); x.send(); setTimeout(function () {}, 10);");
  // The completion is copied out so that it can be called after the context is retired, like an
  // answer that arrives late.
  auto late = host.pending.at(0);
  // A second reference keeps the object itself alive, so the test can still call it once it is
  // retired.
  auto keep = cx;
  retireContext(std::move(cx));
  ScriptFetchResult r;
  r.ok = true;
  late(r);  // nothing runs and nothing breaks
  // Goes well past the 10 ms of the timer the page had set.
  RunLoop::main().advance(1);
  // In a live context this script gives "1"; a retired one evaluates nothing and returns empty
  // text.
  EXPECT_EQ(keep->evaluateToString("1"), "");
}

}  // namespace
}  // namespace platform::web

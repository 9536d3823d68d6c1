// MutationObserver: records of child-list, attribute and text changes, of
// the target or its subtree, with old values when asked, delivered to the
// callbacks as a microtask after the script that made the changes; takeRecords
// and disconnect; and the changes the parser makes after an observer started.
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

constexpr const char* kPage =
    "<ul id='list'><li id='one'>one</li><li id='two'>two</li></ul><p id='p' class='a'>text</p>"
    "<script>var log = [];"
    "function name(n) { return !n ? '-' : n.nodeType === 3 ? '#' + n.data : n.id || n.tagName; }"
    "function names(list) { return Array.prototype.map.call(list, name).join('+'); }"
    "function show(r) {"
    "  if (r.type === 'childList') return 'list ' + name(r.target) + ' +' + names(r.addedNodes) + ' -' +"
    "    names(r.removedNodes) + ' ' + name(r.previousSibling) + '|' + name(r.nextSibling);"
    "  if (r.type === 'attributes') return 'attr ' + name(r.target) + ' ' + r.attributeName + ' ' + r.oldValue;"
    "  return 'text ' + name(r.target) + ' ' + r.oldValue; }"
    "function watch(target, options, tag) {"
    "  var mo = new MutationObserver(function (records, self) {"
    "    log.push((tag || '') + records.map(show).join('; ') + (self === mo ? '' : ' (not itself)')); });"
    "  mo.observe(target, options); return mo; }"
    "var list = document.getElementById('list'), p = document.getElementById('p');"
    "</script>";

class MutationObserverTest : public PageCasesTest {
 protected:
  // Runs the script, then what it queued; the log the callbacks wrote.
  std::string after(const std::string& script) {
    std::string result = evalCase(script);
    RunLoop::main().runUntilIdle();
    return result + "=>" + eval("log.join(' / ')");
  }
};

TEST_F(MutationObserverTest, RecordsOfEachKindReachTheCallbackAfterTheScript) {
  struct Row {
    const char* script;
    const char* expected;
  };
  const Row rows[] = {
      {"watch(list, {childList: true});"
       "var li = document.createElement('li'); li.id = 'three'; list.appendChild(li);"
       "list.insertBefore(document.createTextNode('t'), list.firstChild); list.removeChild(document.getElementById('two'));"
       "log.length",
       "0=>list list +three - two|-; list list +#t - -|one; list list + -two one|three"},
      // One record for a change that replaces every child; one for a fragment's children.
      {"watch(list, {childList: true}); list.innerHTML = '<li id=\"x\"></li><li id=\"y\"></li>';"
       "var f = document.createDocumentFragment(); f.appendChild(document.createElement('b'));"
       "f.appendChild(document.createElement('i')); list.appendChild(f); ''",
       "=>list list +x+y -one+two -|-; list list +B+I - y|-"},
      // Moving a node records its removal from the old parent first.
      {"watch(document.body, {childList: true, subtree: true}); p.appendChild(document.getElementById('one')); ''",
       "=>list list + -one -|two; list p +one - #text|-"},
      {"watch(p, {attributes: true, attributeOldValue: true}); p.className = 'b'; p.setAttribute('data-k', 'v');"
       "p.removeAttribute('class'); ''",
       "=>attr p class a; attr p data-k null; attr p class b"},
      // A filter; old values only when asked; attributeOldValue alone means attributes.
      {"watch(p, {attributeFilter: ['title']}); watch(p, {attributeOldValue: true}, 'old: ');"
       "p.id = 'q'; p.title = 't'; ''",
       "=>attr q title null / old: attr q id p; attr q title null"},
      {"watch(p, {characterData: true, characterDataOldValue: true, subtree: true});"
       "p.firstChild.data = 'changed'; p.firstChild.nodeValue = 'again'; ''",
       "=>text #again text; text #again changed"},
      // Without subtree only the target's own changes count.
      {"watch(list, {childList: true, characterData: true, attributes: true});"
       "document.getElementById('one').title = 'x'; document.getElementById('one').firstChild.data = 'y';"
       "document.getElementById('one').appendChild(document.createElement('b')); 'none'",
       "none=>"},
      // Watching a node and its ancestor with subtree gives each observer one record.
      {"var mo = new MutationObserver(function (rs) { log.push(rs.length + ' ' + rs.map(show).join()); });"
       "mo.observe(list, {childList: true}); mo.observe(document.body, {childList: true, subtree: true});"
       "list.appendChild(document.createElement('li')); ''",
       "=>1 list list +LI - two|-"},
      // A microtask: after the script, among promise callbacks in the order they were queued.
      {"Promise.resolve().then(function () { log.push('before'); }); watch(p, {attributes: true});"
       "p.title = 'x'; Promise.resolve().then(function () { log.push('after'); }); log.push('sync'); ''",
       "=>sync / before / attr p title null / after"},
      // Observers are called in the order they were made, with the records of changes their callbacks make.
      {"watch(p, {attributes: true}, 'second: ');"
       "var first = new MutationObserver(function (rs) { log.push('first: ' + rs.map(show).join());"
       "  list.appendChild(document.createElement('b')); });"
       "first.observe(list, {attributes: true});"
       "watch(list, {childList: true}, 'third: ');"
       "list.title = 't'; p.title = 'u'; ''",
       "=>second: attr p title null / first: attr list title null / third: list list +B - two|-"},
      {"var mo = watch(p, {attributes: true}); p.title = 'a'; var taken = mo.takeRecords();"
       "p.title = 'b'; mo.disconnect(); p.title = 'c'; taken.map(show).join() + ' ' + mo.takeRecords().length",
       "attr p title null 0=>"},
      {"var mo = watch(p, {attributes: true}); mo.disconnect(); mo.observe(p, {childList: true});"
       "p.title = 'x'; p.appendChild(document.createElement('b')); ''",
       "=>list p +B - #text|-"},
      {"try { new MutationObserver(function () {}).observe(p, {}); 'no' } catch (e) { e.name }", "TypeError=>"},
      {"try { new MutationObserver(function () {}).observe(p, {attributes: false, attributeOldValue: true}); 'no' }"
       " catch (e) { e.name }",
       "TypeError=>"},
      {"try { new MutationObserver(); 'no' } catch (e) { e.name }", "TypeError=>"},
      {"try { new MutationObserver(function () {}).observe({}, {childList: true}); 'no' } catch (e) { e.name }",
       "TypeError=>"},
  };
  for (const auto& r : rows) {
    load(kPage);
    EXPECT_EQ(after(r.script), r.expected) << r.script;
  }
}

TEST_F(MutationObserverTest, ChangesOfTheParserAfterTheObserverStarted) {
  load("<html><head><script>var seen = [];"
       "new MutationObserver(function (records) { records.forEach(function (r) {"
       "  Array.prototype.forEach.call(r.addedNodes, function (n) { if (n.id) seen.push(n.id); }); }); })"
       ".observe(document, {childList: true, subtree: true});</script></head>"
       "<body><div id='a'><span id='b'></span></div><p id='c'></p></body></html>");
  EXPECT_EQ(eval("seen.join()"), "a,b,c");
}

}  // namespace
}  // namespace platform::web::testing

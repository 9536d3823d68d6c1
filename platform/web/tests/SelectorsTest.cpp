// CSS3 selectors of querySelector(All), matches and closest.
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

using SelectorsTest = PageCasesTest;

// The list items sit in one parent so that positions are easy to count: a to e are 1 to 5, and
// only e is empty. The last two elements hold a non-ASCII id and a replacement character, as
// targets for the escape rows.
constexpr const char* kList =
    "<ul id='u'><li id='a' class='x'>a</li><li id='b' lang='en-US'>b</li><li id='c' class='x y'>c</li>"
    "<li id='d' data-k='Value'>d</li><li id='e'></li></ul><p id='p1'>p</p><span id='s'>s</span><p id='p2'>q</p>"
    "<i id='\xE4\xB8\xAD'></i><i id='z' data-z='\xEF\xBF\xBDx'></i>";

// The ids of what a selector finds in the list page, or "threw" when it is not valid.
std::string ids(const char* selector) {
  // The selector is pasted into a double-quoted JavaScript string, so it must not contain a double
  // quote, and its backslashes are unescaped once more there. A thrown exception comes back as its
  // name, which keeps an invalid selector apart from one that matches nothing.
  return std::string("(function () { try { return Array.prototype.map.call(document.querySelectorAll(\"") + selector +
         "\"), function (e) { return e.id; }).join(); } catch (e) { return e.name; } })()";
}

TEST_F(SelectorsTest, PseudoClassesCombinatorsAndAttributeOperators) {
  struct Row {
    const char* selector;
    // Ids in document order joined by commas, or the exception's name.
    const char* expected;
  };
  // For -n+2, n = 0 gives 2 and n = 1 gives 1, hence a and b. Four backslashes here are two in the
  // script and one in the selector, so the escape 61 reads as "a". An escaped zero becomes the
  // replacement character, and the space after it only ends the escape. The :root row matches the
  // html element, whose id is empty, so it reads the same as no match. One bad part, as in "*,:x",
  // makes the whole list invalid.
  const Row rows[] = {
      {"li:first-child", "a"},
      {"li:last-child", "e"},
      {"li:nth-child(2n+1)", "a,c,e"},
      {"li:nth-child(odd)", "a,c,e"},
      {"li:nth-child(even)", "b,d"},
      {"li:nth-child(-n+2)", "a,b"},
      {"li:nth-child( 3 )", "c"},
      {"li:nth-last-child(2)", "d"},
      {"p:first-of-type, p:last-of-type", "p1,p2"},
      {"span:only-of-type", "s"},
      {"li:not(.x)", "b,d,e"},
      {"li:not(.x, #b)", "d,e"},
      {"li:not(:first-child):not(:last-child)", "b,c,d"},
      {"li:empty", "e"},
      {"#a + li", "b"},
      {"#c ~ li", "d,e"},
      {"#a ~ .x", "c"},
      {"ul + p ~ p", "p2"},
      {"body > ul > li.x.y", "c"},
      {"[lang|=en]", "b"},
      {"[class~=y]", "c"},
      {"[data-k^=Val]", "d"},
      {"[data-k$='ue']", "d"},
      {"[data-k*=alu]", "d"},
      {"[data-k=value]", ""},
      {"[data-k=value i]", "d"},
      {"[id=\\\\61]", "a"},
      {"#\\\\4e2d", "\xE4\xB8\xAD"},
      {"[data-z='\\\\0 x']", "z"},
      {":root", ""},
      {"li:hover", ""},
      {"li:visible", "SyntaxError"},
      {"li:eq(0)", "SyntaxError"},
      {"li::before", "SyntaxError"},
      {"*,:x", "SyntaxError"},
      {"li >", "SyntaxError"},
      {"[data-k!=x]", "SyntaxError"},
  };
  // One load serves all the rows, since the queries leave the page unchanged.
  load(kList);
  for (const auto& r : rows) EXPECT_EQ(eval(ids(r.selector)), r.expected) << r.selector;
}

TEST_F(SelectorsTest, FormStatesMatchesAndClosest) {
  // The :checked case follows the current state, not the attribute; o1 is found because a
  // single-choice select without a chosen option selects its first. In the second case an input
  // inside the legend of a disabled fieldset stays enabled, and the empty entry before "off" is
  // the fieldset itself, which has no id. In the last, closest starts at the element itself, and
  // its null for "ul" joins as an empty entry.
  run({
      {"<input id='c1' type='checkbox' checked><input id='c2' type='checkbox'><input id='r' type='radio'>"
       "<select id='s'><option id='o1'>1</option><option id='o2'>2</option></select>",
       "document.getElementById('c1').checked = false; document.getElementById('c2').checked = true;"
       "Array.prototype.map.call(document.querySelectorAll(':checked'), function (e) { return e.id; }).join()",
       "c2,o1"},
      {"<fieldset disabled><legend><input id='inLegend'></legend><input id='off'></fieldset>"
       "<input id='on'><button id='b' disabled>b</button><a id='l' href='#'>l</a>",
       "function q(s) { return Array.prototype.map.call(document.querySelectorAll(s), function (e) { return e.id; }).join(); }"
       "[q('input:enabled'), q(':disabled'), q(':link')].join('|')",
       "inLegend,on|,off,b|l"},
      {"<div id='outer' class='box'><section><p id='p' class='t'>x</p></section></div>",
       "var p = document.getElementById('p');"
       "[p.matches('.box p.t'), p.matches('div > p'), p.webkitMatchesSelector('section > :first-child'),"
       " p.closest('.box').id, p.closest('p').id, p.closest('ul'), document.querySelector('html').matches(':root')].join()",
       "true,false,true,outer,p,,true"},
  });
}

}  // namespace
}  // namespace platform::web::testing

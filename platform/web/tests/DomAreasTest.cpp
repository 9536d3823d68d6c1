// Everyday DOM of pages: named attributes, on<event> handlers, node
// constants, dataset keys, live collections, inline style values and
// transitions, mouse and keyboard events.
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

using DomAreasTest = PageCasesTest;

// Markup, property and listener handlers are checked against each other here. The blank field in
// "3,t,1,title,,id" is getNamedItem('none'): join() writes null and undefined as empty text, so
// blanks in expected strings across these tables are results too. The lookup of 'TITLE' finds the
// attribute by its lower-case name.
TEST_F(DomAreasTest, NamedAttributesAndEventHandlerProperties) {
  // In the n row the first click makes 1, the click after onclick = null adds nothing, and the
  // last handler adds 10. Returning false cancels that cancelable event, so dispatchEvent gives
  // false. The last two rows fix a handler's place: assigning over a handler keeps its slot (prop
  // still runs before listener), while setting null gives the slot up, so the next handler joins
  // at the end (first,last,again).
  run({
      {"<div id='d' title='t' data-x='1'></div>",
       "var a = document.getElementById('d').attributes;"
       "[a.length, a.title.value, a['data-x'].value, a.getNamedItem('TITLE').name, a.getNamedItem('none'), a[0].name].join()",
       "3,t,1,title,,id"},
      // jQuery 1.12's start-up test of focusin support.
      {"<div id='d'></div>",
       "var d = document.getElementById('d'); d.setAttribute('onfocusin', 't');"
       "[d.attributes['onfocusin'].expando === false, 'onfocusin' in window, 'onclick' in d, 'onsubmit' in window].join()",
       "false,false,true,true"},
      {"<div id='d'></div>", "var d = document.getElementById('d'); [d.onclick, window.onload, document.onclick].join('|')",
       "||"},
      {"<button id='b' onclick=\"window.log = (window.log || '') + 'attr:' + this.id + ':' + event.type\">b</button>",
       "var b = document.getElementById('b'); b.click(); [typeof b.onclick, log].join()", "function,attr:b:click"},
      {"<button id='b'>b</button>",
       "var b = document.getElementById('b'), n = 0; b.onclick = function () { n++; }; b.click();"
       "b.onclick = null; b.click(); b.onclick = function () { n += 10; return false; };"
       "var r = b.dispatchEvent(new Event('click', {cancelable: true})); [n, r, b.onclick === null].join()",
       "11,false,false"},
      // Setting the attribute afterwards replaces a property handler.
      {"<p id='p'></p>",
       "var p = document.getElementById('p'), out = []; p.onclick = function () { out.push('prop'); };"
       "p.setAttribute('onclick', \"out.push('attr')\"); p.click(); out.join()",
       "attr"},
      {"<body onload=\"window.loaded = 'body'\"><script>window.onresize = function () {};</script></body>",
       "[window.loaded, typeof window.onresize, typeof window.onload, typeof document.body.onload].join()",
       "body,function,function,object"},
      {"<script>window.onload = function (e) { document.title = 'loaded:' + e.type; };</script>", "document.title",
       "loaded:load"},
      // A handler property takes its turn among the listeners when first set; one from markup comes first.
      {"<button id='b' onclick=\"order.push('attr')\">b</button><script>var order = [];</script>",
       "var b = document.getElementById('b'); b.addEventListener('click', function () { order.push('listener'); });"
       "b.click(); b.onclick = function () { order.push('prop'); }; b.click(); order.join()",
       "attr,listener,prop,listener"},
      {"<p id='p'></p>",
       "var p = document.getElementById('p'), order = [];"
       "p.addEventListener('click', function () { order.push('first'); }); p.onclick = function () { order.push('prop'); };"
       "p.addEventListener('click', function () { order.push('last'); }); p.click();"
       "p.onclick = null; p.onclick = function () { order.push('again'); }; p.click(); order.join()",
       "first,prop,last,first,last,again"},
  });
}

// The positions are bit sums: 4 is following and 2 preceding, 20 is 16 (contained by) plus 4, and
// 10 is 8 (contains) plus 2. The element that was not inserted is masked with & 1 because the
// other bits for disconnected nodes are left to the implementation.
TEST_F(DomAreasTest, ConstantsDatasetAndDocumentPosition) {
  // In the dataset row data-two-words must read as twoWords, and a key written by script must show
  // up in Object.keys and JSON.stringify after those from markup. The text ends in a bare
  // separator because ds.missing is undefined.
  run({
      {"<p id='p'>t</p>",
       "var p = document.getElementById('p');"
       "[document.DOCUMENT_NODE, p.ELEMENT_NODE, p.firstChild.TEXT_NODE, Node.COMMENT_NODE, p.nodeType === Node.ELEMENT_NODE].join()",
       "9,1,3,8,true"},
      {"<div id='d' data-first='1' data-two-words='2' title='x'></div>",
       "var ds = document.getElementById('d').dataset; ds.third = '3';"
       "[Object.keys(ds).join('+'), JSON.stringify(ds), 'twoWords' in ds, ds.missing].join('|')",
       "first+twoWords+third|{\"first\":\"1\",\"twoWords\":\"2\",\"third\":\"3\"}|true|"},
      {"<div id='a'><p id='p1'></p></div><div id='b'><p id='p2'></p></div>",
       "function $(i) { return document.getElementById(i); }"
       "[$('p1').compareDocumentPosition($('p2')), $('p2').compareDocumentPosition($('p1')),"
       " $('a').compareDocumentPosition($('p1')), $('p1').compareDocumentPosition($('a')),"
       " $('a').compareDocumentPosition(document.createElement('i')) & 1].join()",
       "4,2,20,10,1"},
  });
}

// Each collection is fetched before the change and read after it, so a collection that copied its
// nodes would return the old counts. The list is not fetched again in the class row, which is the
// point of it.
TEST_F(DomAreasTest, CollectionsAreLive) {
  // Row one: the added li and text node take childNodes from 1 to 3, but children and the li list
  // to 2, as text is no element. Row two: giving the second paragraph class a makes 2 matches, and
  // clearing the first leaves 1, so list[0] has become the paragraph "2". Row three: names and ids
  // reach form controls, yet Object.keys lists just the indexes, "01".
  run({
      {"<ul id='u'><li>1</li></ul>",
       "var u = document.getElementById('u'), kids = u.childNodes, els = u.children, lis = document.getElementsByTagName('li');"
       "var before = [kids.length, els.length, lis.length].join();"
       "u.appendChild(document.createElement('li')); u.appendChild(document.createTextNode(' '));"
       "[before, kids.length, els.length, lis.length, lis[1].tagName, lis.item(5), lis[9]].join()",
       "1,1,1,3,2,2,LI,,"},
      {"<p class='a'>1</p><p>2</p>",
       "var list = document.getElementsByClassName('a'), n0 = list.length;"
       "document.getElementsByTagName('p')[1].className = 'a b';"
       "var n1 = list.length; list[0].className = ''; [n0, n1, list.length, list[0].textContent].join()",
       "1,2,1,2"},
      {"<form name='f'><input name='q'><input name='r' id='rid'></form>",
       "var f = document.forms[0]; var all = [];"
       "for (var x of document.getElementsByTagName('input')) all.push(x.name);"
       "document.getElementsByName('q')[0].name = 'z';"
       "[document.forms.length, document.forms.f === f, f.elements.length, f.elements.rid.name,"
       " f.elements.namedItem('r').name, all.join('+'), document.getElementsByName('q').length,"
       " Array.prototype.slice.call(f.elements).length, Object.keys(f.elements).join('')].join()",
       "1,true,2,r,r,q+r,0,2,01"},
  });
}

// Inline style gives values back as browsers write them; a transition of an
// inline change ends with transitionend after its time on the run loop's clock.
TEST_F(DomAreasTest, InlineStyleValuesAndTransitions) {
  // Numbers are rewritten in shortest form (010.50px to 10.5px, +2px to 2px) and colours as rgb or
  // rgba. In #0f08 the alpha digit 8 doubles to 88 hex, 136 of 255, hence 0.533333; an alpha of 1
  // turns rgba into rgb. Keywords lose their capitals, but font names and URLs must keep theirs.
  // Assigning '' removes the property, leaving length 0. In initMouseEvent the final 9 and 8 are
  // clientX and clientY.
  run({
      {"<p id='p' style='opacity: .5; COLOR: #F00; margin: 010.50px 0 +2px'></p>",
       "var s = document.getElementById('p').style; [s.opacity, s.color, s.margin, s.cssText].join('|')",
       "0.5|rgb(255, 0, 0)|10.5px 0 2px|opacity: 0.5; color: rgb(255, 0, 0); margin: 10.5px 0 2px;"},
      {"<p id='p'></p>",
       "var s = document.getElementById('p').style; s.color = '#0f08'; s.backgroundColor = 'rgba(1,2,3,1)';"
       "s.display = 'BLOCK'; s.fontFamily = 'Noto Sans'; s.backgroundImage = 'url(A.PNG)';"
       "s.width = 'calc(100% - 10px)'; [s.color, s.backgroundColor, s.display, s.fontFamily, s.backgroundImage, s.width].join('|')",
       "rgba(0, 255, 0, 0.533333)|rgb(1, 2, 3)|block|Noto Sans|url(A.PNG)|calc(100% - 10px)"},
      {"<p id='p'></p>", "var s = document.getElementById('p').style; s.opacity = '.25'; s.opacity = ''; s.cssText + '|' + s.length",
       "|0"},
      {"<p id='p'></p>",
       "var p = document.getElementById('p'); [p.offsetParent.tagName, document.body.offsetParent,"
       " document.documentElement.offsetParent].join()",
       "BODY,,"},
      {"<p id='p'></p>",
       "var seen = []; document.getElementById('p').addEventListener('click', function (e) {"
       " seen.push(e.clientX, e.pageX, e.which, e.ctrlKey, e instanceof UIEvent); });"
       "document.getElementById('p').dispatchEvent(new MouseEvent('click', {clientX: 3, ctrlKey: true}));"
       "var k = new KeyboardEvent('keydown', {key: 'Enter', keyCode: 13}); seen.push(k.which, k.key);"
       "var old = document.createEvent('MouseEvents'); old.initMouseEvent('click', true, true, window, 0, 0, 0, 9, 8);"
       "seen.push(old.clientY, old.bubbles); seen.join()",
       "3,3,1,true,true,13,Enter,8,true"},
  });
  // The listener sits on the body, so an entry also proves that the event bubbles, with e.target
  // still the paragraph. Each entry holds property, elapsed time, target id and the milliseconds
  // since t0.
  load("<p id='p' style='transition: opacity 0.3s ease 0.1s'></p><script>var ends = [];"
       "document.body.addEventListener('transitionend', function (e) {"
       " ends.push(e.propertyName + ':' + e.elapsedTime + ':' + e.target.id + '@' + Math.round(performance.now() - t0)); });"
       "var t0 = performance.now();</script>");
  // Two properties change but the transition names opacity alone; the colour change must leave no
  // entry in ends.
  eval("var p = document.getElementById('p'); p.style.opacity = '0'; p.style.color = 'red';");
  // The end is due at 0.1 s delay plus 0.3 s duration, 0.4 s. Stopping at 0.39 s shows that the
  // delay is counted and nothing fires early.
  RunLoop::main().advance(0.39);
  EXPECT_EQ(eval("ends.join()"), "");
  // This brings the clock to 0.41 s, just past the due time.
  RunLoop::main().advance(0.02);
  // elapsedTime is the duration without the delay, 0.3. The stamp is 400 and not 410, so the
  // handler must see the clock at the moment the event was due, not at the end of the advance.
  EXPECT_EQ(eval("ends.join()"), "opacity:0.3:p@400");
  // A change of the same property starts it again; a property the transition does not name ends at once.
  eval("p.style.cssText = 'transition-property: width, opacity; transition-duration: 200ms; width: 5px; opacity: 1';"
       "ends = []; t0 = performance.now(); setTimeout(function () { p.style.width = '6px'; }, 100);");
  // One advance has to run the 100 ms timer, start the width transition from inside it and also
  // reach that transition's end.
  RunLoop::main().advance(1.0);
  // Assigning cssText replaces the whole inline style, including the earlier 0.1 s delay, so
  // opacity ends at 200. Width is set to 5px at the start and to 6px by the timer at 100, which
  // gives one end at 100 + 200 = 300 and none at 200.
  EXPECT_EQ(eval("ends.join()"), "opacity:0.2:p@200,width:0.2:p@300");
}

}  // namespace
}  // namespace platform::web::testing

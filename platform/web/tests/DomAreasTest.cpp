// Everyday DOM of pages: named attributes, on<event> handlers, node
// constants, dataset keys and live collections.
#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

using DomAreasTest = PageCasesTest;

TEST_F(DomAreasTest, NamedAttributesAndEventHandlerProperties) {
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
  });
}

TEST_F(DomAreasTest, ConstantsDatasetAndDocumentPosition) {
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

TEST_F(DomAreasTest, CollectionsAreLive) {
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

}  // namespace
}  // namespace platform::web::testing

// jQuery 1.12, jQuery 3 and Zepto 1.2 on the page's document: ready
// handlers, selectors with pseudo-classes, contents and attributes, classes
// and iteration give what a browser gives.
#include "platform/web/tests/LibraryCases.h"

namespace platform::web::testing {
namespace {

using LibraryDomTest = LibraryCasesTest;

// Many expected texts are counts over this whole markup, so an added element or id changes rows
// that seem unrelated: the four inputs and the select make $(':input').length 5, and c2 is matched
// as the id ending in "2". There is no white space between the elements, so $('#box').contents()
// has 3 nodes and not the text nodes a line break would add.
constexpr const char* kList =
    "<ul id='list'><li class='a'>one</li><li class='b'>two</li><li class='a b'>three</li><li>four</li></ul>"
    "<div id='box'><p>first</p><span>s</span><p class='last'>last</p></div>"
    "<form id='f'><input type='checkbox' id='c1' checked><input type='checkbox' id='c2'>"
    "<input type='text' id='t' disabled value='v'><input type='radio' name='r' value='x' checked>"
    "<select id='s'><option>a</option><option selected>b</option></select></form>";

// run evaluates a row's script after the page has finished loading, so these handlers are added to
// a document that is ready already. To have one wait for the parser, the "parsed" row puts its
// script into the snippet, ahead of the element it looks for: the count 1 shows that the handler
// ran after #late came into the tree.
TEST_P(LibraryDomTest, ReadyHandlers) {
  // out returns undefined, which run does not log, so a script ending in out('sync') adds no entry
  // of its own. In the last row the load event is already over when the handler is added: the text
  // is "added" alone, and a "late load" entry would mean that the event was fired again or
  // replayed to the late handler.
  check({
      // Once the document is ready, jQuery 1 and Zepto call a new handler at once, jQuery 3 after the script.
      {"<p id='p'>x</p>", "$(function () { out('ready', $('#p').length); }); out('sync');", "ready 1 | sync",
       kJQuery1 | kZepto},
      {"<p id='p'>x</p>", "$(function () { out('ready', $('#p').length); }); out('sync');", "sync | ready 1",
       kJQuery3},
      {"<p id='p'>x</p>", "$(document).ready(function ($$) { out('doc ready', $$ === $); }); ''",
       "doc ready true"},
      // A handler added in the page's own script runs once the document is parsed.
      {"<script>$(function () { out('parsed', $('#late').length); });</script><b id='late'></b>", "",
       "parsed 1"},
      {"", "$(window).on('load', function () { out('late load'); }); 'added'", "added", kJQuery},
  });
}

// Standard selectors and the libraries' own extensions are mixed here, and they count differently.
// nth-child starts at 1, so li:nth-child(2n) gives two and four; :eq, :lt, :gt, :even and :odd
// start at 0, so li:even takes one and three, and li:gt(1) leaves three and four.
TEST_P(LibraryDomTest, SelectorsWithPseudoClasses) {
  // Matches come once each and in document order. For 'li.b + li' the item after two is three and
  // the one after three is four, which gives "threefour"; 'li.a ~ li' finds four after both one
  // and three but counts it once, so 3. li:contains(t) finds two and three. not('.a') leaves two
  // and four, and add('#box') makes that 3. p:has(span) is 0 since the span is a sibling of the
  // paragraphs, while the div around them makes div:has(span) 1.
  check({
      {kList, "$('#list li').length", "4"},
      {kList, "$('li.a').length + ' ' + $('li.a.b').text()", "2 three"},
      {kList, "$('#list > li:first-child').text() + ' ' + $('#list li:last-child').text()", "one four"},
      {kList, "$('li:nth-child(2n)').map(function () { return $(this).text(); }).get().join()", "two,four"},
      {kList, "$('li:not(.a)').length", "2"},
      {kList, "$('li.b + li').text() + ' ' + $('li.a ~ li').length", "threefour 3"},
      {kList, "$('input:checked').length + ' ' + $('input:disabled').attr('id')", "2 t"},
      // jQuery's own pseudo-classes; Zepto's selector module has some of them, querySelectorAll none.
      {kList, "$(':checkbox').length + ' ' + $('#f :text').attr('id') + ' ' + $(':radio:checked').val()", "2 t x",
       kJQuery},
      {kList, "try { $(':checkbox'); 'no' } catch (e) { e.name }", "SyntaxError", kZepto},
      {kList, "$('li:first').text() + ' ' + $('li:last').text() + ' ' + $('li:eq(1)').text()", "one four two"},
      {kList, "$('li:gt(1)').length + ' ' + $('li:lt(1)').length + ' ' + $('li:even').length + ' ' + $('li:odd').length",
       "2 1 2 2", kJQuery},
      {kList, "$('li:contains(t)').length + ' ' + $('p:has(span)').length + ' ' + $('div:has(span)').length",
       "2 0 1"},
      {kList, "$('option:selected').text() + ' ' + $('#s').find(':selected').length", "b 1"},
      {kList, "$('[type=checkbox]').length + ' ' + $('input[type^=ra]').val() + ' ' + $('[id$=\"2\"]').attr('id')",
       "2 x c2"},
      {kList, "$('#box').children('p').length + ' ' + $('#box p').filter('.last').text()", "2 last"},
      {kList, "$('#box span').closest('div').attr('id') + ' ' + $('span').parent().is('#box')", "box true"},
      {kList, "$('li').eq(2).next().text() + ' ' + $('li').eq(2).prev().text() + ' ' + $('li').eq(2).siblings().length",
       "four two 3"},
      {kList, "$('#box :header').length + ' ' + $(':input').length + ' ' + $('li:parent').length", "0 5 4", kJQuery},
      {kList, "try { $('li::nonsense'); 'no' } catch (e) { 'threw' }", "threw", kJQuery},
      {kList, "$('input[name=\"r\"]').val() + ' ' + $('#list li:nth-of-type(3)').text() + ' ' + $('li', '#list').length",
       "x three 4"},
      {kList, "$('#list li').index($('.b').first()) + ' ' + $('.b').last().index() + ' ' + $('li').is('.b')", "1 2 true", kAll,
       // Zepto's is() looks at the first element only.
       "1 2 false"},
      {kList, "$('li').not('.a').add('#box').length + ' ' + $('li').slice(1, 3).text() + ' ' + $('li').filter(':odd').length",
       "3 twothree 2", kJQuery},
      {kList, "$('#box').find('p').end().attr('id') + ' ' + $('#box').contents().length + ' ' + $('#box').has('span').length",
       "box 3 1", kJQuery},
      {kList, "$.contains(document.documentElement, $('#box')[0]) + ' ' + $.contains($('#box')[0], document.body)",
       "true false", kJQuery},

  });
}

// Several rows set the markup's attribute against the element's live property. attr('href') gives
// "x.html" as written, prop('href') the address resolved against /page/index.html, with PORT
// filled in by check. Likewise val('typed') and prop('checked', true) change the state and leave
// the attributes as they were.
TEST_P(LibraryDomTest, ContentsAndAttributes) {
  // String(...) around attr is needed where undefined is the answer, because run logs no entry for
  // a bare undefined. data() converts what it reads: 'true' becomes a boolean and '{"a":1}' an
  // object, and data-user-id is found as userId. The list row goes b, then a,b, then a,b,c, and
  // after() puts a2 behind the first item. The table markup has no tbody; the 1 comes from the
  // parser, which adds one. detach keeps the click handler, so "kept" is logged once b is in #e.
  check({
      {"<p id='p'>Hello <b>world</b></p>", "$('#p').text() + '|' + $('#p').html()", "Hello world|Hello <b>world</b>"},
      {"<p id='p'>x</p>", "$('#p').text('<i>safe</i>'); $('#p').html() + ' ' + $('#p').children().length",
       "&lt;i&gt;safe&lt;/i&gt; 0"},
      {"<p id='p'>x</p>", "$('#p').html('<i>a</i><i>b</i>'); $('#p i').length + ' ' + $('#p').text()", "2 ab"},
      {"<a id='a' href='x.html' title='t'>link</a>",
       "$('#a').attr('title') + ' ' + $('#a').attr('href') + ' ' + $('#a').prop('href')",
       "t x.html http://127.0.0.1:PORT/page/x.html"},
      {"<a id='a'>x</a>", "$('#a').attr({title: 'one', 'data-k': 'v'}); $('#a').attr('title') + ' ' + $('#a').data('k')",
       "one v"},
      {"<a id='a' title='t'>x</a>", "$('#a').removeAttr('title'); String($('#a').attr('title'))", "undefined"},
      {"<input id='i' value='start'>", "$('#i').val('typed'); $('#i').val() + ' ' + $('#i').attr('value')",
       "typed start"},
      {"<select id='s'><option value='1'>a</option><option value='2'>b</option></select>",
       "$('#s').val('2'); $('#s').val() + ' ' + $('#s option:selected').text() + ' ' + $('#s')[0].selectedIndex",
       "2 b 1"},
      {"<select id='s' multiple><option>a</option><option>b</option><option>c</option></select>",
       "$('#s').val(['a', 'c']); $('#s').val().join()", "a,c", kAll,
       // Zepto sets the value "a,c", which no option has: none stays selected.
       ""},
      {"<input type='checkbox' id='c'>",
       "$('#c').prop('checked', true); $('#c').prop('checked') + ' ' + $('#c').is(':checked') + ' ' + "
       "String($('#c').attr('checked'))",
       "true true undefined"},
      {"<input type='checkbox' id='c' checked>", "$('#c').prop('checked') + ' ' + $('#c').attr('checked')",
       "true checked", kAll, "true "},
      {"<textarea id='t'>inside</textarea>", "$('#t').val()", "inside"},
      {"<div id='d' data-user-id='7' data-flag='true' data-obj='{\"a\":1}'></div>",
       "var d = $('#d').data(); [$('#d').data('userId'), typeof $('#d').data('flag'), $('#d').data('obj').a].join()",
       "7,boolean,1"},
      {"<ul id='u'></ul>",
       "$('#u').append('<li>b</li>').prepend('<li>a</li>'); $('<li>c</li>').appendTo('#u');"
       "$('#u li').first().after('<li>a2</li>'); $('#u li').map(function () { return $(this).text(); }).get().join()",
       "a,a2,b,c"},
      {"<div id='d'><p>1</p><p>2</p></div>",
       "$('#d p').first().remove(); $('#d').append($('<span>').text('n')); $('#d').empty().length + ' ' + $('#d').html()",
       "1 "},
      {"<div id='d'><p class='x'>1</p></div>",
       "var c = $('#d p').clone(); c.text('2').appendTo('#d'); $('#d').html()",
       "<p class=\"x\">1</p><p class=\"x\">2</p>"},
      {"<div id='d'><i>x</i></div>", "$('#d i').wrap('<b></b>'); $('#d').html()", "<b><i>x</i></b>"},
      {"<div id='d'><i>x</i></div>", "$('#d i').replaceWith('<u>y</u>'); $('#d').html()", "<u>y</u>"},
      {"", "var d = $('<div/>', {id: 'made', 'class': 'c', text: 'hi'}).appendTo('body'); $('#made.c').text()", "hi",
       kJQuery},
      {"", "$('<p>a</p><p>b</p>').length + ' ' + $('<table><tr><td>1</td></tr></table>').find('tbody').length", "2 1"},
      {"<p id='p'>x</p>", "$('#p').prop('tagName') + ' ' + $('#p').prop('nodeName') + ' ' + $('#p')[0].nodeType",
       "P P 1"},
      {"<p id='p'>x</p>", "$('#p').data('k', {n: 1}); var n = $('#p').data('k').n; $('#p').removeData('k');"
                          "n + ' ' + $('#p').data('k')",
       "1 undefined"},
      {"<div id='d'><b id='b'>x</b></div><div id='e'></div>",
       "$('#b').on('click', function () { out('kept'); }); var b = $('#b').detach(); b.appendTo('#e');"
       "$('#b').trigger('click'); $('#e').children().length",
       "kept | 1", kJQuery},
      {"<ul id='u'><li>a</li></ul>", "$('<li>b</li>').insertAfter('#u li'); $('<li>0</li>').insertBefore('#u li:first');"
                                     "$('#u').text()",
       "0ab"},
      {"<input type='radio' name='r' value='1'><input type='radio' name='r' value='2' checked>",
       "$('input[name=r]:checked').val() + ' ' + $('input[name=r]').filter(function () { return this.checked; }).length",
       "2 1"},
      {"<input type='checkbox' id='c'>", "$('#c').attr('checked', true); $('#c').attr('checked') + ' ' + $('#c')[0].checked",
       "checked true", kJQuery},
      {"<select id='s'><option>a</option><option>b</option></select>",
       "$('#s').prop('selectedIndex', 1); $('#s').val() + ' ' + $('#s option').eq(1).prop('selected')", "b true"},
      {"", "[$.trim('  x '), $.isArray([]), $.type(/r/), $.parseJSON('{\"a\":2}').a, $.extend(true, {a: {b: 1}}, {a: {c: 2}}).a.b,"
           " $.isFunction($), $.inArray(3, [1, 3])].join()",
       "x,true,regexp,2,1,true,1", kJQuery},
      {"", "var nodes = $.parseHTML('<b>1</b>text'); nodes.length + ' ' + nodes[0].tagName + ' ' + nodes[1].nodeType", "2 B 3",
       kJQuery},

  });
}

// The class attribute is compared as text, so the order of the names and the single spaces between
// them count as well as which names are there: 'a' plus 'b c' less 'a' must read "b c".
TEST_P(LibraryDomTest, Classes) {
  // A second argument to toggleClass sets the outcome instead of flipping it: true keeps b, which
  // is there already, and false removes a, leaving "b". The function given to addClass gets the
  // index from 0, so .n1 is the second paragraph.
  check({
      {"<p id='p' class='a'>x</p>",
       "$('#p').addClass('b c'); $('#p').removeClass('a'); $('#p').attr('class') + ' ' + $('#p').hasClass('c')",
       "b c true"},
      {"<p id='p' class='a'>x</p>",
       "$('#p').toggleClass('a').toggleClass('z'); $('#p').attr('class') + ' ' + $('#p').hasClass('a')", "z false"},
      {"<p id='p'>x</p><p>y</p>", "$('p').addClass(function (i) { return 'n' + i; }); $('.n1').text()", "y"},
      {"<p id='p' class='a b'>x</p>", "$('#p').toggleClass('b', true).toggleClass('a', false); $('#p').attr('class')",
       "b"},
  });
}

// Callbacks of each and map get the index first and the element second, the other way round from
// the array methods of JavaScript. The "true" in "0:atrue" is the result of this === el, joined on
// to the text.
TEST_P(LibraryDomTest, Each) {
  // Returning false ends the loop, but only after that call has done its work: index 0 returns
  // true, index 1 is pushed and then returns false, and 2 is not reached, hence "0,1". $.each
  // passes key and value for an object (x1, y2), index and value for an array (0=5, 1=6).
  check({
      {"<i>a</i><i>b</i><i>c</i>",
       "var seen = []; $('i').each(function (index, el) { seen.push(index + ':' + $(el).text() + (this === el)); });"
       "seen.join()",
       "0:atrue,1:btrue,2:ctrue"},
      {"<i>a</i><i>b</i><i>c</i>",
       "var seen = []; $('i').each(function (i) { seen.push(i); return i < 1; }); seen.join()", "0,1"},
      {"", "var seen = []; $.each({x: 1, y: 2}, function (k, v) { seen.push(k + v); }); $.each([5, 6], function (i, v) {"
           " seen.push(i + '=' + v); }); seen.join()",
       "x1,y2,0=5,1=6"},
      {"<i>a</i><i>b</i>", "$('i').map(function (i, el) { return el.textContent.toUpperCase(); }).get().join('')", "AB"},
  });
}

// The name here must be the one the TEST_P lines use, since the tests are registered under it; the
// alias keeps them apart from other suites built on the same fixture.
INSTANTIATE_LIBRARY_CASES(LibraryDomTest);

}  // namespace
}  // namespace platform::web::testing

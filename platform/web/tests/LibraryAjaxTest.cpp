// jQuery 1.12, jQuery 3 and Zepto 1.2 talking to the local server: ajax GET
// and POST with form and JSON bodies, JSON replies, JSONP, errors, load() and
// synchronous requests; Deferred and $.when; serialize of a form with selects.
// The page is at /page/index.html of the server (see LibraryCases.cpp for
// its /api routes: echo, text, json, html, missing, jsonp, script.js).
#include "platform/web/tests/LibraryCases.h"

namespace platform::web::testing {
namespace {

using LibraryAjaxTest = LibraryCasesTest;

// A row loads the page anew, so the headers set by $.ajaxSetup or the counter scriptRan do not
// reach the next one. Most answers arrive after the script has returned: settle waits for them,
// and their callbacks write the text with out. With async: false the reply must already be in x
// when the next statement reads it.
TEST_P(LibraryAjaxTest, RequestsToTheLocalServer) {
  // jQuery 3 keeps %20 in a query but still writes "+" in a form body, so the GET row is split by
  // library while the POST row serves all three. In load's argument the part after the space is a
  // selector: '/api/html #loaded' inserts the b element and drops " part". ajaxStop comes after
  // the success callback, hence "got" before "stop".
  check({
      {"", "$.get('/api/text', function (d, status, xhr) { out(d, status, xhr.status); }); ''",
       "plain words success 200"},
      {"", "$.getJSON('/api/json', function (d) { out(d.name, d.items.length); }); ''", "张三 3"},
      // A JSON reply is parsed by its type.
      {"", "$.ajax({url: 'http://127.0.0.1:' + location.port + '/api/json', success: function (d) { out(typeof d, d.name); }}); ''",
       "object 张三"},
      // jQuery 3 no longer writes a space in parameters as "+".
      {"", "$.get('/api/echo', {q: '中 文', n: 2}, function (d) { out(d.method, d.query, d.requested); }, 'json'); ''",
       "GET q=%E4%B8%AD+%E6%96%87&n=2 XMLHttpRequest", kJQuery1 | kZepto},
      {"", "$.get('/api/echo', {q: '中 文', n: 2}, function (d) { out(d.method, d.query, d.requested); }, 'json'); ''",
       "GET q=%E4%B8%AD%20%E6%96%87&n=2 XMLHttpRequest", kJQuery3},
      {"", "$.post('/api/echo', {a: 1, b: 'x y'}, function (d) { out(d.method, d.type.split(';')[0], d.body); }, 'json'); ''",
       "POST application/x-www-form-urlencoded a=1&b=x+y"},
      {"", "$.ajax({url: '/api/echo', type: 'POST', contentType: 'application/json', data: JSON.stringify({k: [1, '二']}),"
           " dataType: 'json', success: function (d) { out(d.type, d.body); }}); ''",
       "application/json {\"k\":[1,\"二\"]}"},
      {"", "$.ajax({url: '/api/missing', error: function (xhr, status) { out('error', xhr.status, status); },"
           " success: function () { out('success'); }}); ''",
       "error 404 error"},
      {"", "$.ajax({url: '/api/jsonp', dataType: 'jsonp', data: {q: 'v'}, success: function (d) { out('jsonp', d.ok, d.q); }});"
           " ''",
       "jsonp true v"},
      {"", "$.getJSON('/api/jsonp?callback=?', {q: 'w'}, function (d) { out('getJSON jsonp', d.q); }); ''",
       "getJSON jsonp w", kJQuery},
      {"<div id='target'></div>",
       "$('#target').load('/api/html', function () { out('loaded', $('#loaded').text(), $('#target').text()); }); ''",
       "loaded loaded loaded part"},
      {"", "var x = $.ajax({url: '/api/text', async: false}); x.responseText + ' ' + x.status", "plain words 200"},
      {"<div id='target'></div>",
       "$('#target').load('/api/html #loaded', function () { out($('#target').html()); }); ''",
       "<b id=\"loaded\">loaded</b>"},
      {"", "$.getScript('/api/script.js', function () { out('script', window.scriptRan); }); ''", "script 1", kJQuery},

      {"", "$(document).on('ajaxStart', function () { out('start'); }).on('ajaxStop', function () { out('stop'); });"
           "$.get('/api/text', function () { out('got'); }); ''",
       "start | got | stop"},
      {"", "$.ajaxSetup({headers: {'X-Requested-With': 'Page'}}); $.getJSON('/api/echo', function (d) { out(d.requested); }); ''",
       "Page", kJQuery},
  });
}

// The order of entries is the point here. run logs the script's own value after what out wrote
// during the script and before what later callbacks write, so that value marks the end of the
// synchronous part.
TEST_P(LibraryAjaxTest, DeferredAndWhen) {
  // resolve(1) calls the done handler before it returns, hence "done 1" ahead of "after". $.when
  // passes one argument list (data, status, xhr) per request, so the handler reads a[0] and
  // b[0].name. A promise has no resolve: typeof gives the text "undefined", which run logs, and
  // "later" follows once settle has moved the clock past 100 ms.
  check({
      {"", "var d = $.Deferred(); d.done(function (v) { out('done', v); }); d.resolve(1); out('after'); d.state()",
       "done 1 | after | resolved"},
      {"", "var d = $.Deferred(); d.fail(function (e) { out('fail', e); }).always(function () { out('always'); });"
           "d.reject('no'); d.state()",
       "fail no | always | rejected"},
      // then: jQuery 1 and Zepto call it at once, jQuery 3 as a microtask.
      {"", "$.Deferred().resolve(2).then(function (v) { return v * 3; }).then(function (v) { out('then', v); }); out('sync'); ''",
       "then 6 | sync", kJQuery1 | kZepto},
      {"", "$.Deferred().resolve(2).then(function (v) { return v * 3; }).then(function (v) { out('then', v); }); out('sync'); ''",
       "sync | then 6", kJQuery3},
      {"", "$.when($.get('/api/text'), $.getJSON('/api/json')).done(function (a, b) { out('when', a[0], b[0].name); }); ''",
       "when plain words 张三"},
      {"", "$.ajax('/api/missing').fail(function (x) { out('fail', x.status); }).always(function () { out('always'); }); ''",
       "fail 404 | always"},
      {"", "var p = $.Deferred(function (d) { setTimeout(function () { d.resolve('later'); }, 100); }).promise();"
           "p.done(function (v) { out(v); }); typeof p.resolve",
       "undefined | later"},
  });
}

TEST_P(LibraryAjaxTest, SerializeOfAFormWithSelects) {
  // Disabled, unnamed and unchecked controls, submit buttons and file inputs add no pair, so d,
  // go, file and c2 are missing from the texts below. An option without a value sends its text, a
  // single select with nothing marked its first option (first=f1), and a checked box without a
  // value "on" (c3=on).
  constexpr const char* kForm =
      "<form id='f'><input name='a' value='1'><input name='b' value='x y&amp;z'>"
      "<select name='s'><option value='o1'>1</option><option value='o2' selected>2</option></select>"
      "<select name='m' multiple><option selected>m1</option><option>m2</option><option selected>m3</option></select>"
      "<select name='first'><option>f1</option><option>f2</option></select>"
      "<input type='checkbox' name='c' value='on1' checked><input type='checkbox' name='c2' value='no'>"
      "<input type='radio' name='r' value='r1'><input type='radio' name='r' value='r2' checked>"
      "<textarea name='t'>line1\nline2</textarea><input name='d' value='dis' disabled><input value='noname'>"
      "<input type='submit' name='go' value='Go'><input type='file' name='file'><input type='checkbox' name='c3' checked>"
      "</form>";
  // The libraries differ on the space in b and the line break in t. The val row cuts both out: of
  // the pairs a, b, s, m, m, first, r, t, c3, slice(2, 7) keeps s to r, so one text does for all.
  check({
      // jQuery writes line breaks as CRLF, jQuery 1 spaces as "+".
      {kForm, "$('#f').serialize()",
       "a=1&b=x+y%26z&s=o2&m=m1&m=m3&first=f1&c=on1&r=r2&t=line1%0D%0Aline2&c3=on", kJQuery1},
      {kForm, "$('#f').serialize()",
       "a=1&b=x%20y%26z&s=o2&m=m1&m=m3&first=f1&c=on1&r=r2&t=line1%0D%0Aline2&c3=on", kJQuery3},
      {kForm, "$('#f').serialize()",
       "a=1&b=x%20y%26z&s=o2&m=m1&m=m3&first=f1&c=on1&r=r2&t=line1%0Aline2&c3=on", kZepto},
      {kForm, "$('#f').serializeArray().map(function (p) { return p.name + ':' + p.value; }).join(',')",
       "a:1,b:x y&z,s:o2,m:m1,m:m3,first:f1,c:on1,r:r2,t:line1\r\nline2,c3:on", kAll,
       "a:1,b:x y&z,s:o2,m:m1,m:m3,first:f1,c:on1,r:r2,t:line1\nline2,c3:on"},
      {kForm, "$('[name=s]').val('o1'); $('[name=c]').prop('checked', false); $('#f').serialize().split('&').slice(2, 7).join('&')",
       "s=o1&m=m1&m=m3&first=f1&r=r2"},
      {kForm, "$.param({a: [1, 2], b: {c: 'd'}})", "a%5B%5D=1&a%5B%5D=2&b%5Bc%5D=d"},
  });
}

// Runs the tests above once per library, with the library as GetParam(); without this line their
// bodies would not run.
INSTANTIATE_LIBRARY_CASES(LibraryAjaxTest);

}  // namespace
}  // namespace platform::web::testing

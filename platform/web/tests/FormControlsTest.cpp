// Form controls: state kept apart from the attributes, types, selects,
// FormData, reset, and submission as a navigation put to the delegate.
#include <variant>

#include "platform/web/tests/PageCases.h"

namespace platform::web::testing {
namespace {

using FormControlsTest = PageCasesTest;

// A control's current value or checkedness must part from its attribute once script sets it. After
// value = 'b' the attribute stays 'a', and defaultValue = 'c' then changes the attribute but
// leaves the value at 'b'.
TEST_F(FormControlsTest, ControlsKeepTheirStateApartFromTheAttributes) {
  // A missing or unknown input type reads as text, and a checkbox without a value reads as on. A
  // clone copies the current checked state, not the attribute. Radio groups end at their form, so
  // r3 outside it stays checked. A click toggles the box before its listeners run: the second
  // click's listener sees false, then the handler's return false restores true and suppresses
  // change.
  run({
      {"<input id='i' value='a'>",
       "var i = document.getElementById('i'); i.value = 'b'; var r = [i.value, i.getAttribute('value'), i.defaultValue];"
       "i.defaultValue = 'c'; r.concat([i.value, i.getAttribute('value')]).join()",
       "b,a,a,b,c"},
      {"<input id='a'><input id='b' type='BOGUS'><input id='c' type='CHECKBOX'><button id='d'>x</button>"
       "<button id='e' type='reset'>y</button><select id='f' multiple></select><select id='g'></select><textarea id='h'></textarea>",
       "Array.prototype.map.call(document.querySelectorAll('input,button,select,textarea'), function (e) { return e.type; }).join()",
       "text,text,checkbox,submit,reset,select-multiple,select-one,textarea"},
      {"<input type='checkbox' id='c' checked><input type='checkbox' id='v' value='yes'>",
       "var c = document.getElementById('c'); c.checked = false;"
       "[c.checked, c.hasAttribute('checked'), c.defaultChecked, c.value, document.getElementById('v').value,"
       " c.cloneNode(true).checked].join()",
       "false,true,true,on,yes,false"},
      {"<form><input type='radio' name='r' id='r1' checked><input type='radio' name='r' id='r2'></form>"
       "<input type='radio' name='r' id='r3' checked>",
       "document.getElementById('r2').checked = true;"
       "['r1', 'r2', 'r3'].map(function (id) { return document.getElementById(id).checked; }).join()",
       "false,true,true"},
      {"<input type='checkbox' id='c'>",
       "var c = document.getElementById('c'), log = [];"
       "c.addEventListener('click', function (e) { log.push('click:' + c.checked); });"
       "c.addEventListener('change', function () { log.push('change:' + c.checked); }); c.click();"
       "c.onclick = function () { return false; }; c.click(); log.push('after:' + c.checked); log.join()",
       "click:true,change:true,click:false,after:true"},
      {"<textarea id='t'>first</textarea>",
       "var t = document.getElementById('t'); t.value = 'typed'; [t.value, t.textContent, t.defaultValue].join()",
       "typed,first,first"},
  });
}

// A select's index, its value and its options' selected flags are views of one state, so setting
// any of them must show in the others. A value that no option has leaves index -1 and an empty
// value.
TEST_F(FormControlsTest, SelectsAndTheirOptions) {
  // The option's text collapses its spaces (" b  text " reads "b text") while its value comes from
  // the attribute. In the multiple select b and c end up selected, so selectedIndex is the first
  // of them, 1. On reset the select returns to option 1, since no option is marked selected in the
  // markup.
  run({
      {"<select id='s'><option>a</option><option value='B'> b  text </option><option id='c'>c</option></select>",
       "var s = document.getElementById('s'); var r = [s.options.length, s.length, s.selectedIndex, s.value];"
       "s.selectedIndex = 1; r.push(s.value, s.options[1].selected, s.options[0].selected, s.options[1].text);"
       "document.getElementById('c').selected = true; r.push(s.selectedIndex, s.value, document.getElementById('c').index);"
       "s.value = 'none'; r.push(s.selectedIndex, s.value === ''); r.join()",
       "3,3,0,a,B,true,false,b text,2,c,2,-1,true"},
      {"<select id='s' multiple><option selected>a</option><option>b</option><option selected>c</option></select>",
       "var s = document.getElementById('s'); s.options[1].selected = true; s.options[0].selected = false;"
       "[s.selectedIndex, Array.prototype.filter.call(s.options, function (o) { return o.selected; }).length].join()",
       "1,2"},
      {"<form id='f'><input name='n' value='x'><select id='s' name='s'><option>1</option><option>2</option></select>"
       "<input type='checkbox' name='c' id='c'></form>",
       "var f = document.getElementById('f'); f.n.value = 'typed'; document.getElementById('s').selectedIndex = 1;"
       "document.getElementById('c').checked = true; f.reset();"
       "[f.n.value, document.getElementById('s').value, document.getElementById('c').checked,"
       " document.getElementById('s').form === f].join()",
       "x,1,false,true"},
  });
}

// Left out of the form's data are the disabled input, the one inside a disabled fieldset, the
// unchecked box and the submit button, as no submitter is given. The multiple select contributes m
// twice, and an option without a value attribute gives its text, p.
TEST_F(FormControlsTest, FormDataCollectsTheControls) {
  // In the second row append keeps both k entries and get returns the first, with the number 1
  // turned into text; set replaces x, and delete removes both k entries.
  run({
      {"<form id='f'><input name='a' value='1'><input name='dis' value='x' disabled>"
       "<fieldset disabled><input name='inner' value='y'></fieldset><input type='checkbox' name='c' value='on1' checked>"
       "<input type='checkbox' name='c2'><select name='m' multiple><option selected>p</option><option>q</option>"
       "<option selected value='r'>R</option></select><textarea name='t'>text</textarea>"
       "<input type='submit' name='go' value='Go'></form>",
       "var d = new FormData(document.getElementById('f')); var out = [];"
       "d.forEach(function (v, k) { out.push(k + '=' + v); }); out.join('&')",
       "a=1&c=on1&m=p&m=r&t=text"},
      {"<p></p>",
       "var d = new FormData(); d.append('k', 1); d.append('k', 'two'); d.append('x', 'y'); d.set('x', 'z');"
       "var r = [d.get('k'), d.getAll('k').join('+'), d.has('x'), d.get('x'), d.get('none')]; d['delete']('k');"
       "r.push(Array.from(d.keys()).join('+')); r.join()",
       "1,1+two,true,z,,x"},
  });
}

// Submission is a navigation the delegate is asked about, with the fields as
// the controls hold them now: in the query for GET, in the body for POST.
TEST_F(FormControlsTest, SubmissionNavigatesThroughTheDelegate) {
  struct Seen : WebViewDelegate {
    std::optional<bool> shouldStartLoadWithRequest(WebView&, const WebRequest& r, WebViewNavigationType t) override {
      // Loading the test page is a navigation as well; leaving it undecided lets it proceed and
      // keeps it out of the recorded requests.
      if (t != WebViewNavigationType::FormSubmitted) return std::nullopt;
      requests.push_back(r);
      // Refusing keeps the form's page in place, so the script's f is still there for the second
      // submission.
      return false;
    }
    std::vector<WebRequest> requests;
  };
  auto seen = std::make_shared<Seen>();
  view->setDelegate(seen);
  // This is a printf format: a literal percent sign added to the markup would have to be doubled.
  // The relative action resolves against the page's directory, giving /dir/search below.
  const char* page =
      "<form id='f' action='search' METHOD='%s'><input name='q' value='old'><select name='s'><option>1</option>"
      "<option value='two'>2</option></select><input type='checkbox' name='c' value='yes'>"
      "<button id='go' name='b' value='ok'>Go</button></form>";
  for (const char* method : {"get", "post"}) {
    // The markup must fit in 512 bytes with its terminator; snprintf would cut longer text off
    // silently.
    char html[512];
    std::snprintf(html, sizeof html, page, method);
    load(html);
    // The three escapes are the UTF-8 bytes of one Chinese character. The space after them also
    // ends the last escape; a hex digit there would be read as part of it.
    eval("var f = document.getElementById('f'); f.q.value = '\xE4\xB8\xAD a&b'; f.s.selectedIndex = 1;"
         "f.c.checked = true; document.getElementById('go').click();");
    eval("f.submit()");  // no submitter, no submit event
  }
  // Two methods times two submissions, in the order get by click, get by submit(), post by click,
  // post by submit(). The assertion stops the test before the indexing below could run past the
  // end.
  ASSERT_EQ(seen->requests.size(), 4u);
  // Each UTF-8 byte is percent-encoded, the space becomes + and the & in the value becomes %26 so
  // that it cannot split the field. The clicked button adds b=ok as submitter.
  EXPECT_EQ(seen->requests[0].url, "http://page.test/dir/search?q=%E4%B8%AD+a%26b&s=two&c=yes&b=ok");
  EXPECT_EQ(seen->requests[0].httpMethod, "GET");
  // Called from script, submit() has no submitter, so b is missing.
  EXPECT_EQ(seen->requests[1].url, "http://page.test/dir/search?q=%E4%B8%AD+a%26b&s=two&c=yes");
  // For POST the URL carries no query; the same encoded fields are expected in the body.
  EXPECT_EQ(seen->requests[2].url, "http://page.test/dir/search");
  EXPECT_EQ(seen->requests[2].httpMethod, "POST");
  // The body is a variant, and get_if returns null when it holds another kind, hence the assertion
  // before it is read.
  auto* body = std::get_if<net::RawBody>(&seen->requests[2].body);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body->data.begin(), body->data.end()), "q=%E4%B8%AD+a%26b&s=two&c=yes&b=ok");
  EXPECT_EQ(body->contentType, "application/x-www-form-urlencoded");
  // The main document is the form's target URL, as this navigation would replace the whole page.
  EXPECT_EQ(seen->requests[2].mainDocumentURL, "http://page.test/dir/search");
}

}  // namespace
}  // namespace platform::web::testing

// jQuery 1.12, jQuery 3 and Zepto 1.2 on events: on/off/one and trigger,
// delegated handlers, custom events with data, default actions and their
// cancelling, as a browser gives them.
#include "platform/web/tests/LibraryCases.h"

namespace platform::web::testing {
namespace {

using LibraryEventsTest = LibraryCasesTest;

constexpr const char* kButtons =
    "<div id='outer'><ul id='menu'><li class='item'><a id='a1' href='#one'>one</a></li>"
    "<li class='item'><a id='a2' href='#two'>two</a></li></ul><button id='btn'>press</button></div>"
    "<form id='f' action='/submitted'><input name='q' value='x'><button id='go' type='submit'>go</button></form>";

TEST_P(LibraryEventsTest, OnTriggerAndDelegatedHandlers) {
  check({
      {kButtons, "$('#btn').on('click', function (e) { out(e.type, this.id, e.target.id); }); $('#btn').trigger('click'); ''",
       "click btn btn"},
      // A native click reaches handlers bound by the library, bubbling through the tree.
      {kButtons,
       "$('#outer').on('click', function (e) { out('outer', e.target.id, e.currentTarget.id); });"
       "document.getElementById('btn').click(); ''",
       "outer btn outer"},
      {kButtons,
       "$('#menu').on('click', 'a', function (e) { out('delegated', this.id, $(e.delegateTarget || e.liveFired).attr('id'));"
       " e.preventDefault(); }); $('#a2').trigger('click'); document.getElementById('a1').click(); location.hash",
       "delegated a2 menu | delegated a1 menu"},
      // Handlers added later to new elements under a delegating one work too.
      {kButtons,
       "$(document).on('click', '.item', function () { out('item', $(this).text()); });"
       "$('#menu').append('<li class=\"item\" id=\"new\">three</li>'); $('#new').trigger('click'); ''",
       "item three"},
      {kButtons,
       "$('#btn').on('custom', function (e, a, b) { out('custom', a, b); }); $('#btn').trigger('custom', ['x', 2]); ''",
       "custom x 2"},
      {kButtons,
       "$('#btn').on('click.ns', function () { out('ns'); }).on('click', function () { out('plain'); });"
       "$('#btn').off('.ns'); $('#btn').trigger('click'); ''",
       "plain"},
      {kButtons,
       "$('#btn').one('click', function () { out('once'); }); $('#btn').trigger('click').trigger('click'); ''",
       "once"},
      {kButtons,
       "$('#btn').on('click', {k: 'v'}, function (e) { out('data', e.data.k); }); $('#btn').click(); ''", "data v"},
      // return false stops the event from going up and cancels its default.
      {kButtons,
       "$('#outer').on('click', function () { out('outer'); }); $('#a1').on('click', function () { out('a1'); return false; });"
       "document.getElementById('a1').click(); out('hash', location.hash); ''",
       "a1 | hash "},
      {kButtons,
       "$('#outer').on('click', function () { out('outer'); }); $('#btn').on('click', function (e) { e.stopPropagation(); });"
       "$('#btn').click(); 'stopped'",
       "stopped"},
      {kButtons, "$('#btn').on('click', function () { out('jq'); }); $('#btn')[0].onclick = function () { out('prop'); };"
                 "$('#btn').trigger('click'); ''",
       "jq | prop"},
      {kButtons, "$('#btn').on('focus', function () { out('focus'); }); $('#btn').triggerHandler('focus'); 'handled'",
       "focus | handled", kJQuery},
      // An event object made by the library.
      {kButtons,
       "$('#btn').on('keydown', function (e) { out(e.type, e.which, e.isDefaultPrevented()); });"
       "$('#btn').trigger($.Event('keydown', {which: 13})); ''",
       "keydown 13 false"},
      {kButtons, "$(window).on('resize', function () { out('resize'); }); $(window).trigger('resize'); ''", "resize"},
      {kButtons,
       "$(document).on('myevent', function (e, v) { out('doc', v); }); $('#btn').trigger('myevent', 'bubbled'); ''",
       "doc bubbled"},
      {kButtons, "$(window).on('hashchange', function () { out('hash', location.hash); }); location.hash = 'moved'; ''",
       "hash #moved"},
      {kButtons, "$('#btn').hover(function () { out('in'); }, function () { out('out'); });"
                 "$('#btn').trigger('mouseenter').trigger('mouseleave'); ''",
       "in | out", kJQuery},
      {kButtons, "$('#btn').on('click', function () { out('a'); }).on('click', function () { out('b'); }); $('#btn').off();"
                 "$('#btn').trigger('click'); 'off'",
       "off"},
      {kButtons, "var o = {name: 'o', f: function () { out(this.name); }}; $('#btn').on('click', $.proxy(o.f, o));"
                 "$('#btn').click(); ''",
       "o"},
      {kButtons, "$('#outer').on('click', function (e) { out('outer', e.isPropagationStopped()); });"
                 "$('#btn').on('click', function (e) { out('btn', e.isPropagationStopped()); });"
                 "$('#btn').trigger('click'); ''",
       "btn false | outer false"},
      // A page reading the position of a touch or click from the event.
      {kButtons, "$('#btn').on('click', function (e) { out(e.pageX, e.pageY, e.clientX, typeof e.originalEvent); });"
                 "var ev = new MouseEvent('click', {bubbles: true, clientX: 5, clientY: 7}); $('#btn')[0].dispatchEvent(ev); ''",
       "5 7 5 object", kJQuery},

  });
}

TEST_P(LibraryEventsTest, FormsSubmitAndChange) {
  check({
      {kButtons,
       "$('#f').on('submit', function (e) { out('submit', $(this).find('[name=q]').val()); e.preventDefault(); });"
       "document.getElementById('go').click(); location.pathname",
       "submit x | /page/index.html"},
      {kButtons,
       "$('#f').on('submit', function () { out('jq submit'); return false; }); $('#f').submit(); location.pathname",
       "jq submit | /page/index.html"},
      {"<input id='c' type='checkbox'>",
       "$('#c').on('change', function () { out('change', this.checked); }); $('#c')[0].click(); $('#c').prop('checked')",
       "change true | true"},
      {"<input id='t'>", "$('#t').on('input', function () { out('input', this.value); });"
                         "$('#t').val('typed').trigger('input'); ''",
       "input typed"},
  });
}

INSTANTIATE_LIBRARY_CASES(LibraryEventsTest);

}  // namespace
}  // namespace platform::web::testing

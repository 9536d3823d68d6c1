// jQuery 1.12, jQuery 3 and Zepto 1.2 on style and geometry: css() of
// inline and style-sheet rules, show/hide and ":visible", sizes and offsets,
// and animations on the run loop's clock, as a browser gives them (a 320x480
// view).
#include "platform/web/tests/LibraryCases.h"

namespace platform::web::testing {
namespace {

using LibraryStyleTest = LibraryCasesTest;

constexpr const char* kSheet =
    "<style>body { margin: 0; padding: 1px } #b { width: 100px; height: 20px; padding: 5px; border: 1px solid #000; margin: 3px }"
    " .red { color: #f00 } .h { display: none } #o { position: absolute; left: 30px; top: 40px; width: 10px;"
    " height: 10px }</style>"
    "<div id='b' class='red'>box</div><span id='s'>span</span><div id='hid' class='h'>hidden</div>"
    "<div id='o'></div><p id='p' style='font-size: 12px; opacity: .5'>p</p>";

TEST_P(LibraryStyleTest, CssOfInlineAndStyleSheetRules) {
  check({
      {kSheet, "[$('#b').css('color'), $('#b').css('width'), $('#b').css('margin-top'), $('#b').css('display')].join()",
       "rgb(255, 0, 0),100px,3px,block"},
      {kSheet, "[$('#s').css('display'), $('#hid').css('display'), $('#p').css('font-size'), $('#p').css('opacity')].join()",
       "inline,none,12px,0.5"},
      {kSheet, "[$('#s').css('background-color'), $('#s').css('position'), $('#o').css('left')].join()",
       "rgba(0, 0, 0, 0),static,30px"},
      {kSheet, "$('#s').css({color: 'blue', width: 50, 'margin-left': '2px'}); $('#s').attr('style')",
       "color: blue; width: 50px; margin-left: 2px;"},
      {kSheet, "$('#s').css('color', '#00ff00'); $('#s').css('color')", "rgb(0, 255, 0)"},
      {kSheet, "$('#s').css('color', 'red').css('color', ''); $('#s').css('color') + '|' + $('#s')[0].style.color",
       "rgb(0, 0, 0)|"},
      {kSheet, "var c = $('#b').css(['width', 'height']); c.width + ' ' + c.height", "100px 20px"},
      {"<style>#w { width: 50%; float: left; z-index: 3; position: relative; line-height: 20px }</style><div id='w'>x</div>",
       "[$('#w').css('width'), $('#w').css('float'), $('#w').css('z-index'), $('#w').css('line-height')].join()",
       "152px,left,3,20px"},
      {kSheet, "$('#b').css('opacity', 0.3); $('#b').css('opacity') + ' ' + $('#b')[0].style.opacity", "0.3 0.3"},

  });
}

TEST_P(LibraryStyleTest, ShowHideAndVisible) {
  check({
      {kSheet, "$('#b').hide(); [$('#b').css('display'), $('#b').is(':visible'), $('#b').is(':hidden'),"
               " $('#b')[0].style.display].join()",
       "none,false,true,none"},
      {kSheet, "$('#b').hide().show(); [$('#b').css('display'), $('#b').is(':visible')].join()", "block,true"},
      {kSheet, "$('#s').hide().show(); $('#s').css('display')", "inline"},
      // Hidden by a style sheet: shown with the element's default display.
      {kSheet, "$('#hid').show(); [$('#hid').css('display'), $('#hid').is(':visible'), $('#hid')[0].style.display].join()",
       "block,true,block"},
      {kSheet, "$('#b').toggle(); var a = $('#b').is(':visible'); $('#b').toggle(); a + ' ' + $('#b').is(':visible')",
       "false true"},
      {kSheet, "$('div:visible').length + ' ' + $('div:hidden').length + ' ' + $('#hid').filter(':visible').length",
       "2 1 0"},
      // Every p is hidden by the sheet: jQuery 1 learns the default display in a frame of its own.
      {"<style>p { display: none }</style><p id='q'>x</p>",
       "$('#q').show(); $('#q').css('display') + ' ' + $('#q').is(':visible') + ' ' + $('iframe').length",
       "block true 0"},
      {"<div id='w' style='display:none'><p id='in'>x</p></div>",
       "$('#in').is(':visible') + ' ' + $('#w').show().find('p').is(':visible')", "false true"},
  });
}

TEST_P(LibraryStyleTest, SizesAndOffsets) {
  check({
      {kSheet, "[$('#b').width(), $('#b').height(), $('#b').innerWidth(), $('#b').outerWidth(), $('#b').outerWidth(true),"
               " $('#b').outerHeight()].join()",
       "100,20,110,112,118,32", kJQuery},
      // Zepto's width() is the element's box on the page.
      {kSheet, "[$('#b').width(), $('#b').height()].join()", "112,32", kZepto},
      {kSheet, "var o = $('#o').offset(); o.left + ' ' + o.top", "30 40"},
      {kSheet, "var o = $('#b').offset(); o.left + ' ' + o.top", "4 4"},
      {kSheet, "var p = $('#o').position(); p.left + ' ' + p.top", "30 40"},
      {kSheet, "$(window).width() + ' ' + $(window).height() + ' ' + $(document).width()", "320 480 320"},
      {kSheet, "$('#b').width(50); $('#b').css('width') + ' ' + $('#b')[0].offsetWidth", "50px 62"},
      // A hidden element's size, as jQuery measures it with display swapped.
      {kSheet, "$('#b').hide(); $('#b').width() + ' ' + $('#b').outerHeight()", "100 32", kJQuery},
      {"<div id='big' style='height: 2000px'></div>",
       "$(document).height() + ' ' + $(window).scrollTop()", "2016 0", kJQuery},
      {"<div id='big' style='height: 2000px'></div><p id='end'>end</p>",
       "$(window).scrollTop(300); var top = $(window).scrollTop(); top + ' ' + window.pageYOffset + ' ' +"
       " Math.round($('#end')[0].getBoundingClientRect().top + 300 - $('#end').offset().top)",
       "300 300 0"},
      {kSheet, "$('#o').offsetParent()[0].tagName + ' ' + $('#b').offsetParent()[0].tagName", "HTML HTML", kJQuery},

  });
}

TEST_P(LibraryStyleTest, AnimationsOnTheRunLoopsClock) {
  check({
      {kSheet,
       "var start = Date.now(); $('#b').animate({width: 200}, 400, 'linear', function () {"
       " out('done', this.style.width, Date.now() - start >= 400); });"
       "setTimeout(function () { var w = parseFloat($('#b').css('width')); out('mid', w > 120 && w < 180); }, 200); ''",
       "mid true | done 200px true", kJQuery},
      {kSheet,
       "$('#b').fadeOut(200, function () { out('faded', $(this).css('display'), $(this).is(':hidden')); }); ''",
       "faded none true", kJQuery},
      {kSheet,
       "$('#hid').slideDown(100, function () { out('down', $(this).css('display'), this.style.height); }); ''",
       "down block ", kJQuery},
      {kSheet,
       "var order = []; $('#b').animate({left: 10}, 100).animate({left: 20}, 100, function () {"
       " out('queued', this.style.left, $('#b').queue().length); }); $('#b').queue().length",
       "2 | queued 20px 1", kJQuery},
      {kSheet, "$('#b').animate({width: 300}, 1000); setTimeout(function () { $('#b').stop(true, true);"
               " out('stopped', $('#b')[0].style.width, $('#b').is(':animated')); }, 100); ''",
       "stopped 300px false", kJQuery},
      {kSheet,
       "var start = Date.now(); $('#hid').delay(300).fadeIn(100, function () {"
       " out('in', $(this).css('display'), Date.now() - start >= 400); }); ''",
       "in block true", kJQuery},
      {kSheet, "$.fx.off = true; $('#b').animate({width: 10}, 1000, function () { out('at once', this.style.width); }); "
               "'after'",
       "at once 10px | after", kJQuery},
      // Zepto animates with CSS transitions: the end values at once, the callback at transitionend.
      {kSheet,
       "var start = Date.now(); $('#b').animate({opacity: 0.25}, 300, function () {"
       " out('done', this.style.opacity, Date.now() - start >= 300); }); ''",
       "done 0.25 true", kZepto},
  });
}

INSTANTIATE_LIBRARY_CASES(LibraryStyleTest);

}  // namespace
}  // namespace platform::web::testing

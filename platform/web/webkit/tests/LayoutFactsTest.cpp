// Layout facts a browser gives, on plug-in-like pages in the real engine:
// forms, tables and lists built by jQuery 1.12 and Zepto 1.2, fixed bars after
// scrolling, nested percentages, margins, flex rows and long Chinese text.
// Each page carries a check that answers "ok" or says what it found.
#include <gtest/gtest.h>

#include "platform/web/webkit/WebKitPage.h"
#include "platform/web/webkit/tests/PageRecorder.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/WebFixtureServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::WebFixtureServer;
using standin::WebLibrary;

struct LayoutCase {
  const char* name;
  std::optional<WebLibrary> library;
  const char* body;   // the page's body, after the library
  const char* check;  // a script whose value is "ok" or what went wrong
};

// Helpers every check may use: r(id) is the element's client rectangle.
const char* const kHelpers =
    "<script>function r(id){return document.getElementById(id).getBoundingClientRect();}"
    "function near(a,b,t){return Math.abs(a-b)<=(t===undefined?1:t);}</script>";

const LayoutCase kCases[] = {
    {"LineBreakStartsANewLine", std::nullopt, "<p><span id=a>first</span><br><span id=b>second</span></p>",
     "r('b').top > r('a').bottom - 1 && near(r('b').left, r('a').left) ? 'ok' : 'br did not break: ' + r('a').top + "
     "' ' + r('b').top"},
    {"TableHeaderAndFooterRowsAreRows", std::nullopt,
     "<table id=t border=1><thead><tr id=h><th>head</th><th>2</th></tr></thead>"
     "<tfoot><tr id=f><td>foot</td><td>2</td></tr></tfoot>"
     "<tbody><tr id=b1><td>one</td><td>2</td></tr><tr id=b2><td>two</td><td>2</td></tr></tbody></table>",
     "var h=r('h'),b1=r('b1'),b2=r('b2'),f=r('f'),t=r('t');"
     "(h.bottom<=b1.top+1 && b1.bottom<=b2.top+1 && b2.bottom<=f.top+1 && h.height>5 && f.height>5 &&"
     " near(h.width, f.width)) ? 'ok' : 'rows: ' + [h.top,b1.top,b2.top,f.top,h.height].join(',')"},
    {"FixedHeaderKeepsTheTopAfterScrolling", std::nullopt,
     "<div id=bar style='position:fixed;top:0;left:0;right:0;height:44px;background:#333'></div>"
     "<div style='height:3000px'></div><div id=late style='height:10px'></div>",
     "window.scrollTo(0, 500); (near(r('bar').top, 0) && near(window.scrollY, 500)) ? 'ok' : 'bar at ' + "
     "r('bar').top + ' scrolled ' + window.scrollY"},
    {"RectanglesFollowTheScroll", std::nullopt,
     "<div style='height:1000px'></div><div id=x style='height:20px'></div><div style='height:2000px'></div>",
     "var before = r('x').top; window.scrollTo(0, 600); near(r('x').top, before - 600) ? 'ok' : before + ' then ' + "
     "r('x').top"},
    {"HalfOfHalfIsAQuarter", std::nullopt,
     "<div style='width:50%'><div id=q style='width:50%;height:10px'></div></div>",
     "near(r('q').width, document.documentElement.clientWidth / 4, 0.5) ? 'ok' : 'quarter is ' + r('q').width"},
    {"MarginsOfPaddedBoxesAndSiblings", std::nullopt,
     "<div id=outer style='padding:10px;margin:0'><div id=first style='margin-top:20px;height:10px'></div>"
     "<div id=second style='margin:15px 0;height:10px'></div><div id=third style='margin-top:5px;height:10px'>"
     "</div></div>",
     "var o=r('outer'),a=r('first'),b=r('second'),c=r('third');"
     // The padding keeps the first child's margin inside; siblings' margins collapse to the larger.
     "(near(a.top-o.top, 30) && near(b.top-a.bottom, 15) && near(c.top-b.bottom, 15)) ? 'ok' : "
     "'gaps ' + [a.top-o.top, b.top-a.bottom, c.top-b.bottom].join(',')"},
    {"FlexRowLaysChildrenSideBySide", std::nullopt,
     "<div style='display:flex'><div id=a style='flex:1;height:20px'></div><div id=b style='flex:2;height:20px'>"
     "</div></div>",
     "var a=r('a'),b=r('b'); (near(a.top,b.top) && near(b.left,a.right) && near(b.width, 2*a.width)) ? 'ok' : "
     "[a.left,a.width,b.left,b.width].join(',')"},
    {"FormRowsBuiltByJQueryFitTheirControls", WebLibrary::JQuery1, "<form id=f></form>",
     "var f=$('#f'); ['姓名','电话','地址'].forEach(function(label,i){"
     " f.append($('<div class=row style=\"display:flex;align-items:center\">').attr('id','row'+i)"
     "  .append($('<label>').text(label)).append($('<input type=text>').attr('id','in'+i)));});"
     "f.append('<button id=go type=button style=\"width:200px;height:40px\">提交</button>');"
     "var bad=[]; for (var i=0;i<3;i++){ var row=r('row'+i), input=r('in'+i), label=$('#row'+i+' label')[0]"
     "  .getBoundingClientRect();"
     " if (!(input.height>10 && input.height<40 && near(row.height, Math.max(input.height, label.height), 1) &&"
     "       near(label.top+label.height/2, input.top+input.height/2, 1)))"
     "   bad.push(row.height+'/'+input.height+'/'+label.height);"
     " if (i>0 && !(r('row'+i).top >= r('row'+(i-1)).bottom - 1)) bad.push('overlap '+i);}"
     "var range=document.createRange(); range.selectNodeContents(document.getElementById('go'));"
     "var text=range.getBoundingClientRect(), button=r('go');"
     "if (!near(text.left+text.width/2, button.left+button.width/2, 2) || !near(text.top+text.height/2, "
     " button.top+button.height/2, 2)) bad.push('button label at '+text.left+','+text.top);"
     "bad.length ? bad.join('; ') : 'ok'"},
    {"TableRowsBuiltByJQueryHaveOneHeight", WebLibrary::JQuery1,
     "<table id=t style='width:100%;border-collapse:collapse'><thead><tr><th>险种</th><th>保费</th></tr></thead><tbody></tbody></table>",
     "for (var i=0;i<20;i++) $('#t tbody').append($('<tr>').append($('<td>').text('产品'+i)).append($('<td>')"
     " .text(i*100)));"
     "var rows=$('#t tbody tr'), h=rows.eq(0).outerHeight(), bad=[];"
     "rows.each(function(i){ if (!near($(this).outerHeight(), h)) bad.push(i);"
     " if (i>0 && !near($(this).offset().top, rows.eq(i-1).offset().top + h, 1.5)) bad.push('top '+i); });"
     "(rows.length===20 && h>10 && !bad.length) ? 'ok' : 'rows ' + rows.length + ' h ' + h + ' ' + bad.join(',')"},
    {"ListBuiltByZeptoReadsItsGeometryAfterEachWrite", WebLibrary::Zepto, "<ul id=list style='margin:0;padding:0'></ul>",
     "var heights=[]; for (var i=0;i<100;i++){ $('#list').append('<li style=\"list-style:none;height:30px\">消息' + i + "
     "'</li>'); heights.push($('#list').height()); }"
     "var bad=heights.filter(function(h,i){ return !near(h, 30*(i+1)); });"
     "bad.length ? 'heights off: ' + bad.slice(0,5).join(',') : 'ok'"},
    {"ChinesePunctuationNeverStartsALine", std::nullopt,
     "<p id=p lang=zh-CN style='width:200px;font-size:16px'>保险代理人在客户家中完成投保，系统会校验身份证件、银行卡信息和签名，"
     "然后提交核保。核保通过后，保单会在当日生效，客户会收到短信通知，也可以在应用里查看保单详情。</p>",
     "var p=document.getElementById('p'), text=p.firstChild, range=document.createRange(), lefts=[], bad=[];"
     "var box=p.getBoundingClientRect(), lines=0, lastTop=-1;"
     "for (var i=0;i<text.length;i++){ range.setStart(text,i); range.setEnd(text,i+1);"
     // A character at a break also has an empty rectangle at the end of the line before.
     " var cs=Array.prototype.filter.call(range.getClientRects(), function(c){ return c.width > 0; });"
     " var c=cs[cs.length-1]; if (!c) continue;"
     " if (c.top > lastTop + 1) { lines++; lastTop=c.top; if (i>0 && '，。、；：'.indexOf(text.data[i])>=0) "
     "   bad.push(text.data[i]+'@'+i); }"
     " if (c.right > box.right + 1) bad.push('overflow@'+i); }"
     "(lines >= 4 && !bad.length) ? 'ok' : 'lines ' + lines + ' ' + bad.join(',')"},
    {"LongAddressesWrapWhereAllowedAndEllipsisClips", std::nullopt,
     "<div id=u style='width:150px;overflow-wrap:anywhere'>https://plugins.example.com/packages/insurance/"
     "application/form/index.html?agent=1234567890</div>"
     "<div id=e style='width:150px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis'>一段很长很长的标题文字"
     "会被省略号截断而不会撑开它的盒子</div>",
     "var u=document.getElementById('u'), e=document.getElementById('e');"
     "(u.scrollWidth <= 151 && r('u').height > 30 && near(r('e').width, 150) && e.scrollWidth > e.clientWidth) ? "
     "'ok' : [u.scrollWidth, r('u').height, r('e').width, e.scrollWidth].join(',')"},
};

class LayoutFactsTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server = LocalServer::start();
    ASSERT_TRUE(server);
    fixtures = std::make_unique<WebFixtureServer>(*server);
    page = WebKitPage::create(&recorder, 375, 667);
    ASSERT_TRUE(page) << "the web engine does not run here";
  }
  void TearDown() override {
    page.reset();
    fixtures.reset();
    server.reset();
    PlatformTest::TearDown();
  }

  std::unique_ptr<LocalServer> server;
  std::unique_ptr<WebFixtureServer> fixtures;
  testing::PageRecorder recorder;
  std::unique_ptr<WebKitPage> page;
};

TEST_P(LayoutFactsTest, HoldsInTheEngine) {
  const LayoutCase& c = GetParam();
  if (c.library && !fixtures->available()) GTEST_SKIP() << WebFixtureServer::skipReason();
  std::string html = "<!DOCTYPE html><html><head><meta charset=utf-8>"
                     "<meta name=viewport content='width=device-width'>";
  if (c.library) html += "<script src='" + fixtures->scriptUrl(*c.library) + "'></script>";
  html += std::string(kHelpers) + "</head><body style='margin:0;font-family:sans-serif'>" + c.body + "</body></html>";
  server->route("/page.html", testing::htmlReply(html));
  page->loadRequest(net::URLRequest(server->url("/page.html")));
  ASSERT_TRUE(recorder.waitForEnd());
  ASSERT_EQ(recorder.events.back(), "finish");
  EXPECT_EQ(page->evaluate(c.check), "ok") << c.name;
}

INSTANTIATE_TEST_SUITE_P(PluginLikePages, LayoutFactsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::web

#include <string>

#include "app/Demo.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/Renderer.h"
#include "standin/servers/LocalServer.h"

namespace app {
namespace {

// The sample page: one action message and one service message; every answer
// the page receives is kept in window.answers.
const char* kSamplePage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>示例页面</title>
<script>
  var answers = [];
  var adapter = { callback: function (id, flag, result) { answers.push('action ' + id + ' flag ' + flag + ' result ' + result); } };
  var Tessarin = { _callback: function (id, status, result) { answers.push('service ' + id + ' status ' + status + ' result ' + result); } };
  document.addEventListener('DOMContentLoaded', function () {
    Tessarin_NATIVE.call(JSON.stringify({action: 'demoGreeting', arguments: ['业务员'], callback: 'cb1'}));
    Tessarin_NATIVE.call(JSON.stringify({service: 'native_call', method: 'getMsgList', args: ['id7']}));
  });
</script>
<style>
  body { font-family: sans-serif; margin: 0; background: #f0f0f5; }
  h1 { margin: 0; padding: 12px 16px; font-size: 20px; color: #fff; background: #1a6fd1; }
  .card { margin: 12px; padding: 10px 14px; background: #fff; border: 1px solid #d0d0da; border-radius: 8px; }
  .card h2 { margin: 0 0 6px 0; font-size: 16px; color: #333; }
  .card li { margin: 4px 0; color: #555; }
  .premium { color: #c33; font-weight: bold; }
</style></head><body><h1>保险业务员</h1>
<div class="card"><h2>今日待办</h2><ul><li>拜访客户 张三</li><li>提交投保单 <span class="premium">¥1,280.00</span></li>
<li>回访 李四 的理赔进度</li></ul></div>
<div class="card"><h2>消息</h2><p>您有 2 条新消息。</p></div></body></html>)HTML";

}  // namespace

void showPageBridge(standin::LocalServer& server) {
  // A command of the application's own, answering at once.
  KVInterface::addAction("demoGreeting", [](KVInterface&, const platform::Json& args, const KVCommandCallback& cb) {
    std::string who = args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
    cb(platform::Json{{"greeting", "你好，" + who}}.dump(), 0);
  });
  auto page = standin::Reply::text(kSamplePage);
  page.contentType = "text/html; charset=utf-8";
  server.route("/sample.html", page);

  auto view = KVHybridWebView::initWithFrame({{0, 0}, {375, 667}});
  view->loadURL(server.url("/sample.html"));
  auto& loop = platform::RunLoop::main();
  loop.runUntil([&] { return !view->loading() && view->stringByEvaluatingJavaScriptFromString("answers.length") == "2"; }, 10);
  say("page loaded from " + server.url("/sample.html") + " (domain " + view->domain() + ")");
  int count = std::stoi("0" + view->stringByEvaluatingJavaScriptFromString("answers.length"));
  for (int i = 0; i < count; ++i)
    say("the page received: " + view->stringByEvaluatingJavaScriptFromString("answers[" + std::to_string(i) + "]"));
  const std::string screen = platform::ui::render::screensFolder() + "/sample-page.png";
  say("the sample page painted: " + (platform::ui::render::writePNG(view, screen) ? screen : std::string("not written")));
  KVInterface::removeOperation("demoGreeting:callBack:");
}

}  // namespace app

#include "platform/web/WebView.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/render/Renderer.h"
#include "platform/web/engine/WebEngine.h"
#include "platform/web/loading/ReadAccessLoader.h"

namespace platform::web {

// Carries the engine's reports to the view's delegate, keeping the view and
// the delegate alive for each call.
class EngineBridge : public EngineClient {
 public:
  explicit EngineBridge(WebView& view) : view_(view) {}

  bool engineShouldStart(const WebRequest& request, WebViewNavigationType type) override {
    auto hold = view_.keepAlive();
    auto d = view_.delegate();
    if (!hold || !d) return true;
    return d->shouldStartLoadWithRequest(view_, request, type).value_or(true);
  }
  void engineDidStart() override {
    auto hold = view_.keepAlive();
    if (auto d = view_.delegate(); hold && d) d->webViewDidStartLoad(view_);
  }
  void engineDidFinish() override {
    auto hold = view_.keepAlive();
    if (hold) view_.updateContentSize();
    if (auto d = view_.delegate(); hold && d) d->webViewDidFinishLoad(view_);
  }
  void engineDidFail(const net::NetError& error) override {
    auto hold = view_.keepAlive();
    if (auto d = view_.delegate(); hold && d) d->didFailLoadWithError(view_, error);
  }
  std::shared_ptr<void> engineKeepAlive() override { return view_.keepAlive(); }
  std::pair<double, double> engineViewport() override {
    ui::Rect b = view_.bounds();
    if (b.width() <= 0 || b.height() <= 0) return {375, 667};
    return {b.width(), b.height()};
  }
  std::pair<double, double> engineScrollOffset() override {
    ui::Point o = view_.scrollView_->contentOffset();
    return {o.x, o.y};
  }
  void engineScrollTo(double x, double y) override {
    view_.updateContentSize();
    auto& scroll = *view_.scrollView_;
    ui::Point lo = scroll.minimumContentOffset(), hi = scroll.maximumContentOffset();
    scroll.setContentOffset(ui::Point{std::clamp(x, lo.x, std::max(lo.x, hi.x)), std::clamp(y, lo.y, std::max(lo.y, hi.y))});
  }

 private:
  WebView& view_;
};

WebView::WebView(const ui::Rect& frame)
    : ui::View(frame),
      bridge_(std::make_unique<EngineBridge>(*this)),
      engine_(std::make_unique<WebEngine>(bridge_.get())),
      scrollView_(std::make_shared<ui::ScrollView>(ui::Rect(ui::Point{}, frame.size))) {
  installPagePainter();
}

void WebView::installPagePainter() {
  static std::atomic<bool> installed{false};
  static const bool resets = [] {
    ProcessServices::add([] { installed = false; });
    return true;
  }();
  (void)resets;
  if (installed.exchange(true)) return;
  ui::render::registerViewPainter([](const ui::View& view, ui::GraphicsContext& context) {
    if (auto* web = dynamic_cast<const WebView*>(&view)) {
      // A view made without initWithFrame has its scroll view only once
      // asked for it: until then it paints the page itself.
      if (web->scrollView_->superview().get() == web) return false;
      ui::Point offset = web->scrollView_->contentOffset();
      context.translate(-offset.x, -offset.y);
      const_cast<WebView*>(web)->paintPage(context, ui::Rect(offset, web->bounds().size));
      return true;
    }
    auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
    if (!scroll) return false;
    auto web = std::dynamic_pointer_cast<WebView>(scroll->superview());
    if (!web || web->scrollView_.get() != scroll) return false;
    // The scroll view's bounds are the visible part of the page in its coordinates.
    web->paintPage(context, scroll->bounds());
    return true;
  });
}

void WebView::paintPage(ui::GraphicsContext& context, const ui::Rect& area) {
  if (isOpaque()) {
    context.setFillColor(ui::Rgba::white());
    context.fillRect(area);
  }
  engine_->paint(context, area);
  updateContentSize();
}

void WebView::updateContentSize() {
  ui::Size page = engine_->contentSize();
  ui::Size size{std::max(page.width, bounds().width()), std::max(page.height, bounds().height())};
  if (!(scrollView_->contentSize() == size)) scrollView_->setContentSize(size);
}

WebView::~WebView() { engine_.reset(); }

std::shared_ptr<WebView> WebView::create() { return initWithFrame(ui::Rect()); }

std::shared_ptr<WebView> WebView::initWithFrame(const ui::Rect& frame) {
  auto view = std::make_shared<WebView>(frame);
  view->attachScrollView();
  return view;
}

std::shared_ptr<void> WebView::keepAlive() {
  std::weak_ptr<Responder> weak = weak_from_this();
  return weak.lock();
}

void WebView::attachScrollView() {
  if (scrollView_->superview().get() != this && !weak_from_this().expired()) addSubview(scrollView_);
}

std::shared_ptr<ui::ScrollView> WebView::scrollView() {
  attachScrollView();
  return scrollView_;
}

void WebView::setFrame(const ui::Rect& frame) {
  ui::Size before = bounds().size;
  ui::View::setFrame(frame);
  scrollView_->setFrame(ui::Rect(ui::Point{}, bounds().size));
  if (!(bounds().size == before)) engine_->viewportChanged();
}

std::string WebView::describe() const { return "WebView " + ui::View::describe(); }

void WebView::loadRequest(const net::URLRequest& request) { engine_->loadRequest(request); }

void WebView::loadHTMLString(const std::string& string, const std::string& baseURL) {
  engine_->loadHTMLString(string, baseURL);
}

void WebView::loadData(const Data& data, const std::string& MIMEType, const std::string& textEncodingName,
                       const std::string& baseURL) {
  engine_->loadData(data, MIMEType, textEncodingName, baseURL);
}

void WebView::reload() { engine_->reload(); }
void WebView::stopLoading() { engine_->stopLoading(); }
void WebView::goBack() { engine_->goBack(); }
void WebView::goForward() { engine_->goForward(); }
bool WebView::canGoBack() const { return engine_->canGoBack(); }
bool WebView::canGoForward() const { return engine_->canGoForward(); }
bool WebView::loading() const { return engine_->isLoading(); }
WebRequest WebView::request() const { return engine_->currentRequest(); }

std::string WebView::documentURL() const {
  auto document = engine_->document();
  return document ? document->url() : std::string("about:blank");
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  return engine_->evaluate(script);
}

std::string WebView::callPageFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments) {
  return engine_->callFunction(functionPath, arguments);
}

std::vector<std::string> WebView::recordedAlerts() const {
  std::vector<std::string> out;
  for (const auto& [kind, message] : engine_->dialogs())
    if (kind == "alert") out.push_back(message);
  return out;
}

std::vector<std::pair<std::string, std::string>> WebView::recordedDialogs() const { return engine_->dialogs(); }
void WebView::clearRecordedDialogs() { engine_->clearDialogs(); }

std::string WebView::userAgent() { return WebEngine::userAgentText(); }

std::shared_ptr<dom::Document> WebView::document() const { return engine_->document(); }

WebView::ScriptObjectCounts WebView::scriptObjectCounts(bool collectFirst) {
  ScriptObjectCounts counts;
  auto cx = engine_->scriptContext();
  if (!cx) return counts;
  if (collectFirst) cx->collectGarbage();
  counts.live = cx->nodeObjectCount();
  counts.held = cx->heldNodeObjectCount();
  return counts;
}

void WebView::setReadAccessFolder(const std::string& folder) {
  engine_->setLoader(std::make_shared<ReadAccessLoader>(ResourceLoader::shared(), folder));
}

}  // namespace platform::web

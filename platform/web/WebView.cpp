/*
 * Joins a view to a WebKitPage in both directions. Loads made by the application are first put to
 * the delegate through PageClient, then noted in request_ and ownLoad_, and only then handed to
 * the page. The page's reports come back through the same PageClient, which updates that state
 * before it calls the delegate. A child scroll view mirrors the page's size and offset, with
 * followingPage_ marking moves that came from the page. Drawing goes through one painter
 * registered for the whole process, and page_ may be null, in which case loads end early.
 */
#include "platform/web/WebView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/render/Renderer.h"
#include "platform/web/webkit/WebKitPage.h"

namespace platform::web {
namespace {
// The viewport of a view made without a size, until it gets one.
constexpr double kDefaultWidth = 375, kDefaultHeight = 667;
}  // namespace

// The page's scroll view: moving it scrolls the page.
class PageScrollView : public ui::ScrollView {
 public:
  PageScrollView(const ui::Rect& frame, WebView& view) : ui::ScrollView(frame), view_(view) {}
  void contentOffsetDidChange() override {
    ui::ScrollView::contentOffsetDidChange();
    // An offset taken over from the page must not be sent back to it; other moves, such as the
    // user's, go on to the page.
    if (!view_.followingPage_) view_.scrollPageTo(contentOffset());
  }

 private:
  WebView& view_;
};

// Carries the engine's reports to the view's delegate, keeping the view and
// the delegate alive for each call.
class PageClient : public WebKitPageClient {
 public:
  explicit PageClient(WebView& view) : view_(view) {}

  // Serves both the page's navigations and the application's own loads. A missing delegate and an
  // answer of nullopt both allow the load; only an explicit false refuses it.
  bool pageShouldStart(const WebRequest& request, WebViewNavigationType type) override {
    auto hold = view_.keepAlive();
    auto d = view_.delegate();
    if (!hold || !d) return true;
    return d->shouldStartLoadWithRequest(view_, request, type).value_or(true);
  }
  void pageDidStart() override {
    auto hold = view_.keepAlive();
    // During an application load request_ already holds what startOwnLoad stored and stays, even
    // if a redirect led elsewhere.
    if (!hold) return;
    // A load the page made: its request is the committed document's.
    if (!view_.ownLoad_) view_.request_ = WebRequest(net::URLRequest(view_.documentURL()));
    if (auto d = view_.delegate()) d->webViewDidStartLoad(view_);
  }
  void pageDidFinish() override {
    auto hold = view_.keepAlive();
    if (!hold) return;
    // Cleared here and in pageDidFail, so that the next start is taken for the page's own unless
    // startOwnLoad or reload sets it again.
    view_.ownLoad_ = false;
    // The size goes first so that the new offset lies within the scroll view's content, and both
    // precede the delegate's call, which then sees the finished page's values.
    view_.updateContentSize();
    view_.followPageScroll();
    if (auto d = view_.delegate()) d->webViewDidFinishLoad(view_);
  }
  void pageDidFail(const net::NetError& error) override {
    auto hold = view_.keepAlive();
    if (!hold) return;
    view_.ownLoad_ = false;
    if (auto d = view_.delegate()) d->didFailLoadWithError(view_, error);
  }
  void pageCalledNative(const PageNativeCall& call) override {
    auto hold = view_.keepAlive();
    if (!hold) return;
    for (const auto& [name, handler] : view_.handlers_)
      if (name == call.object) {
        // Copy: the handler may publish the object again.
        auto run = handler;
        if (run) run(call);
        // The loop must end here: a handler that publishes a new object can make handlers_
        // reallocate, which leaves the loop's iterator and references dangling.
        return;
      }
  }

 private:
  WebView& view_;
};

// The client is built before the page, which receives a pointer to it. Each missing dimension is
// replaced on its own: a 200 by 0 frame gives a 200 by 667 viewport. The scroll view cannot be
// attached yet, since no shared_ptr owns the view during construction.
WebView::WebView(const ui::Rect& frame)
    : ui::View(frame),
      client_(std::make_unique<PageClient>(*this)),
      page_(WebKitPage::create(client_.get(), frame.size.width > 0 ? frame.size.width : kDefaultWidth,
                               frame.size.height > 0 ? frame.size.height : kDefaultHeight)),
      scrollView_(std::make_shared<PageScrollView>(ui::Rect(ui::Point{}, frame.size), *this)) {
  if (page_) {
    // loadRequest and askAboutOwnLoad already put these loads to the delegate, so the page must
    // not ask a second time.
    page_->setAsksAboutOwnLoads(false);
    page_->setUserAgent(userAgent());
  }
  installPagePainter();
}

// Members die in reverse order of declaration, so handlers_ and scrollView_ would go before page_.
// Dropping the page first means that it goes while everything its client may touch still exists.
WebView::~WebView() { page_.reset(); }

void WebView::installPagePainter() {
  static std::atomic<bool> installed{false};
  // The static initializer runs once, so the callback is added once however many views are made.
  // It clears the flag, and the next web view constructed registers the painter again.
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
      // The painter is given a const view, but paintPage may change the page's scale.
      const_cast<WebView*>(web)->paintPage(context, ui::Rect(ui::Point{}, web->bounds().size));
      return true;
    }
    auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
    if (!scroll) return false;
    auto web = std::dynamic_pointer_cast<WebView>(scroll->superview());
    // Only the web view's own scroll view shows the page; another scroll view added as its subview
    // is turned down.
    if (!web || web->scrollView_.get() != scroll) return false;
    // The scroll view's bounds are the visible part of the page in its
    // coordinates; the engine paints that part from the page's own offset.
    ui::Point offset = scroll->contentOffset();
    // With an offset of (0, 300) the origin moves down to 300, so a 667 high area drawn from 0
    // covers the content from 300 to 967, the part in sight.
    context.translate(offset.x, offset.y);
    web->paintPage(context, ui::Rect(ui::Point{}, scroll->bounds().size));
    return true;
  });
}

void WebView::paintPage(ui::GraphicsContext& context, const ui::Rect& area) {
  // White is laid down before the check for a page, so an opaque view without one still paints its
  // area.
  if (isOpaque()) {
    context.setFillColor(ui::Rgba::white());
    context.fillRect(area);
  }
  if (!page_ || area.width() <= 0 || area.height() <= 0) return;
  // The tolerance keeps rounding noise from setting the scale anew on each paint.
  if (std::abs(page_->scale() - context.scale()) > 1e-9) page_->setScale(context.scale());
  page_->paint(context.cairo(), area.width(), area.height(), !isOpaque());
}

void WebView::updateContentSize() {
  if (!page_) return;
  auto [width, height] = page_->contentSize();
  // The content is at least as large as the view: a page 375 by 200 in bounds of 375 by 667 gives
  // 375 by 667.
  ui::Size size{std::max(width, bounds().width()), std::max(height, bounds().height())};
  if (!(scrollView_->contentSize() == size)) {
    // The flag covers the size change too, so an offset change it causes is not sent to the page
    // as a scroll.
    followingPage_ = true;
    scrollView_->setContentSize(size);
    followingPage_ = false;
  }
}

void WebView::followPageScroll() {
  if (!page_) return;
  auto [x, y] = page_->scrollOffset();
  ui::Point offset{x, y};
  if (scrollView_->contentOffset() == offset) return;
  followingPage_ = true;
  scrollView_->setContentOffset(offset);
  followingPage_ = false;
}

void WebView::scrollPageTo(const ui::Point& offset) {
  if (page_) page_->scrollTo(offset.x, offset.y);
}

std::shared_ptr<WebView> WebView::create() { return initWithFrame(ui::Rect()); }

std::shared_ptr<WebView> WebView::initWithFrame(const ui::Rect& frame) {
  auto view = std::make_shared<WebView>(frame);
  // Done after make_shared because attachScrollView does nothing until a shared_ptr owns the view.
  view->attachScrollView();
  return view;
}

// Answers null when no shared_ptr owns the view, which includes the time of its destruction; most
// of PageClient's reports are then dropped. The type is void because callers need only the
// lifetime.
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
  // The old size is taken before the base class changes it, so a mere move leaves the viewport
  // alone. A frame without width or height also keeps the viewport the page had.
  ui::Size before = bounds().size;
  ui::View::setFrame(frame);
  scrollView_->setFrame(ui::Rect(ui::Point{}, bounds().size));
  if (page_ && !(bounds().size == before) && bounds().width() > 0 && bounds().height() > 0)
    page_->setViewportSize(bounds().width(), bounds().height());
}

std::string WebView::describe() const { return "WebView " + ui::View::describe(); }

// Also false without a page, so a caller that gets true may use page_ unchecked.
// requestingDocumentURL stays empty because no document made the load.
bool WebView::askAboutOwnLoad(const std::string& url, WebViewNavigationType type) {
  if (!page_) return false;
  WebRequest request{net::URLRequest(url)};
  request.mainDocumentURL = url;
  return client_->pageShouldStart(request, type);
}

// Needs a page, and must run before the page is told to load: pageDidStart reads ownLoad_ to
// decide whether request_ stays. The user agent is set again here so that a changed default counts
// from this load on.
void WebView::startOwnLoad(const net::URLRequest& request) {
  request_ = WebRequest(request);
  request_.mainDocumentURL = request.url;
  ownLoad_ = true;
  page_->setUserAgent(userAgent());
}

void WebView::loadRequest(const net::URLRequest& request) {
  auto hold = keepAlive();
  WebRequest asked(request);
  asked.mainDocumentURL = request.url;
  // Only the delegate's copy gets this header, and only if the request names no agent itself; the
  // page is given the request as the caller made it.
  if (!asked.headers.has("User-Agent") && asked.userAgent.empty()) asked.setValueForHTTPHeaderField(userAgent(), "User-Agent");
  if (!page_ || !client_->pageShouldStart(asked, WebViewNavigationType::Other)) return;
  startOwnLoad(request);
  page_->loadRequest(request);
}

void WebView::loadHTMLString(const std::string& string, const std::string& baseURL) {
  auto hold = keepAlive();
  std::string url = baseURL.empty() ? "about:blank" : baseURL;
  if (!askAboutOwnLoad(url, WebViewNavigationType::Other)) return;
  startOwnLoad(net::URLRequest(url));
  page_->loadHTMLString(string, baseURL);
}

void WebView::loadData(const Data& data, const std::string& MIMEType, const std::string& textEncodingName,
                       const std::string& baseURL) {
  auto hold = keepAlive();
  std::string url = baseURL.empty() ? "about:blank" : baseURL;
  if (!askAboutOwnLoad(url, WebViewNavigationType::Other)) return;
  startOwnLoad(net::URLRequest(url));
  page_->loadData(data, MIMEType, textEncodingName, baseURL);
}

void WebView::reload() {
  auto hold = keepAlive();
  if (!page_) return;
  std::string url = page_->url();
  if (url.empty()) return;
  WebViewNavigationType type =
      request_.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::Reload;
  if (!askAboutOwnLoad(url, type)) return;
  // startOwnLoad is not used because it would replace request_. Keeping it preserves the POST
  // method, so a second reload is again put to the delegate as FormResubmitted.
  ownLoad_ = true;
  page_->setUserAgent(userAgent());
  page_->reload();
}

void WebView::stopLoading() {
  if (page_) page_->stopLoading();
}

void WebView::goBack() {
  auto hold = keepAlive();
  // canGoBack comes first because it also covers a null page_, which backURL would dereference.
  // The address is read before the page moves, while it still names the target.
  if (!canGoBack() || !askAboutOwnLoad(page_->backURL(), WebViewNavigationType::BackForward)) return;
  startOwnLoad(net::URLRequest(page_->backURL()));
  page_->goBack();
}

void WebView::goForward() {
  auto hold = keepAlive();
  // Same order as in goBack, for the same reasons.
  if (!canGoForward() || !askAboutOwnLoad(page_->forwardURL(), WebViewNavigationType::BackForward)) return;
  startOwnLoad(net::URLRequest(page_->forwardURL()));
  page_->goForward();
}

bool WebView::canGoBack() const { return page_ && page_->canGoBack(); }
bool WebView::canGoForward() const { return page_ && page_->canGoForward(); }
bool WebView::loading() const { return page_ && page_->isLoading(); }
WebRequest WebView::request() const { return request_; }

std::string WebView::documentURL() const {
  std::string url = page_ ? page_->url() : std::string();
  return url.empty() ? std::string("about:blank") : url;
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  return page_ ? page_->evaluate(script) : std::string();
}

std::string WebView::callPageFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments) {
  return page_ ? page_->callFunction(functionPath, arguments) : std::string();
}

std::vector<std::string> WebView::recordedAlerts() const {
  std::vector<std::string> out;
  for (const auto& [kind, message] : recordedDialogs())
    if (kind == "alert") out.push_back(message);
  return out;
}

std::vector<std::pair<std::string, std::string>> WebView::recordedDialogs() const {
  return page_ ? page_->dialogs() : std::vector<std::pair<std::string, std::string>>{};
}

void WebView::clearRecordedDialogs() {
  if (page_) page_->clearDialogs();
}

std::string WebView::userAgent() {
  // An empty stored value counts as none, so the default agent is used.
  if (auto ua = UserDefaults::standard()->stringForKey("UserAgent"); ua && !ua->empty()) return *ua;
  return kDefaultUserAgent;
}

void WebView::publishObject(const std::string& name, const std::vector<std::string>& functions,
                            NativeCallHandler handler) {
  // A known name has its handler replaced in place, so each name occurs once and the search in
  // pageCalledNative finds the latest handler. An empty handler is accepted; calls to it do
  // nothing.
  auto found = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == name; });
  if (found != handlers_.end())
    found->second = std::move(handler);
  else
    handlers_.emplace_back(name, std::move(handler));
  if (page_) page_->publishObject(name, functions);
}

void WebView::handlePrivateScheme(const std::string& scheme) {
  // Without a page the scheme is not remembered.
  if (page_) page_->handlePrivateScheme(scheme);
}

void WebView::setReadAccessFolder(const std::string& folder) {
  if (page_) page_->setReadAccessFolder(folder);
}

}  // namespace platform::web

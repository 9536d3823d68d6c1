// The engine's life, the operations its view calls, and the navigations of
// its frame: each put to the client, then a fresh document in a fresh
// context and the load of the new one (history, parsing, subresources,
// frames and the page's own requests are in the WebEngine*.cpp beside this).
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/engine/WebEngineSupport.h"
#include "platform/web/layout/PageLayout.h"

namespace platform::web {

using namespace engine_support;

// The engine starts with a complete blank document, so script can run before the first load. A
// frame's engine takes its page's loader.
WebEngine::WebEngine(EngineClient* client, WebEngine* parent)
    : client_(client), parent_(parent), loader_(parent ? parent->loader_ : ResourceLoader::shared()) {
  newDocument("about:blank", kBlankDocumentMarkup);
}

// A frame's engine may have been closed already when its element left the page, so each step of
// close has to stand a second run.
WebEngine::~WebEngine() { close(); }

void WebEngine::close() {
  closeFrames();
  client_ = nullptr;
  parent_ = nullptr;
  // Posted tasks and load callbacks capture a raw this beside a weak copy of the token. Dropping
  // it makes them return before they touch a member.
  token_.reset();
  cancelTasks();
  if (mainTask_) mainTask_->cancel();
  mainTask_.reset();
  load_.reset();
  if (document_) document_->setObserver(nullptr);
  retireContext(std::move(context_));
}

// Operations hold the result in a local, so that a client callback cannot let the view go halfway
// through. Null means the engine was closed or its client is going away, and tasks arriving late
// stop there.
std::shared_ptr<void> WebEngine::keep() { return client_ ? client_->engineKeepAlive() : nullptr; }

// An empty stored value counts as no setting. The default is read on each call, so a changed one
// applies from the next request.
std::string WebEngine::userAgentText() {
  if (auto ua = UserDefaults::standard()->stringForKey("UserAgent"); ua && !ua->empty()) return *ua;
  return kDefaultUserAgent;
}

// Fills in what a top-level request needs: it is its own main document, and no page is named as
// its maker. A user agent the caller set, as a header or in the field, is kept.
WebRequest WebEngine::prepared(const net::URLRequest& request) const {
  WebRequest r(request);
  if (!r.headers.has("User-Agent") && r.userAgent.empty()) r.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  r.mainDocumentURL = r.url;
  r.requestingDocumentURL.clear();
  return r;
}

std::string WebEngine::requestingDocumentUrl() const { return document_ ? document_->url() : std::string(); }

std::string WebEngine::resolve(const std::string& reference) const {
  return url::resolve(document_ ? document_->baseUrl() : "about:blank", reference);
}

// ---- the public operations ----

void WebEngine::loadRequest(const net::URLRequest& request) {
  auto hold = keep();
  Navigation nav;
  nav.request = prepared(request);
  nav.type = WebViewNavigationType::Other;
  navigate(std::move(nav));
}

void WebEngine::loadFrameRequest(const WebRequest& request) {
  auto hold = keep();
  Navigation nav;
  // Taken as it is: prepared would overwrite the main document and requesting document that the
  // parent page filled in.
  nav.request = request;
  nav.type = WebViewNavigationType::Other;
  nav.allowed = true;
  navigate(std::move(nav));
}

void WebEngine::loadHTMLString(const std::string& html, const std::string& baseURL) {
  loadData(dataFromString(html), "text/html", "utf-8", baseURL);
}

void WebEngine::loadData(const Data& data, const std::string& mimeType, const std::string& textEncodingName,
                         const std::string& baseURL) {
  auto hold = keep();
  Navigation nav;
  // The base URL becomes the navigation's address, for history and relative references, while the
  // substitute supplies the bytes. Nothing is fetched from the base.
  nav.request = prepared(net::URLRequest(baseURL.empty() ? "about:blank" : baseURL));
  nav.substitute = Substitute{data, text::toLowerAscii(mimeType), textEncodingName};
  navigate(std::move(nav));
}

void WebEngine::reload() {
  auto hold = keep();
  Navigation nav;
  // A load in progress is restarted with its own action and target, so a new page that had not
  // committed still gets its entry. Otherwise the current entry is loaded again, with its
  // substitute if the page came from supplied data.
  if (load_) {
    nav = load_->nav;
  } else if (index_ >= 0) {
    nav.request = history_[index_].request;
    nav.substitute = history_[index_].substitute;
  } else {
    return;
  }
  // The entry's URL may differ from that of its request, after a redirect or pushState for
  // instance; the reload goes to the address shown.
  nav.request.url = load_ ? nav.request.url : history_[index_].url;
  nav.request.mainDocumentURL = nav.request.url;
  nav.request.requestingDocumentURL.clear();
  // Either type keeps navigate from taking an address with a fragment for a move within the
  // document: Reload is ruled out by type, a POST by its method.
  nav.type = nav.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::Reload;
  nav.action = load_ ? load_->nav.action : HistoryAction::Reload;
  navigate(std::move(nav));
}

void WebEngine::stopLoading() {
  auto hold = keep();
  if (!load_) return;
  // Copied first, because the string belongs to the load about to end.
  std::string failing = load_->nav.request.url;
  endLoad();
  if (client_) client_->engineDidFail(net::NetError::make(net::errc::kCancelled, "", failing));
}

WebRequest WebEngine::currentRequest() const {
  if (load_) return load_->nav.request;
  if (index_ >= 0) return history_[index_].request;
  return WebRequest();
}

std::string WebEngine::evaluate(const std::string& script) {
  auto hold = keep();
  // The local reference keeps this context alive if the script navigates and newDocument replaces
  // context_ under it.
  auto cx = context_;
  return cx ? cx->evaluateToString(script) : "";
}

std::string WebEngine::callFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments) {
  auto hold = keep();
  auto cx = context_;
  return cx ? cx->callFunction(functionPath, arguments) : "";
}

void WebEngine::paint(ui::GraphicsContext& context, const ui::Rect& area) {
  auto hold = keep();
  if (auto cx = context_) cx->layout().paint(context, area);
}

ui::Size WebEngine::contentSize() {
  auto cx = context_;
  return cx ? cx->layout().contentSize() : ui::Size{};
}

void WebEngine::viewportChanged() {
  // As in browsers, resize comes after the running script.
  std::weak_ptr<int> token = token_;
  // A resize posted for one document is dropped if another has replaced it by the time the task
  // runs.
  std::uint64_t doc = docSeq_;
  RunLoop::main().post([this, token, doc] {
    if (token.expired() || doc != docSeq_ || !context_) return;
    auto hold = keep();
    if (hold) context_->fireEvent(nullptr, "resize", false, false);
  });
}

// ---- navigations ----

bool WebEngine::navigate(Navigation nav) {
  // False means that the navigation was not taken: the engine is closed or the client refused.
  // True also covers cases without a load, such as a fragment change, a javascript: URL or a
  // scheme already reported as unsupported.
  if (!client_) return false;
  std::string scheme = url::schemeOf(nav.request.url);
  if (scheme == "javascript" && !nav.substitute) {
    // The code after the first colon runs in the current page and the client is not asked:
    // javascript:go(%221%22) evaluates go("1").
    std::string code = nav.request.url.substr(nav.request.url.find(':') + 1);
    if (context_) context_->evaluate(url::percentDecode(code), "javascript: URL", 1);
    return true;
  }
  if (!nav.allowed && !client_->engineShouldStart(nav.request, nav.type)) return false;
  // The client may have closed this engine while it was being asked.
  if (!client_) return false;

  // Within the same document only the fragment changes: nothing loads.
  const bool sameDocument = !nav.substitute && document_ && nav.type != WebViewNavigationType::Reload &&
                            nav.action != HistoryAction::Go && nav.request.httpMethod == "GET" &&
                            nav.request.url.find('#') != std::string::npos &&
                            url::withoutFragment(nav.request.url) == url::withoutFragment(document_->url());
  // With /a#x shown, a GET of /a#y ends here, while a GET of /a has no fragment and loads anew. A
  // load in progress is left running.
  if (sameDocument) {
    std::string oldUrl = document_->url();
    if (nav.action == HistoryAction::Push && index_ >= 0) pushSameDocumentEntry(nav.request.url);
    else replaceDocumentUrl(nav.request.url);
    if (oldUrl != nav.request.url) postHashChange(oldUrl, nav.request.url);
    return true;
  }
  // The failure comes without a start: the document shown and a load in progress stay as they are.
  if (!nav.substitute && scheme != "about" && !loadableScheme(scheme)) {
    APP_LOG_WARNING(kLog, "cannot show a URL of the scheme " + scheme);
    client_->engineDidFail(net::NetError::make(net::errc::kUnsupportedURL, "", nav.request.url));
    return true;
  }
  start(std::move(nav));
  return true;
}

bool WebEngine::pageNavigate(PageNavigation kind, const std::string& url, const std::string& method,
                             const std::string& body) {
  auto hold = keep();
  if (!hold) return false;
  if (kind == PageNavigation::Reload) {
    Navigation nav;
    // The entry's request brings back the method, body and headers of the original load; only the
    // address and the requesting document are set anew.
    nav.request = index_ >= 0 ? history_[index_].request : prepared(net::URLRequest(url));
    nav.request.url = url;
    nav.request.mainDocumentURL = url;
    nav.request.requestingDocumentURL = requestingDocumentUrl();
    if (index_ >= 0) nav.substitute = history_[index_].substitute;
    nav.type = nav.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::Reload;
    nav.action = HistoryAction::Reload;
    return navigate(std::move(nav));
  }
  Navigation nav;
  net::URLRequest req(url);
  // The body counts for POST alone, so the fields of a GET form must already be in the URL.
  if (method == "POST") {
    req.setBody(dataFromString(body), "application/x-www-form-urlencoded");
    req.httpMethod = "POST";
  }
  if (document_ && url::schemeOf(document_->url()) != "about") req.setValueForHTTPHeaderField(document_->url(), "Referer");
  nav.request = prepared(req);
  // Set after prepared, which clears it.
  nav.request.requestingDocumentURL = requestingDocumentUrl();
  nav.type = kind == PageNavigation::Link   ? WebViewNavigationType::LinkClicked
             : kind == PageNavigation::Form ? WebViewNavigationType::FormSubmitted
                                            : WebViewNavigationType::Other;
  nav.action = kind == PageNavigation::LocationReplace ? HistoryAction::Replace : HistoryAction::Push;
  return navigate(std::move(nav));
}

// Replaces document, resources and context together. The old document loses its observer and
// docSeq_ moves on before the new one is built, so late tasks of the old page find a different
// number and do nothing. Empty markup means that a load will fill the document.
void WebEngine::newDocument(const std::string& url, const std::string& html) {
  closeFrames();
  if (document_) document_->setObserver(nullptr);
  auto old = std::move(context_);
  ++docSeq_;
  cancelTasks();
  document_ = html.empty() ? dom::Document::create() : dom::parseDocument(html);
  document_->setUrl(url);
  if (!html.empty()) document_->setReadyState("complete");
  // Observed only from here on, so the nodes parsed above are not reported as insertions.
  document_->setObserver(this);
  resources_ = std::make_shared<PageResources>();
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  resources_->setRequester([this, token, doc](PageResources::Kind kind, const std::string& url) {
    if (token.expired() || doc != docSeq_) return;
    if (kind == PageResources::Kind::StyleSheet) loadStyleSheet(url, nullptr);
    else loadLayoutImage(url);
  });
  context_ = ScriptContext::create(document_, this);
  retireContext(std::move(old));
}

void WebEngine::start(Navigation nav) {
  // The number identifies this navigation through the callbacks below, any of which may start
  // another or close the engine.
  std::uint64_t seq = ++navSeq_;
  if (load_) {
    std::string failing = load_->nav.request.url;
    endLoad();
    client_->engineDidFail(net::NetError::make(net::errc::kCancelled, "", failing));
    // If the client answered the cancellation with a load of its own, navSeq_ has moved past seq,
    // and this older navigation gives way.
    if (!client_ || navSeq_ != seq) return;
  }
  newDocument(nav.request.url, "");
  load_ = std::make_unique<Load>();
  load_->seq = seq;
  // Copied, not moved: nav is still read below.
  load_->nav = nav;
  client_->engineDidStart();
  // The client may have stopped or replaced the load from engineDidStart.
  if (!current(seq)) return;

  std::weak_ptr<int> token = token_;
  if (nav.substitute || url::schemeOf(nav.request.url) == "about") {
    // Supplied data commits in a later turn of the run loop, so the caller returns before the page
    // is parsed, and script it evaluates right away already runs in the new context. A plain
    // about: URL commits an empty HTML body.
    RunLoop::main().post([this, token, seq] {
      if (token.expired() || !current(seq)) return;
      auto hold = keep();
      if (!hold) return;
      const auto& sub = load_->nav.substitute;
      Data body = sub ? sub->data : Data();
      std::string mime = sub ? sub->mimeType : "text/html";
      std::string charset = sub ? sub->textEncodingName : "utf-8";
      commit(seq, load_->nav.request.url, mime, charset, body);
    });
    return;
  }
  // A frame's document is asked for by its page; the view's own loads by no page.
  const std::string requester = parent_ && parent_->document_ ? parent_->document_->url() : "";
  mainTask_ = loadFor(requester, nav.request, [this, token, seq](const LoadResult& result) {
    if (token.expired()) return;
    onMainLoaded(seq, result);
  });
}

void WebEngine::onMainLoaded(std::uint64_t seq, const LoadResult& result) {
  // A response for a load that was stopped or replaced is dropped here.
  if (!current(seq)) return;
  auto hold = keep();
  if (!hold) return;
  mainTask_.reset();
  if (!result.ok()) {
    net::NetError error = *result.error;
    if (error.failingUrl.empty()) error.failingUrl = load_->nav.request.url;
    endLoad();
    // Told last, since the client may start another load or close the engine from this call.
    client_->engineDidFail(error);
    return;
  }
  std::string finalUrl = result.response && !result.response->url.empty() ? result.response->url : load_->nav.request.url;
  // A redirect keeps the fragment of the URL asked for.
  if (finalUrl.find('#') == std::string::npos) {
    // Asked for /a#s and answered from /b, the page becomes /b#s; an answer from /b#t keeps its
    // own fragment.
    auto hash = load_->nav.request.url.find('#');
    if (hash != std::string::npos) finalUrl += load_->nav.request.url.substr(hash);
  }
  std::string mime = result.response ? result.response->mimeType : "text/html";
  std::string charset = result.response ? result.response->textEncodingName : "";
  commit(seq, finalUrl, mime, charset, result.data);
}

}  // namespace platform::web

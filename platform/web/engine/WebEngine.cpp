#include "platform/web/engine/WebEngine.h"

#include <cctype>

#include "platform/foundation/Charset.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/web/engine/FrameHost.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/storage/StorageArea.h"
#include "platform/web/layout/PageLayout.h"

namespace platform::web {
namespace {

constexpr const char* kLog = "web";
constexpr const char* kBlankPage = "<html><head></head><body></body></html>";

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isHtml(const std::string& mime) {
  return mime.empty() || mime == "text/html" || mime == "application/xhtml+xml";
}

bool isTextual(const std::string& mime) {
  return text::hasPrefix(mime, "text/") || mime == "application/json" || mime == "application/javascript" ||
         mime == "application/xml";
}

std::string latin1ToUtf8(const Data& data) {
  std::string out;
  for (std::uint8_t b : data) text::appendUtf8(out, b);
  return out;
}

// A charset named by a meta element near the top of an HTML text.
std::string sniffCharset(const Data& data) {
  std::string head = lower(std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), 2048))));
  auto meta = head.find("<meta");
  while (meta != std::string::npos) {
    auto close = head.find('>', meta);
    std::string tag = head.substr(meta, close == std::string::npos ? std::string::npos : close - meta);
    auto cs = tag.find("charset=");
    if (cs != std::string::npos) {
      std::size_t i = cs + 8;
      while (i < tag.size() && (tag[i] == '"' || tag[i] == '\'' || tag[i] == ' ')) ++i;
      std::size_t j = i;
      while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' || tag[j] == '_')) ++j;
      return tag.substr(i, j - i);
    }
    meta = head.find("<meta", meta + 5);
  }
  return "";
}

// Bytes of a text in its encoding, as UTF-8.
std::string decodeText(const Data& data, std::string charset, bool html) {
  charset = lower(charset);
  if (charset.empty() && html) charset = sniffCharset(data);
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "windows-1252")
    return latin1ToUtf8(data);
  if (!charset.empty()) {
    if (auto enc = charset::encodingNamed(charset); enc && *enc != charset::Encoding::Utf8) {
      if (auto text = charset::decode(data, *enc)) return *text;
    }
  }
  std::string raw(data.begin(), data.end());
  if (text::hasPrefix(raw, "\xEF\xBB\xBF")) raw.erase(0, 3);
  return text::sanitizeUtf8(raw);
}

std::string escapeHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

bool isJavaScript(const dom::Node& script) {
  auto type = script.getAttribute("type");
  if (!type) return true;
  std::string t = lower(text::trim(*type));
  return t.empty() || t == "text/javascript" || t == "application/javascript" || t == "text/ecmascript" ||
         t == "application/ecmascript" || t == "application/x-javascript" || t == "text/jscript";
}

bool loadableScheme(const std::string& scheme) { return scheme == "http" || scheme == "https" || scheme == "file"; }

bool loadedOk(const LoadResult& r) { return r.ok() && (!r.response || r.response->statusCode < 400); }

// A link element that brings in a style sheet.
bool isStyleSheetLink(const dom::Node& link) {
  if (!link.hasTag("link") || text::trim(link.attribute("href")).empty()) return false;
  bool sheet = false;
  for (const auto& word : text::split(lower(link.attribute("rel")), " "))
    if (word == "stylesheet") sheet = true;
  std::string type = lower(text::trim(link.attribute("type")));
  return sheet && (type.empty() || type == "text/css");
}

std::string reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "";
  }
}

class FetchHandle : public ScriptFetchHandle {
 public:
  explicit FetchHandle(std::shared_ptr<LoadTask> task) : task_(std::move(task)) {}
  void cancel() override {
    if (task_) task_->cancel();
    task_.reset();
  }

 private:
  std::shared_ptr<LoadTask> task_;
};

}  // namespace

WebEngine::WebEngine(EngineClient* client, WebEngine* parent)
    : client_(client), parent_(parent), loader_(parent ? parent->loader_ : ResourceLoader::shared()) {
  newDocument("about:blank", kBlankPage);
}

WebEngine::~WebEngine() { close(); }

void WebEngine::close() {
  closeFrames();
  client_ = nullptr;
  parent_ = nullptr;
  token_.reset();
  cancelTasks();
  if (mainTask_) mainTask_->cancel();
  mainTask_.reset();
  load_.reset();
  if (document_) document_->setObserver(nullptr);
  retireContext(std::move(context_));
}

std::shared_ptr<void> WebEngine::keep() { return client_ ? client_->engineKeepAlive() : nullptr; }

std::string WebEngine::userAgentText() {
  if (auto ua = UserDefaults::standard()->stringForKey("UserAgent"); ua && !ua->empty()) return *ua;
  return kDefaultUserAgent;
}

WebRequest WebEngine::prepared(const net::URLRequest& request) const {
  WebRequest r(request);
  if (!r.headers.has("User-Agent") && r.userAgent.empty()) r.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  r.mainDocumentURL = r.url;
  return r;
}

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
  nav.request = prepared(net::URLRequest(baseURL.empty() ? "about:blank" : baseURL));
  nav.substitute = Substitute{data, lower(mimeType), textEncodingName};
  navigate(std::move(nav));
}

void WebEngine::reload() {
  auto hold = keep();
  Navigation nav;
  if (load_) {
    nav = load_->nav;
  } else if (index_ >= 0) {
    nav.request = history_[index_].request;
    nav.substitute = history_[index_].substitute;
  } else {
    return;
  }
  nav.request.url = load_ ? nav.request.url : history_[index_].url;
  nav.request.mainDocumentURL = nav.request.url;
  nav.type = nav.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::Reload;
  nav.action = load_ ? load_->nav.action : HistoryAction::Reload;
  navigate(std::move(nav));
}

void WebEngine::stopLoading() {
  auto hold = keep();
  if (!load_) return;
  std::string failing = load_->nav.request.url;
  endLoad();
  if (client_) client_->engineDidFail(net::NetError::make(net::errc::kCancelled, "", failing));
}

bool WebEngine::canGoBack() const { return index_ > 0; }
bool WebEngine::canGoForward() const { return index_ >= 0 && index_ + 1 < static_cast<int>(history_.size()); }

void WebEngine::goBack() {
  if (canGoBack()) goTo(index_ - 1);
}

void WebEngine::goForward() {
  if (canGoForward()) goTo(index_ + 1);
}

void WebEngine::pushSameDocumentEntry(const std::string& url) {
  Entry entry = history_[index_];
  entry.url = url;
  entry.document = docSeq_;
  entry.id = nextEntryId_++;
  history_.resize(static_cast<std::size_t>(index_ + 1));
  history_.push_back(std::move(entry));
  index_ = static_cast<int>(history_.size()) - 1;
  document_->setUrl(url);
}

void WebEngine::postHashChange(const std::string& oldUrl, const std::string& newUrl) {
  // As in browsers, hashchange comes after the running script, as a task of its own.
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  RunLoop::main().post([this, token, doc, oldUrl, newUrl] {
    if (token.expired() || doc != docSeq_ || !context_) return;
    auto hold = keep();
    if (hold) context_->fireHistoryEvent("hashchange", oldUrl, newUrl);
  });
}

void WebEngine::traverseSameDocument(int index) {
  std::string oldUrl = document_->url();
  index_ = index;
  document_->setUrl(history_[index].url);
  std::uint64_t doc = docSeq_;
  if (context_) context_->fireHistoryEvent("popstate", "", "");
  if (doc != docSeq_) return;
  const std::string& newUrl = history_[index_].url;
  if (oldUrl != newUrl && url::withoutFragment(oldUrl) == url::withoutFragment(newUrl)) postHashChange(oldUrl, newUrl);
}

void WebEngine::goTo(int index) {
  auto hold = keep();
  if (index < 0 || index >= static_cast<int>(history_.size())) return;
  const Entry& e = history_[index];
  // An entry of the document shown (pushState, a fragment) is reached without a load.
  if (!load_ && index_ >= 0 && e.document == docSeq_ && history_[index_].document == docSeq_) {
    traverseSameDocument(index);
    return;
  }
  Navigation nav;
  nav.request = e.request;
  nav.request.url = e.url;
  nav.request.mainDocumentURL = e.url;
  nav.request.cachePolicy = net::URLRequestCachePolicy::ReturnCacheDataElseLoad;
  nav.substitute = e.substitute;
  nav.type = e.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::BackForward;
  nav.action = HistoryAction::Go;
  nav.target = index;
  navigate(std::move(nav));
}

WebRequest WebEngine::currentRequest() const {
  if (load_) return load_->nav.request;
  if (index_ >= 0) return history_[index_].request;
  return WebRequest();
}

std::string WebEngine::evaluate(const std::string& script) {
  auto hold = keep();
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
  std::uint64_t doc = docSeq_;
  RunLoop::main().post([this, token, doc] {
    if (token.expired() || doc != docSeq_ || !context_) return;
    auto hold = keep();
    if (hold) context_->fireEvent(nullptr, "resize", false, false);
  });
}

// ---- navigations ----

bool WebEngine::navigate(Navigation nav) {
  if (!client_) return false;
  std::string scheme = url::schemeOf(nav.request.url);
  if (scheme == "javascript" && !nav.substitute) {
    std::string code = nav.request.url.substr(nav.request.url.find(':') + 1);
    if (context_) context_->evaluate(url::percentDecode(code), "javascript: URL", 1);
    return true;
  }
  if (!nav.allowed && !client_->engineShouldStart(nav.request, nav.type)) return false;
  if (!client_) return false;

  // Within the same document only the fragment changes: nothing loads.
  const bool sameDocument = !nav.substitute && document_ && nav.type != WebViewNavigationType::Reload &&
                            nav.action != HistoryAction::Go && nav.request.httpMethod == "GET" &&
                            nav.request.url.find('#') != std::string::npos &&
                            url::withoutFragment(nav.request.url) == url::withoutFragment(document_->url());
  if (sameDocument) {
    std::string oldUrl = document_->url();
    if (nav.action == HistoryAction::Push && index_ >= 0) pushSameDocumentEntry(nav.request.url);
    else replaceDocumentUrl(nav.request.url);
    if (oldUrl != nav.request.url) postHashChange(oldUrl, nav.request.url);
    return true;
  }
  if (!nav.substitute && scheme != "about" && !loadableScheme(scheme)) {
    APP_LOG(kLog, "cannot show a URL of the scheme " + scheme);
    client_->engineDidFail(net::NetError::make(net::errc::kUnsupportedURL, "", nav.request.url));
    return true;
  }
  start(std::move(nav));
  return true;
}

void WebEngine::newDocument(const std::string& url, const std::string& html) {
  closeFrames();
  if (document_) document_->setObserver(nullptr);
  auto old = std::move(context_);
  ++docSeq_;
  cancelTasks();
  document_ = html.empty() ? dom::Document::create() : dom::parseDocument(html);
  document_->setUrl(url);
  if (!html.empty()) document_->setReadyState("complete");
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
  std::uint64_t seq = ++navSeq_;
  if (load_) {
    std::string failing = load_->nav.request.url;
    endLoad();
    client_->engineDidFail(net::NetError::make(net::errc::kCancelled, "", failing));
    if (!client_ || navSeq_ != seq) return;
  }
  newDocument(nav.request.url, "");
  load_ = std::make_unique<Load>();
  load_->seq = seq;
  load_->nav = nav;
  client_->engineDidStart();
  if (!current(seq)) return;

  std::weak_ptr<int> token = token_;
  if (nav.substitute || url::schemeOf(nav.request.url) == "about") {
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
  mainTask_ = loader_->load(nav.request, [this, token, seq](const LoadResult& result) {
    if (token.expired()) return;
    onMainLoaded(seq, result);
  });
}

void WebEngine::onMainLoaded(std::uint64_t seq, const LoadResult& result) {
  if (!current(seq)) return;
  auto hold = keep();
  if (!hold) return;
  mainTask_.reset();
  if (!result.ok()) {
    net::NetError error = *result.error;
    if (error.failingUrl.empty()) error.failingUrl = load_->nav.request.url;
    endLoad();
    client_->engineDidFail(error);
    return;
  }
  std::string finalUrl = result.response && !result.response->url.empty() ? result.response->url : load_->nav.request.url;
  // A redirect keeps the fragment of the URL asked for.
  if (finalUrl.find('#') == std::string::npos) {
    auto hash = load_->nav.request.url.find('#');
    if (hash != std::string::npos) finalUrl += load_->nav.request.url.substr(hash);
  }
  std::string mime = result.response ? result.response->mimeType : "text/html";
  std::string charset = result.response ? result.response->textEncodingName : "";
  commit(seq, finalUrl, mime, charset, result.data);
}

void WebEngine::commit(std::uint64_t seq, const std::string& url, const std::string& mimeType,
                       const std::string& charset, const Data& body) {
  document_->setUrl(url);
  Entry entry{load_->nav.request, load_->nav.substitute, url, docSeq_, nextEntryId_++};
  switch (load_->nav.action) {
    case HistoryAction::Push:
      if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<std::size_t>(index_ + 1));
      history_.push_back(std::move(entry));
      index_ = static_cast<int>(history_.size()) - 1;
      break;
    case HistoryAction::Replace:
      if (index_ >= 0) {
        history_[index_] = std::move(entry);
      } else {
        history_.push_back(std::move(entry));
        index_ = 0;
      }
      break;
    case HistoryAction::Reload:
      if (index_ >= 0) {
        history_[index_].url = url;
        history_[index_].document = docSeq_;
      }
      break;
    case HistoryAction::Go:
      if (load_->nav.target >= 0 && load_->nav.target < static_cast<int>(history_.size())) {
        index_ = load_->nav.target;
        history_[index_].url = url;
        history_[index_].document = docSeq_;
      }
      break;
  }

  std::string html;
  std::string mime = lower(mimeType);
  if (isHtml(mime)) {
    html = decodeText(body, charset, true);
  } else if (isTextual(mime)) {
    html = "<html><head></head><body><pre>" + escapeHtml(decodeText(body, charset, false)) + "</pre></body></html>";
  } else {
    html = kBlankPage;
  }
  load_->builder = std::make_unique<dom::DocumentBuilder>(document_, std::move(html));

  // Sources of the page's scripts start loading at once; they run in document order.
  std::weak_ptr<int> token = token_;
  for (const auto& src : load_->builder->scriptSources()) {
    std::string absolute = resolve(src.src);
    if (absolute.empty()) continue;
    auto pending = std::make_shared<PendingScript>();
    pending->url = absolute;
    load_->scripts[src.id] = pending;
    net::URLRequest req(absolute, load_->nav.request.timeoutInterval);
    req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
    auto id = nextTask_++;
    tasks_[id] = loader_->load(req, [this, token, seq, id, pending](const LoadResult& r) {
      if (token.expired()) return;
      tasks_.erase(id);
      pending->done = true;
      pending->ok = r.ok() && (!r.response || r.response->statusCode < 400);
      if (pending->ok) pending->text = decodeText(r.data, r.response ? r.response->textEncodingName : "", false);
      if (!current(seq)) return;
      if (auto resume = std::move(pending->onDone)) resume();
    });
  }
  continueParsing(seq);
}

void WebEngine::continueParsing(std::uint64_t seq) {
  auto hold = keep();
  if (!hold) return;
  load_->waitingForSheets = false;
  while (current(seq) && load_->builder) {
    dom::NodePtr script = std::move(load_->blockedScript);
    load_->blockedScript = nullptr;
    if (!script && !load_->builder->done()) {
      building_ = true;
      script = load_->builder->build();
      building_ = false;
      if (!current(seq)) return;
      if (script) script->setAlreadyStarted(true);
    }
    if (!script) break;
    if (!isJavaScript(*script)) continue;
    if (load_->pendingSheets > 0) {
      // Resumed by styleSheetArrived.
      load_->blockedScript = std::move(script);
      load_->waitingForSheets = true;
      return;
    }
    if (script->hasAttribute("src")) {
      std::string absolute = resolve(script->attribute("src"));
      if (absolute.empty()) continue;
      std::shared_ptr<PendingScript> pending;
      if (auto it = load_->scripts.find(load_->builder->scriptIdentifier(*script)); it != load_->scripts.end())
        pending = it->second;
      if (!pending || pending->url != absolute) {
        // The base changed under the prefetch (a base element): load the right one.
        pending = std::make_shared<PendingScript>();
        pending->url = absolute;
        load_->scripts[script.get()] = pending;
        std::weak_ptr<int> token = token_;
        net::URLRequest req(absolute, load_->nav.request.timeoutInterval);
        req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
        auto id = nextTask_++;
        tasks_[id] = loader_->load(req, [this, token, seq, id, pending](const LoadResult& r) {
          if (token.expired()) return;
          tasks_.erase(id);
          pending->done = true;
          pending->ok = r.ok() && (!r.response || r.response->statusCode < 400);
          if (pending->ok) pending->text = decodeText(r.data, r.response ? r.response->textEncodingName : "", false);
          if (!current(seq)) return;
          if (auto resume = std::move(pending->onDone)) resume();
        });
      }
      if (!pending->done) {
        std::weak_ptr<int> token = token_;
        pending->onDone = [this, token, seq, script, pending] {
          if (token.expired() || !current(seq)) return;
          auto hold = keep();
          if (!hold) return;
          runParserScript(script, *pending);
          continueParsing(seq);
        };
        return;
      }
      runParserScript(script, *pending);
    } else {
      load_->currentScript = script;
      load_->writeAnchor = nullptr;
      context_->runScript(script->textContent(), document_->url());
      if (current(seq)) load_->currentScript = nullptr;
    }
  }
  if (!current(seq)) return;
  if (load_->pendingSheets > 0) {
    load_->waitingForSheets = true;
    return;
  }
  finishParsing(seq);
}

void WebEngine::styleSheetArrived(std::uint64_t seq, bool blocking) {
  if (!blocking || !current(seq) || load_->pendingSheets <= 0) return;
  if (--load_->pendingSheets == 0 && load_->waitingForSheets) continueParsing(seq);
}

void WebEngine::runParserScript(const dom::NodePtr& script, const PendingScript& source) {
  auto cx = context_;
  std::uint64_t seq = load_ ? load_->seq : 0;
  if (!source.ok) {
    APP_LOG(kLog, "a script of the page did not load");
    cx->fireEvent(script, "error", false, false);
    return;
  }
  load_->currentScript = script;
  load_->writeAnchor = nullptr;
  cx->runScript(source.text, source.url);
  if (!current(seq)) return;
  load_->currentScript = nullptr;
  cx->fireEvent(script, "load", false, false);
}

void WebEngine::finishParsing(std::uint64_t seq) {
  load_->builder.reset();
  load_->scripts.clear();
  load_->parsed = true;
  auto cx = context_;
  document_->setReadyState("interactive");
  cx->fireEvent(document_->root(), "readystatechange", false, false);
  if (!current(seq)) return;
  cx->fireEvent(document_->root(), "DOMContentLoaded", true, false);
  if (!current(seq)) return;
  checkComplete();
}

void WebEngine::checkComplete() {
  if (!load_ || !load_->parsed || load_->pending > 0 || load_->completing) return;
  auto hold = keep();
  if (!hold) return;
  std::uint64_t seq = load_->seq;
  load_->completing = true;
  auto cx = context_;
  document_->setReadyState("complete");
  cx->fireEvent(document_->root(), "readystatechange", false, false);
  if (!current(seq)) return;
  cx->fireEvent(nullptr, "load", false, false);
  if (!current(seq)) return;
  load_.reset();
  if (client_) client_->engineDidFinish();
}

void WebEngine::endLoad() {
  if (mainTask_) mainTask_->cancel();
  mainTask_.reset();
  load_.reset();
}

void WebEngine::cancelTasks() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& [id, t] : tasks)
    if (t) t->cancel();
}

// ---- subresources ----

std::uint64_t WebEngine::startSubresource(const std::string& url, std::function<void(const LoadResult&)> done) {
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  std::uint64_t seq = load_ && !load_->completing ? load_->seq : 0;
  if (seq) ++load_->pending;
  net::URLRequest req(url);
  req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  auto id = nextTask_++;
  tasks_[id] = loader_->load(req, [this, token, doc, seq, id, done](const LoadResult& r) {
    if (token.expired()) return;
    tasks_.erase(id);
    if (doc != docSeq_) return;
    auto hold = keep();
    if (!hold) return;
    done(r);
    if (seq && current(seq)) {
      --load_->pending;
      checkComplete();
    }
  });
  return id;
}

void WebEngine::frameNavigation(dom::Node& frame) {
  std::string src = text::trim(frame.attribute("src"));
  if (src.empty() || !client_) return;
  // A frame sent to a scheme that loads nothing (a page's signal to native
  // code) is only put to the client: the address is absolute as written, no
  // request is built to load and the frame gets no engine.
  if (std::string scheme = url::schemeOf(src); !scheme.empty() && !loadableScheme(scheme) && scheme != "about" &&
                                               scheme != "javascript" && scheme != "data") {
    auto hold = keep();
    if (!hold) return;
    WebRequest req;
    req.url = std::move(src);
    req.mainDocumentURL = topDocumentUrl();
    client_->engineShouldStart(req, WebViewNavigationType::Other);
    return;
  }
  std::string absolute = resolve(src);
  if (absolute.empty() || absolute == "about:blank") return;
  auto hold = keep();
  if (!hold) return;
  WebRequest req{net::URLRequest(absolute)};
  req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  req.mainDocumentURL = topDocumentUrl();
  std::uint64_t doc = docSeq_;
  if (!client_->engineShouldStart(req, WebViewNavigationType::Other)) return;
  if (doc != docSeq_ || !client_ || !frame.isConnected()) return;
  // The frame's document loads in its own engine, only now that it is allowed.
  if (!loadableScheme(url::schemeOf(absolute))) return;
  if (auto host = frameHost(frame, true)) host->engine().loadFrameRequest(req);
}

void WebEngine::loadImage(dom::Node& image) {
  std::string src = text::trim(image.attribute("src"));
  if (src.empty()) return;
  std::string absolute = resolve(src);
  if (absolute.empty() || !loadableScheme(url::schemeOf(absolute))) return;
  auto node = image.shared_from_this();
  resources_->markLoading(absolute);
  auto resources = resources_;
  startSubresource(absolute, [this, node, absolute, resources](const LoadResult& r) {
    // The platform's decoders give the image its size and pixels. Bytes they
    // cannot read leave it without either but still count as loaded, as
    // this view has always reported them (a browser would report an error).
    bool ok = loadedOk(r);
    resources->setImage(absolute, ok ? ui::BitmapImage::imageWithEncodedData(r.data) : nullptr);
    if (context_) context_->fireEvent(node, ok ? "load" : "error", false, false);
  });
}

void WebEngine::loadLayoutImage(const std::string& url) {
  if (!loadableScheme(url::schemeOf(url))) return;
  resources_->markLoading(url);
  auto resources = resources_;
  startSubresource(url, [url, resources](const LoadResult& r) {
    resources->setImage(url, loadedOk(r) ? ui::BitmapImage::imageWithEncodedData(r.data) : nullptr);
  });
}

void WebEngine::loadStyleSheet(const std::string& url, const dom::NodePtr& link) {
  if (url.empty() || !loadableScheme(url::schemeOf(url))) {
    if (link && context_) context_->fireEvent(link, "error", false, false);
    return;
  }
  resources_->markLoading(url);
  // A sheet the parser meets holds up the scripts after it.
  const bool blocking = load_ && !load_->parsed && link;
  std::uint64_t seq = load_ ? load_->seq : 0;
  if (blocking) ++load_->pendingSheets;
  auto resources = resources_;
  startSubresource(url, [this, url, link, resources, seq, blocking](const LoadResult& r) {
    bool ok = loadedOk(r);
    resources->setStyleSheet(url, ok ? std::optional<std::string>(decodeText(
                                           r.data, r.response ? r.response->textEncodingName : "", false))
                                     : std::nullopt);
    if (link && context_) context_->fireEvent(link, ok ? "load" : "error", false, false);
    styleSheetArrived(seq, blocking);
  });
}

void WebEngine::runDynamicScript(dom::Node& script) {
  if (script.alreadyStarted() || !isJavaScript(script)) return;
  auto node = script.shared_from_this();
  if (script.hasAttribute("src")) {
    std::string absolute = resolve(script.attribute("src"));
    script.setAlreadyStarted(true);
    if (absolute.empty()) return;
    startSubresource(absolute, [this, node, absolute](const LoadResult& r) {
      bool ok = r.ok() && (!r.response || r.response->statusCode < 400);
      auto cx = context_;
      if (!cx) return;
      if (ok) cx->runScript(decodeText(r.data, r.response ? r.response->textEncodingName : "", false), absolute);
      if (cx == context_) cx->fireEvent(node, ok ? "load" : "error", false, false);
    });
    return;
  }
  std::string source = script.textContent();
  if (source.empty()) return;
  script.setAlreadyStarted(true);
  auto cx = context_;
  cx->runScript(source, document_->url());
}

void WebEngine::nodeInserted(dom::Node& node) {
  auto hold = keep();
  if (!hold) return;
  std::vector<dom::NodePtr> frames, images, scripts, sheets;
  node.forEach([&](dom::Node& n) {
    if (n.hasTag("iframe") || n.hasTag("frame")) frames.push_back(n.shared_from_this());
    else if (n.hasTag("img")) images.push_back(n.shared_from_this());
    else if (isStyleSheetLink(n)) sheets.push_back(n.shared_from_this());
    else if (n.hasTag("script") && !building_) scripts.push_back(n.shared_from_this());
    return true;
  });
  std::uint64_t doc = docSeq_;
  for (auto& f : frames)
    if (doc == docSeq_ && f->isConnected()) frameNavigation(*f);
  for (auto& i : images)
    if (doc == docSeq_) loadImage(*i);
  for (auto& l : sheets)
    if (doc == docSeq_) {
      std::string url = resolve(text::trim(l->attribute("href")));
      if (!resources_->known(url)) loadStyleSheet(url, l);
    }
  for (auto& s : scripts)
    if (doc == docSeq_ && s->isConnected()) runDynamicScript(*s);
}

void WebEngine::nodeRemoved(dom::Node& node) {
  if (frames_.empty()) return;
  std::vector<std::shared_ptr<FrameHost>> gone;
  node.forEach([&](dom::Node& n) {
    if (auto it = frames_.find(&n); it != frames_.end()) {
      gone.push_back(std::move(it->second));
      frames_.erase(it);
    }
    return true;
  });
  for (auto& host : gone) host->detach();
}

void WebEngine::attributeChanged(dom::Node& element, const std::string& name) {
  if ((name == "href" || name == "rel") && isStyleSheetLink(element)) {
    auto hold = keep();
    std::string url = resolve(text::trim(element.attribute("href")));
    if (hold && !resources_->known(url)) loadStyleSheet(url, element.shared_from_this());
    return;
  }
  if (name != "src") return;
  auto hold = keep();
  if (!hold) return;
  if (element.hasTag("iframe") || element.hasTag("frame")) frameNavigation(element);
  else if (element.hasTag("img")) loadImage(element);
  else if (element.hasTag("script") && !building_) runDynamicScript(element);
}

// ---- the page's requests ----

bool WebEngine::pageNavigate(PageNavigation kind, const std::string& url, const std::string& method,
                             const std::string& body) {
  auto hold = keep();
  if (!hold) return false;
  if (kind == PageNavigation::Reload) {
    Navigation nav;
    nav.request = index_ >= 0 ? history_[index_].request : prepared(net::URLRequest(url));
    nav.request.url = url;
    nav.request.mainDocumentURL = url;
    if (index_ >= 0) nav.substitute = history_[index_].substitute;
    nav.type = nav.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::Reload;
    nav.action = HistoryAction::Reload;
    return navigate(std::move(nav));
  }
  Navigation nav;
  net::URLRequest req(url);
  if (method == "POST") {
    req.setBody(dataFromString(body), "application/x-www-form-urlencoded");
    req.httpMethod = "POST";
  }
  if (document_ && url::schemeOf(document_->url()) != "about") req.setValueForHTTPHeaderField(document_->url(), "Referer");
  nav.request = prepared(req);
  nav.type = kind == PageNavigation::Link   ? WebViewNavigationType::LinkClicked
             : kind == PageNavigation::Form ? WebViewNavigationType::FormSubmitted
                                            : WebViewNavigationType::Other;
  nav.action = kind == PageNavigation::LocationReplace ? HistoryAction::Replace : HistoryAction::Push;
  return navigate(std::move(nav));
}

void WebEngine::historyGo(int delta) {
  // As in browsers, the history moves after the running script.
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  RunLoop::main().post([this, token, doc, delta] {
    if (token.expired() || doc != docSeq_) return;
    if (delta == 0) {
      pageNavigate(PageNavigation::Reload, document_->url(), "GET", "");
      return;
    }
    goTo(index_ + delta);
  });
}

int WebEngine::historyLength() { return history_.empty() ? 1 : static_cast<int>(history_.size()); }

void WebEngine::pushDocumentUrl(const std::string& url) {
  if (index_ < 0 || load_) {
    replaceDocumentUrl(url);
    return;
  }
  pushSameDocumentEntry(url);
}

void WebEngine::replaceDocumentUrl(const std::string& url) {
  document_->setUrl(url);
  if (index_ >= 0) history_[index_].url = url;
}

std::string WebEngine::cookies(const std::string& documentUrl) {
  if (!loadableScheme(url::schemeOf(documentUrl))) return "";
  return loader_->documentCookies(documentUrl);
}

void WebEngine::setCookie(const std::string& documentUrl, const std::string& cookie) {
  if (!loadableScheme(url::schemeOf(documentUrl))) return;
  loader_->setDocumentCookie(documentUrl, cookie);
}

net::URLRequest WebEngine::scriptRequest(const ScriptFetch& request) const {
  net::URLRequest req(request.url, request.timeoutSeconds > 0 ? request.timeoutSeconds : 60);
  bool hasType = false;
  for (const auto& [k, v] : request.headers) {
    req.headers.add(k, v);
    if (text::equalsIgnoreCase(k, "Content-Type")) hasType = true;
  }
  if (request.body) req.setBody(dataFromString(*request.body), hasType ? "" : "text/plain;charset=UTF-8");
  req.httpMethod = request.method.empty() ? "GET" : request.method;
  if (!req.headers.has("User-Agent")) req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  if (document_ && url::schemeOf(document_->url()) != "about" && !req.headers.has("Referer"))
    req.setValueForHTTPHeaderField(document_->url(), "Referer");
  return req;
}

namespace {
ScriptFetchResult scriptResult(const LoadResult& r) {
  ScriptFetchResult out;
  out.ok = r.ok();
  if (r.response) {
    out.status = r.response->statusCode;
    out.statusText = reasonPhrase(out.status);
    out.url = r.response->url;
    out.headers = r.response->headers.fields();
    out.body = decodeText(r.data, r.response->textEncodingName, false);
  }
  if (r.error) out.errorCode = r.error->code;
  return out;
}
}  // namespace

std::shared_ptr<ScriptFetchHandle> WebEngine::fetch(const ScriptFetch& request,
                                                    std::function<void(const ScriptFetchResult&)> completion) {
  std::weak_ptr<int> token = token_;
  auto task = loader_->load(scriptRequest(request), [token, completion](const LoadResult& r) {
    if (token.expired()) return;
    completion(scriptResult(r));
  });
  return std::make_shared<FetchHandle>(task);
}

ScriptFetchResult WebEngine::fetchSync(const ScriptFetch& request) {
  return scriptResult(loader_->loadSynchronously(scriptRequest(request)));
}

void WebEngine::dialog(const std::string& kind, const std::string& message) {
  if (parent_) {
    parent_->dialog(kind, message);
    return;
  }
  dialogs_.emplace_back(kind, message);
  APP_LOG(kLog, "page " + kind + " recorded");
}

void WebEngine::documentWrite(const std::string& html) {
  auto hold = keep();
  if (!document_ || !hold) return;
  auto doc = document_;
  if (load_ && load_->currentScript) {
    dom::NodePtr anchor = load_->writeAnchor ? load_->writeAnchor : load_->currentScript;
    auto parent = anchor->parent();
    if (!parent) return;
    auto nodes = dom::parseFragment(doc, html, parent->isElement() ? parent->localName() : "body");
    dom::NodePtr next = anchor->nextSibling();
    for (auto& n : nodes) {
      parent->insertBefore(n, next);
      if (load_) load_->writeAnchor = n;
    }
    return;
  }
  auto body = doc->body();
  if (!body) return;
  for (auto& n : dom::parseFragment(doc, html, "body")) body->appendChild(n);
}

std::shared_ptr<StorageArea> WebEngine::sessionStorage(const std::string& origin) {
  if (parent_) return parent_->sessionStorage(origin);
  auto& area = sessionAreas_[origin];
  if (!area) area = std::make_shared<StorageArea>();
  return area;
}

std::pair<double, double> WebEngine::scrollOffset() {
  return client_ ? client_->engineScrollOffset() : std::pair<double, double>{0, 0};
}

void WebEngine::scrollTo(double x, double y) {
  auto hold = keep();
  if (client_ && hold) client_->engineScrollTo(x, y);
}

std::pair<double, double> WebEngine::viewportSize() {
  return client_ ? client_->engineViewport() : std::pair<double, double>{320, 480};
}

// ---- frames ----

std::string WebEngine::topDocumentUrl() const {
  if (parent_) return parent_->topDocumentUrl();
  return document_ ? document_->url() : "about:blank";
}

std::shared_ptr<FrameHost> WebEngine::frameHost(dom::Node& frame, bool create) {
  if (auto it = frames_.find(&frame); it != frames_.end()) return it->second;
  if (!create || !client_ || !context_ || frame.document() != document_ || !frame.isConnected()) return nullptr;
  if (!frame.hasTag("iframe") && !frame.hasTag("frame")) return nullptr;
  auto host = FrameHost::make(*this, frame.shared_from_this());
  frames_[&frame] = host;
  return host;
}

void WebEngine::closeFrames() {
  auto frames = std::move(frames_);
  frames_.clear();
  for (auto& [element, host] : frames) host->detach();
}

ScriptContext* WebEngine::frameContext(const dom::NodePtr& frame) {
  auto hold = keep();
  if (!hold || !frame) return nullptr;
  auto host = frameHost(*frame, true);
  return host ? host->engine().scriptContext().get() : nullptr;
}

ScriptContext* WebEngine::parentContext() { return parent_ ? parent_->context_.get() : nullptr; }

dom::NodePtr WebEngine::frameElement() { return client_ ? client_->engineFrameElement() : nullptr; }

std::uint64_t WebEngine::frameLoadStarted() {
  if (!load_ || load_->completing) return 0;
  ++load_->pending;
  return load_->seq;
}

void WebEngine::frameLoadEnded(std::uint64_t seq, bool later) {
  if (!later) {
    if (!current(seq)) return;
    --load_->pending;
    checkComplete();
    return;
  }
  // Told while the tree changes: the page's load may complete only after that.
  std::weak_ptr<int> token = token_;
  RunLoop::main().post([this, token, seq] {
    if (!token.expired()) frameLoadEnded(seq, false);
  });
}

}  // namespace platform::web

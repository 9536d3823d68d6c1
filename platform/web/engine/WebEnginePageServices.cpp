// What the page's scripts ask of the engine besides navigation: cookies,
// requests (XMLHttpRequest and fetch), dialogs, document.write, session
// storage, scrolling and the viewport.
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/Log.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/engine/WebEngineSupport.h"
#include "platform/web/storage/StorageArea.h"

namespace platform::web {

using namespace engine_support;

namespace {

// The words of the status line are made up again from the number. A status outside this list, such
// as 418, gives an empty text, while the number itself still reaches the script through
// scriptResult.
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

// The response and the error are read separately, so a result can carry both. `ok` is the load's
// own verdict and does not look at the status, unlike loadedOk; the script has to read `status` to
// notice a 404.
ScriptFetchResult scriptResult(const LoadResult& r) {
  ScriptFetchResult out;
  out.ok = r.ok();
  if (r.response) {
    out.status = r.response->statusCode;
    out.statusText = reasonPhrase(out.status);
    out.url = r.response->url;
    out.headers = r.response->headers.fields();
    out.body = responseText(r);
  }
  if (r.error) out.errorCode = r.error->code;
  return out;
}

class FetchHandle : public ScriptFetchHandle {
 public:
  explicit FetchHandle(std::shared_ptr<LoadTask> task) : task_(std::move(task)) {}
  // Dropping the task after cancelling makes a second cancel do nothing.
  void cancel() override {
    if (task_) task_->cancel();
    task_.reset();
  }

 private:
  std::shared_ptr<LoadTask> task_;
};

}  // namespace

// Only http, https and file documents have cookies. For another one, such as about:blank, reading
// gives an empty string and setCookie does nothing, without the loader being asked.
std::string WebEngine::cookies(const std::string& documentUrl) {
  if (!loadableScheme(url::schemeOf(documentUrl))) return "";
  return loader_->documentCookies(documentUrl);
}

void WebEngine::setCookie(const std::string& documentUrl, const std::string& cookie) {
  if (!loadableScheme(url::schemeOf(documentUrl))) return;
  loader_->setDocumentCookie(documentUrl, cookie);
}

net::URLRequest WebEngine::scriptRequest(const ScriptFetch& request) const {
  // A timeout of zero or less means the script set none, and becomes 60 seconds.
  net::URLRequest req(request.url, request.timeoutSeconds > 0 ? request.timeoutSeconds : 60);
  bool hasType = false;
  // The headers go in before the body, since the default text/plain type may be passed with the
  // body only once it is known that the script named no Content-Type, in whatever letter case.
  for (const auto& [k, v] : request.headers) {
    req.headers.add(k, v);
    if (text::equalsIgnoreCase(k, "Content-Type")) hasType = true;
  }
  if (request.body) req.setBody(dataFromString(*request.body), hasType ? "" : "text/plain;charset=UTF-8");
  req.httpMethod = request.method.empty() ? "GET" : request.method;
  // User-Agent and Referer only fill in what the script left out, so these tests must stay after
  // its headers are added. An about: document sends no Referer.
  if (!req.headers.has("User-Agent")) req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  if (document_ && url::schemeOf(document_->url()) != "about" && !req.headers.has("Referer"))
    req.setValueForHTTPHeaderField(document_->url(), "Referer");
  return req;
}

std::shared_ptr<ScriptFetchHandle> WebEngine::fetch(const ScriptFetch& request,
                                                    std::function<void(const ScriptFetchResult&)> completion) {
  // The load may end after the engine has gone. The completion holds the token weakly, and an
  // expired token drops the result without calling the script back.
  std::weak_ptr<int> token = token_;
  auto task = loadFor(document_ ? document_->url() : "", scriptRequest(request), [token, completion](const LoadResult& r) {
    if (token.expired()) return;
    completion(scriptResult(r));
  });
  // This task is not entered in tasks_, so cancelTasks does not reach it; the returned handle is
  // what cancels it.
  return std::make_shared<FetchHandle>(task);
}

ScriptFetchResult WebEngine::fetchSync(const ScriptFetch& request) {
  return scriptResult(loadSynchronouslyFor(document_ ? document_->url() : "", scriptRequest(request)));
}

// A frame passes its dialogs up through its parents, so they gather in the top engine's list in
// the order they were raised. The message is recorded and logged, and the call returns at once.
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
    // Writes from a running parser script land right after it, each behind the node written
    // before. With script S followed by P, writing A and then B gives S, A, B, P; without the
    // anchor, B would come before A.
    dom::NodePtr anchor = load_->writeAnchor ? load_->writeAnchor : load_->currentScript;
    auto parent = anchor->parent();
    if (!parent) return;
    auto nodes = dom::parseFragment(doc, html, parent->isElement() ? parent->localName() : "body");
    dom::NodePtr next = anchor->nextSibling();
    for (auto& n : nodes) {
      parent->insertBefore(n, next);
      // Inserting a node can run code that ends the load, so load_ is tested again for each node.
      if (load_) load_->writeAnchor = n;
    }
    return;
  }
  // With no parser script running, the new nodes go to the end of the body and what is there
  // stays.
  auto body = doc->body();
  if (!body) return;
  for (auto& n : dom::parseFragment(doc, html, "body")) body->appendChild(n);
}

// Frames ask their parent, so frames of one origin within a page share one area, held by the top
// engine and made when first asked for.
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

}  // namespace platform::web

// The frames of the engine's document: a frame's navigation put to the
// client, the engine of its own a frame gets (FrameHost) and ends with its
// element, and a frame's load counted in the page's load.
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/RunLoop.h"
#include "platform/web/engine/FrameHost.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/engine/WebEngineSupport.h"

namespace platform::web {

using namespace engine_support;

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
    req.requestingDocumentURL = requestingDocumentUrl();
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
  req.requestingDocumentURL = requestingDocumentUrl();
  std::uint64_t doc = docSeq_;
  if (!client_->engineShouldStart(req, WebViewNavigationType::Other)) return;
  if (doc != docSeq_ || !client_ || !frame.isConnected()) return;
  // The frame's document loads in its own engine, only now that it is allowed.
  if (!loadableScheme(url::schemeOf(absolute))) return;
  if (auto host = frameHost(frame, true)) host->engine().loadFrameRequest(req);
}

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

/*
 * Connects a frame element's own engine to the engine of the page around it. The frame's engine
 * reports to the host as its client, and the host passes navigation decisions and load counts on
 * to the page. page_ doubles as the attached flag: once detach clears it, later callbacks return
 * early or refuse.
 */
#include "platform/web/engine/FrameHost.h"

#include <cstdlib>

namespace platform::web {
namespace {

// A frame's size as its attributes give it, else the size frames have by default.
double frameExtent(const dom::Node& frame, const char* attribute, double fallback) {
  auto v = frame.getAttribute(attribute);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  // strtod reads the leading number only, so "300px" gives 300, while "abc" and "-5" give the
  // fallback.
  double d = std::strtod(v->c_str(), &end);
  return end != v->c_str() && d >= 0 ? d : fallback;
}

}  // namespace

FrameHost::FrameHost(WebEngine& page, const dom::NodePtr& element) : page_(&page), element_(element) {}

std::shared_ptr<FrameHost> FrameHost::make(WebEngine& page, const dom::NodePtr& element) {
  // The shared pointer has to own the host before the engine is made, because shared_from_this
  // works only from then on.
  auto host = std::shared_ptr<FrameHost>(new FrameHost(page, element));
  host->engine_ = std::make_unique<WebEngine>(host.get(), &page);
  return host;
}

FrameHost::~FrameHost() {
  detach();
  engine_.reset();
}

// The order matters: the page stops counting the load while page_ is still known, and page_ is
// cleared before close() so that callbacks from the closing engine find a detached host. This also
// keeps engineKeepAlive from reaching shared_from_this when the destructor calls detach. A second
// call does nothing.
void FrameHost::detach() {
  if (!page_) return;
  if (countedLoad_) page_->frameLoadEnded(countedLoad_, true);
  countedLoad_ = 0;
  page_ = nullptr;
  if (engine_) engine_->close();
}

bool FrameHost::engineShouldStart(const WebRequest& request, WebViewNavigationType type) {
  if (!page_ || !page_->client_) return false;
  WebRequest r = request;
  r.mainDocumentURL = page_->topDocumentUrl();
  return page_->client_->engineShouldStart(r, type);
}

void FrameHost::engineDidStart() {
  if (page_ && !countedLoad_) countedLoad_ = page_->frameLoadStarted();
}

void FrameHost::loadEnded(bool fireLoad) {
  if (!page_) return;
  // A load handler may remove the frame element and so detach the host; this reference keeps it
  // alive until the end, and page_ is tested again after the event.
  auto self = shared_from_this();
  if (auto element = element_.lock(); fireLoad && element) {
    if (auto cx = page_->scriptContext()) cx->fireEvent(element, "load", false, false);
  }
  if (!page_) return;
  std::uint64_t counted = std::exchange(countedLoad_, 0);
  if (counted) page_->frameLoadEnded(counted, false);
}

void FrameHost::engineDidFinish() { loadEnded(true); }

void FrameHost::engineDidFail(const net::NetError& error) {
  // A navigation that failed at once leaves a load in progress running.
  if (engine_ && engine_->isLoading()) return;
  // A load cancelled for the next one is not the frame's last word.
  loadEnded(error.code != net::errc::kCancelled);
}

std::shared_ptr<void> FrameHost::engineKeepAlive() {
  if (!page_) return nullptr;
  auto pageHold = page_->keep();
  if (!pageHold) return nullptr;
  // The pair releases its second member first, so the host goes while the page is still held.
  return std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<FrameHost>>>(std::move(pageHold),
                                                                                        shared_from_this());
}

std::pair<double, double> FrameHost::engineViewport() {
  auto element = element_.lock();
  if (!element) return {300, 150};
  return {frameExtent(*element, "width", 300), frameExtent(*element, "height", 150)};
}

}  // namespace platform::web

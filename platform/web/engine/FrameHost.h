#pragma once
// The browsing context of a frame element: an engine of its own with its
// window and document, made by the page's engine when the frame loads a
// document or when the page's script first reaches the frame's window or
// document (a hidden frame that only signals native code never gets one).
//
// The frame's navigations are put to the page's client, naming the top
// page's address as the main document's. A load of the frame counts in the
// page's load while it runs, and its end fires load at the frame element.
// Dialogs and session storage are the view's, through the page's engine.
//
// Main thread only. The page's engine holds the host while the element is
// in its tree; once the element leaves (or the page goes) the host is
// detached: its engine stops, and the host lives on only while a call of
// its engine is still on the stack (engineKeepAlive).
#include <cstdint>
#include <memory>

#include "platform/web/engine/WebEngine.h"

namespace platform::web {

class FrameHost : public EngineClient, public std::enable_shared_from_this<FrameHost> {
 public:
  // A frame engine showing about:blank.
  static std::shared_ptr<FrameHost> make(WebEngine& page, const dom::NodePtr& element);
  ~FrameHost() override;
  FrameHost(const FrameHost&) = delete;
  FrameHost& operator=(const FrameHost&) = delete;

  WebEngine& engine() { return *engine_; }
  // The element left the page's tree, or the page went.
  void detach();

  // EngineClient
  bool engineShouldStart(const WebRequest& request, WebViewNavigationType type) override;
  void engineDidStart() override;
  void engineDidFinish() override;
  void engineDidFail(const net::NetError& error) override;
  std::shared_ptr<void> engineKeepAlive() override;
  std::pair<double, double> engineViewport() override;
  // A frame is not scrolled (its page is not painted in the view).
  std::pair<double, double> engineScrollOffset() override { return {0, 0}; }
  void engineScrollTo(double, double) override {}
  dom::NodePtr engineFrameElement() override { return element_.lock(); }

 private:
  FrameHost(WebEngine& page, const dom::NodePtr& element);
  // The frame's load no longer runs: the page stops counting it.
  void loadEnded(bool fireLoad);

  WebEngine* page_;
  std::weak_ptr<dom::Node> element_;
  std::unique_ptr<WebEngine> engine_;
  std::uint64_t countedLoad_ = 0;  // the page's load that counts the frame's, 0 when none
};

}  // namespace platform::web

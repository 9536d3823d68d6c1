#pragma once
// The page engine behind a web view: loads documents through the resource
// loader, builds their trees, runs their scripts in document order, loads
// images and frames, keeps the history, and reports to its client (the view).
//
// Every navigation is put to the client first, synchronously; an allowed
// navigation of the main frame replaces the document at once with a fresh,
// empty one in a fresh script context (so scripts evaluated when the load
// starts belong to the new page), cancels a load in progress (reported as
// -999) and fills the document when the response arrives. Each load that
// started ends with exactly one finish or failure.
//
// A frame element of the document gets an engine of its own (FrameHost)
// only when it loads a document of its own or when script reaches its window
// or document; a frame that only signals native code (a bridge's hidden
// frame) never gets one. Removing the element from the tree ends its engine.
//
// The engine's sources are split by what they do: WebEngine.cpp (its life,
// the view's operations and navigations), WebEngineHistory, WebEngineParsing,
// WebEngineSubresources, WebEngineFrames and WebEnginePageServices.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/web/WebTypes.h"
#include "platform/web/dom/HtmlParser.h"
#include "platform/web/dom/Node.h"
#include "platform/web/engine/ScriptContext.h"
#include "platform/web/layout/PageResources.h"
#include "platform/web/loading/ResourceLoader.h"

namespace platform::web {

class EngineClient {
 public:
  virtual ~EngineClient() = default;
  virtual bool engineShouldStart(const WebRequest& request, WebViewNavigationType type) = 0;
  virtual void engineDidStart() = 0;
  virtual void engineDidFinish() = 0;
  virtual void engineDidFail(const net::NetError& error) = 0;
  // Holds the view while the engine calls out; null while it is going away.
  virtual std::shared_ptr<void> engineKeepAlive() = 0;
  virtual std::pair<double, double> engineViewport() = 0;
  virtual std::pair<double, double> engineScrollOffset() = 0;
  virtual void engineScrollTo(double x, double y) = 0;
  // The frame element whose document the engine shows (null for a view's own engine).
  virtual dom::NodePtr engineFrameElement() { return nullptr; }
};

class FrameHost;

class WebEngine : public ScriptHost, public dom::TreeObserver {
 public:
  // `parent`: the engine of the page around a frame's engine.
  explicit WebEngine(EngineClient* client, WebEngine* parent = nullptr);
  ~WebEngine() override;
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  void loadRequest(const net::URLRequest& request);
  // Where the page's bytes come from from now on (its frames take their page's).
  void setLoader(std::shared_ptr<ResourceLoader> loader) { loader_ = std::move(loader); }
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void loadData(const Data& data, const std::string& mimeType, const std::string& textEncodingName,
                const std::string& baseURL);
  // A frame's document, its navigation already allowed by the page's client.
  void loadFrameRequest(const WebRequest& request);
  // Stops everything and lets go of the client for good (a frame that left its page).
  void close();
  void reload();
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const;
  bool canGoForward() const;
  bool isLoading() const { return load_ != nullptr; }
  WebRequest currentRequest() const;
  std::string evaluate(const std::string& script);
  std::string callFunction(const std::string& functionPath, const std::vector<ScriptArgument>& arguments);

  // Paints the page's `area` (document coordinates, the context's user space).
  void paint(ui::GraphicsContext& context, const ui::Rect& area);
  // The laid-out size of the page.
  ui::Size contentSize();
  // The view's size changed: the page is told with a resize event.
  void viewportChanged();

  // alert, confirm and prompt texts, in order ("alert", message).
  const std::vector<std::pair<std::string, std::string>>& dialogs() const { return dialogs_; }
  void clearDialogs() { dialogs_.clear(); }
  std::shared_ptr<dom::Document> document() const { return document_; }
  std::shared_ptr<ScriptContext> scriptContext() const { return context_; }
  static std::string userAgentText();

  // ScriptHost
  bool pageNavigate(PageNavigation kind, const std::string& url, const std::string& method,
                    const std::string& body) override;
  void historyGo(int delta) override;
  int historyLength() override;
  void replaceDocumentUrl(const std::string& url) override;
  void pushDocumentUrl(const std::string& url) override;
  int historyIndex() override { return index_ >= 0 ? history_[index_].id : 0; }
  std::string userAgent() override { return userAgentText(); }
  std::string cookies(const std::string& documentUrl) override;
  void setCookie(const std::string& documentUrl, const std::string& cookie) override;
  std::shared_ptr<ScriptFetchHandle> fetch(const ScriptFetch& request,
                                           std::function<void(const ScriptFetchResult&)> completion) override;
  ScriptFetchResult fetchSync(const ScriptFetch& request) override;
  void dialog(const std::string& kind, const std::string& message) override;
  void documentWrite(const std::string& html) override;
  std::pair<double, double> viewportSize() override;
  std::shared_ptr<StorageArea> sessionStorage(const std::string& origin) override;
  std::shared_ptr<PageResources> pageResources() override { return resources_; }
  std::pair<double, double> scrollOffset() override;
  void scrollTo(double x, double y) override;
  ScriptContext* frameContext(const dom::NodePtr& frame) override;
  ScriptContext* parentContext() override;
  dom::NodePtr frameElement() override;

  // TreeObserver
  void nodeInserted(dom::Node& node) override;
  void attributeChanged(dom::Node& element, const std::string& name) override;
  void nodeRemoved(dom::Node& node) override;

 private:
  struct Substitute {
    Data data;
    std::string mimeType;
    std::string textEncodingName;
  };
  enum class HistoryAction { Push, Replace, Reload, Go };
  struct Navigation {
    WebRequest request;
    WebViewNavigationType type = WebViewNavigationType::Other;
    std::optional<Substitute> substitute;
    HistoryAction action = HistoryAction::Push;
    int target = -1;
    bool allowed = false;  // the client was asked already
  };
  struct Entry {
    WebRequest request;
    std::optional<Substitute> substitute;
    std::string url;
    std::uint64_t document = 0;  // the document the entry belongs to (pushState and fragment entries share it)
    int id = 0;                  // names the entry's state for the page
  };
  struct PendingScript {
    std::string url;
    bool done = false;
    bool ok = false;
    std::string text;
    std::function<void()> onDone;
  };
  struct Load {
    std::uint64_t seq = 0;
    Navigation nav;
    std::unique_ptr<dom::DocumentBuilder> builder;
    std::map<const void*, std::shared_ptr<PendingScript>> scripts;
    dom::NodePtr currentScript;
    dom::NodePtr writeAnchor;
    bool parsed = false;
    bool completing = false;
    int pending = 0;
    // Style sheets the parser met that have not arrived: the next script
    // (and DOMContentLoaded) waits for them, so scripts see the page's style.
    int pendingSheets = 0;
    dom::NodePtr blockedScript;
    bool waitingForSheets = false;
  };

  std::shared_ptr<void> keep();
  bool navigate(Navigation nav);
  void start(Navigation nav);
  void newDocument(const std::string& url, const std::string& html);
  void onMainLoaded(std::uint64_t seq, const LoadResult& result);
  void commit(std::uint64_t seq, const std::string& url, const std::string& mimeType, const std::string& charset,
              const Data& body);
  void continueParsing(std::uint64_t seq);
  // A source of a script the parser met starts loading; it runs when the parser reaches it.
  std::shared_ptr<PendingScript> loadParserScript(std::uint64_t seq, const std::string& url);
  void runParserScript(const dom::NodePtr& script, const PendingScript& source);
  void finishParsing(std::uint64_t seq);
  void checkComplete();
  void endLoad();
  void cancelTasks();
  bool current(std::uint64_t seq) const { return load_ && load_->seq == seq; }
  void goTo(int index);
  // The history entry of the load whose document commits, by its navigation's action.
  void recordEntry(const std::string& url);
  // A new entry of the document shown, after the current one (those after it go).
  void pushSameDocumentEntry(const std::string& url);
  // Moves within the document shown to an entry of it: popstate, and hashchange when the fragment changed.
  void traverseSameDocument(int index);
  void postHashChange(const std::string& oldUrl, const std::string& newUrl);
  // A request the application made (no requesting document).
  WebRequest prepared(const net::URLRequest& request) const;
  // The document of this engine, as the maker of a navigation its page starts.
  std::string requestingDocumentUrl() const;
  net::URLRequest scriptRequest(const ScriptFetch& request) const;

  // Subresources: counted by the load while it runs.
  std::uint64_t startSubresource(const std::string& url, std::function<void(const LoadResult&)> done);
  void frameNavigation(dom::Node& frame);
  void loadImage(dom::Node& image);
  // A linked style sheet (from a link element, or an @import the layout met).
  void loadStyleSheet(const std::string& url, const dom::NodePtr& link);
  // An image only the layout knows of (a background, a list marker).
  void loadLayoutImage(const std::string& url);
  void styleSheetArrived(std::uint64_t seq, bool blocking);
  void runDynamicScript(dom::Node& script);
  std::string resolve(const std::string& reference) const;

  // Frames (FrameHost calls these).
  friend class FrameHost;
  // The address of the top page's document (what a frame's requests name as the main document's).
  std::string topDocumentUrl() const;
  // The frame element's host; made (when `create`) only for a frame in this document's tree.
  std::shared_ptr<FrameHost> frameHost(dom::Node& frame, bool create);
  void closeFrames();
  // A frame's load counts in the page's load while it runs: the load's sequence, 0 when none counts it.
  std::uint64_t frameLoadStarted();
  void frameLoadEnded(std::uint64_t seq, bool later);

  // Every load of the engine goes through these two. A network document
  // (http, https) never loads a local file; the loader underneath judges the
  // rest (ReadAccessLoader keeps a file page inside its folder).
  // `requester` is the document that asks: empty for the view's own loads.
  std::shared_ptr<LoadTask> loadFor(const std::string& requester, const net::URLRequest& request,
                                    ResourceLoader::Completion completion);
  LoadResult loadSynchronouslyFor(const std::string& requester, const net::URLRequest& request);

  EngineClient* client_;
  WebEngine* parent_;
  std::shared_ptr<ResourceLoader> loader_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::shared_ptr<dom::Document> document_;
  std::shared_ptr<ScriptContext> context_;
  std::shared_ptr<PageResources> resources_;
  std::uint64_t docSeq_ = 0;
  std::uint64_t navSeq_ = 0;
  std::unique_ptr<Load> load_;
  std::shared_ptr<LoadTask> mainTask_;
  std::map<std::uint64_t, std::shared_ptr<LoadTask>> tasks_;
  std::uint64_t nextTask_ = 1;
  std::vector<Entry> history_;
  int index_ = -1;
  int nextEntryId_ = 1;
  bool building_ = false;
  std::vector<std::pair<std::string, std::string>> dialogs_;
  std::map<std::string, std::shared_ptr<StorageArea>> sessionAreas_;  // by origin, for this web view
  std::map<const dom::Node*, std::shared_ptr<FrameHost>> frames_;      // by frame element of the document
};

}  // namespace platform::web

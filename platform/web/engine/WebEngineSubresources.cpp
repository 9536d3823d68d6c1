// What a document loads besides itself: images, style sheets (linked, or met
// by the layout) and scripts added by script, each started as its element
// enters the tree or changes its address, and counted in the page's load
// while it runs.
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/Log.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/web/engine/UrlSupport.h"
#include "platform/web/engine/WebEngineSupport.h"

namespace platform::web {

using namespace engine_support;

namespace {

// A link element that brings in a style sheet.
bool isStyleSheetLink(const dom::Node& link) {
  // The rel attribute is a list of words in any letter case, so "Preload StyleSheet" counts. A
  // blank href never does, and a type, if given, must be text/css.
  if (!link.hasTag("link") || text::trim(link.attribute("href")).empty()) return false;
  bool sheet = false;
  for (const auto& word : text::split(text::toLowerAscii(link.attribute("rel")), " "))
    if (word == "stylesheet") sheet = true;
  std::string type = text::toLowerAscii(text::trim(link.attribute("type")));
  return sheet && (type.empty() || type == "text/css");
}

// Whether a document at `requester` may not load `url`: a network page never reads a local file.
bool networkPageAsksForFile(const std::string& requester, const std::string& url) {
  std::string from = url::schemeOf(requester);
  return (from == "http" || from == "https") && url::schemeOf(url) == "file";
}

constexpr const char* kFileFromNetworkPage = "A page of a network address cannot read local files.";

}  // namespace

// Loads made for a document go through here or through loadSynchronouslyFor, so that the file rule
// holds for them. A refused request never reaches the loader; its completion is handed to
// refuseLoad with the error, so callers handle it like another failed load.
std::shared_ptr<LoadTask> WebEngine::loadFor(const std::string& requester, const net::URLRequest& request,
                                             ResourceLoader::Completion completion) {
  if (networkPageAsksForFile(requester, request.url)) {
    APP_LOG_WARNING(kLog, "a local file asked for by a network page refused");
    return refuseLoad(noPermissionToRead(request.url, kFileFromNetworkPage), std::move(completion));
  }
  return loader_->load(request, std::move(completion));
}

LoadResult WebEngine::loadSynchronouslyFor(const std::string& requester, const net::URLRequest& request) {
  if (networkPageAsksForFile(requester, request.url)) {
    APP_LOG_WARNING(kLog, "a local file asked for by a network page refused");
    return noPermissionToRead(request.url, kFileFromNetworkPage);
  }
  return loader_->loadSynchronously(request);
}

// Two numbers guard the completion. `doc` tells whether the document that asked is still shown;
// `seq` names the load that counts this resource, and is 0 when the page has finished loading or
// is firing its last events. The count goes up before the load starts, so a completion never finds
// it too low.
std::uint64_t WebEngine::startSubresource(const std::string& url, std::function<void(const LoadResult&)> done) {
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  std::uint64_t seq = load_ && !load_->completing ? load_->seq : 0;
  if (seq) ++load_->pending;
  net::URLRequest req(url);
  req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  auto id = nextTask_++;
  tasks_[id] = loadFor(document_ ? document_->url() : "", req, [this, token, doc, seq, id, done](const LoadResult& r) {
    if (token.expired()) return;
    tasks_.erase(id);
    if (doc != docSeq_) return;
    auto hold = keep();
    if (!hold) return;
    // `done` runs before the count goes down. If it runs a script that adds an image, pending goes
    // from 1 to 2 and then back to 1, and the page waits for the image; the other order would
    // reach 0 and fire the page's load event too early.
    done(r);
    // `done` may have started another load, whose count is not this one's to lower.
    if (seq && current(seq)) {
      --load_->pending;
      checkComplete();
    }
  });
  return id;
}

void WebEngine::cancelTasks() {
  // The tasks are moved out first, because a completion run by cancel would erase from tasks_
  // while it was being walked.
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& [id, t] : tasks)
    if (t) t->cancel();
}

void WebEngine::loadImage(dom::Node& image) {
  std::string src = text::trim(image.attribute("src"));
  if (src.empty()) return;
  std::string absolute = resolve(src);
  if (absolute.empty() || !loadableScheme(url::schemeOf(absolute))) return;
  // Keeps the element alive until its event is fired, even if a script removes it from the tree
  // meanwhile.
  auto node = image.shared_from_this();
  resources_->markLoading(absolute);
  auto resources = resources_;
  startSubresource(absolute, [this, node, absolute, resources](const LoadResult& r) {
    // The platform's decoders give the image its size and pixels. Bytes they
    // cannot read leave it without either but still count as loaded, as
    // this view has always reported them (a browser would report an error).
    bool ok = loadedOk(r);
    // The outcome is stored before the event, so a handler already finds the image there. A failed
    // load stores null in place of the loading mark.
    resources->setImage(absolute, ok ? ui::BitmapImage::imageWithEncodedData(r.data) : nullptr);
    if (context_) context_->fireEvent(node, ok ? "load" : "error", false, false);
  });
}

// Images met by the layout have no element here, so no event is fired; otherwise they load and
// count like those of loadImage.
void WebEngine::loadLayoutImage(const std::string& url) {
  if (!loadableScheme(url::schemeOf(url))) return;
  resources_->markLoading(url);
  auto resources = resources_;
  startSubresource(url, [url, resources](const LoadResult& r) {
    resources->setImage(url, loadedOk(r) ? ui::BitmapImage::imageWithEncodedData(r.data) : nullptr);
  });
}

// `link` is null for a sheet met by the layout, which then neither blocks scripts nor fires
// events. An address that cannot be loaded fires "error" at once, before this method returns.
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
    // The text is stored, then the event fired, and only then may the waiting scripts go on, so
    // that they see the sheet's rules. A sheet that failed releases them too.
    resources->setStyleSheet(url, ok ? std::optional<std::string>(responseText(r)) : std::nullopt);
    if (link && context_) context_->fireEvent(link, ok ? "load" : "error", false, false);
    styleSheetArrived(seq, blocking);
  });
}

// Runs a script element at most once, guarded by its started mark. One that is not JavaScript, or
// is inline and still empty, is left unmarked, so it can run later, for example when its src is
// set after it was inserted.
void WebEngine::runDynamicScript(dom::Node& script) {
  if (script.alreadyStarted() || !isJavaScript(script)) return;
  auto node = script.shared_from_this();
  if (script.hasAttribute("src")) {
    std::string absolute = resolve(script.attribute("src"));
    // Marked before the source arrives, so a second change of src does not start the script again.
    script.setAlreadyStarted(true);
    if (absolute.empty()) return;
    startSubresource(absolute, [this, node, absolute](const LoadResult& r) {
      bool ok = loadedOk(r);
      auto cx = context_;
      if (!cx) return;
      if (ok) cx->runScript(responseText(r), absolute);
      // If the script replaced the page's context, its load event has nowhere to go and is
      // dropped.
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
  // The elements are collected first and acted on afterwards, because navigating a frame or
  // running a script can change the tree under the walk.
  node.forEach([&](dom::Node& n) {
    if (n.hasTag("iframe") || n.hasTag("frame")) frames.push_back(n.shared_from_this());
    else if (n.hasTag("img")) images.push_back(n.shared_from_this());
    else if (isStyleSheetLink(n)) sheets.push_back(n.shared_from_this());
    else if (n.hasTag("script") && !building_) scripts.push_back(n.shared_from_this());
    return true;
  });
  // Each step may replace the document; once docSeq_ has changed, the rest of the collected
  // elements are left alone. Sheets go before scripts, so that those still being parsed for are
  // counted before a script here runs.
  std::uint64_t doc = docSeq_;
  for (auto& f : frames)
    if (doc == docSeq_ && f->isConnected()) frameNavigation(*f);
  for (auto& i : images)
    if (doc == docSeq_) loadImage(*i);
  for (auto& l : sheets)
    if (doc == docSeq_) {
      std::string url = resolve(text::trim(l->attribute("href")));
      // A sheet that resources_ already knows is not requested again.
      if (!resources_->known(url)) loadStyleSheet(url, l);
    }
  for (auto& s : scripts)
    if (doc == docSeq_ && s->isConnected()) runDynamicScript(*s);
}

void WebEngine::attributeChanged(dom::Node& element, const std::string& name) {
  // Either attribute can complete the link: setting rel and then href starts the sheet at href,
  // and the other order starts it at rel.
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

}  // namespace platform::web

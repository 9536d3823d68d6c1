// A load's document once its response arrives: the history entry, the
// parser fed in steps, the page's scripts run in document order (their
// sources loading at once, each waiting for the style sheets before it),
// then DOMContentLoaded and, with every subresource in, load and the finish.
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/Log.h"
#include "platform/web/engine/WebEngineSupport.h"

namespace platform::web {

using namespace engine_support;

void WebEngine::commit(std::uint64_t seq, const std::string& url, const std::string& mimeType,
                       const std::string& charset, const Data& body) {
  // The address is set before anything loads, because loadParserScript names the document's
  // address as the requester.
  document_->setUrl(url);
  recordEntry(url);
  load_->builder = std::make_unique<dom::DocumentBuilder>(document_, documentMarkup(body, mimeType, charset));

  // Sources of the page's scripts start loading at once; they run in document order.
  for (const auto& src : load_->builder->scriptSources()) {
    std::string absolute = resolve(src.src);
    // A source that does not resolve gets no entry; continueParsing skips that script too when it
    // reaches it.
    if (absolute.empty()) continue;
    load_->scripts[src.id] = loadParserScript(seq, absolute);
  }
  continueParsing(seq);
}

// The returned object is shared with the load's completion, which fills it in and then calls
// onDone if the parser is waiting on it. These loads are not counted in load_->pending: the page
// cannot complete before its parser scripts are through, since `parsed` is set only after them.
std::shared_ptr<WebEngine::PendingScript> WebEngine::loadParserScript(std::uint64_t seq, const std::string& url) {
  auto pending = std::make_shared<PendingScript>();
  pending->url = url;
  std::weak_ptr<int> token = token_;
  net::URLRequest req(url, load_->nav.request.timeoutInterval);
  req.setValueForHTTPHeaderField(userAgentText(), "User-Agent");
  auto id = nextTask_++;
  tasks_[id] = loadFor(document_ ? document_->url() : "", req, [this, token, seq, id, pending](const LoadResult& r) {
    if (token.expired()) return;
    tasks_.erase(id);
    pending->done = true;
    pending->ok = loadedOk(r);
    if (pending->ok) pending->text = responseText(r);
    if (!current(seq)) return;
    // The function is taken out before it runs, because it captures `pending` itself and the two
    // would otherwise keep each other alive.
    if (auto resume = std::move(pending->onDone)) resume();
  });
  return pending;
}

// Runs the parser until it must wait or is done. It returns early when a script needs a style
// sheet or a source still on its way, and is called again by styleSheetArrived or by that source's
// onDone. Whatever can run page code may also replace the load, so current(seq) is asked again
// before load_ is used.
void WebEngine::continueParsing(std::uint64_t seq) {
  auto hold = keep();
  if (!hold) return;
  load_->waitingForSheets = false;
  while (current(seq) && load_->builder) {
    // A script set aside for style sheets comes first, before the builder moves on, which keeps
    // document order.
    dom::NodePtr script = std::move(load_->blockedScript);
    load_->blockedScript = nullptr;
    if (!script && !load_->builder->done()) {
      // While this is set, nodeInserted and attributeChanged leave script elements alone, as this
      // loop runs them itself.
      building_ = true;
      script = load_->builder->build();
      building_ = false;
      if (!current(seq)) return;
      // Marks the script as taken, so that runDynamicScript does not run it a second time if it is
      // moved or its src changes.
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
        pending = loadParserScript(seq, absolute);
        load_->scripts[script.get()] = pending;
      }
      if (!pending->done) {
        std::weak_ptr<int> token = token_;
        // The script element and its source are captured to live until the load ends. By then the
        // engine or the page may have gone, so both are checked before the script runs and parsing
        // goes on.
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
      // The script may have navigated away, in which case load_ is another load or none and must
      // not be touched.
      if (current(seq)) load_->currentScript = nullptr;
    }
  }
  if (!current(seq)) return;
  // The end of parsing also waits for style sheets. When the last one arrives this method runs
  // again, finds no script and a finished builder, leaves the loop and goes on to finishParsing.
  if (load_->pendingSheets > 0) {
    load_->waitingForSheets = true;
    return;
  }
  finishParsing(seq);
}

// Counts down only the sheets that loadStyleSheet counted up. With two pending, the first arrival
// leaves one and does nothing more; the second reaches zero and resumes the parser if it stopped
// for them.
void WebEngine::styleSheetArrived(std::uint64_t seq, bool blocking) {
  if (!blocking || !current(seq) || load_->pendingSheets <= 0) return;
  if (--load_->pendingSheets == 0 && load_->waitingForSheets) continueParsing(seq);
}

// The context is copied because the script may cause context_ to be replaced while it runs. A
// source that failed to load fires "error", and the caller goes on with the next script.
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
  // Set before the events, so a style sheet added by their handlers no longer counts as blocking,
  // and checkComplete can pass.
  load_->parsed = true;
  auto cx = context_;
  document_->setReadyState("interactive");
  cx->fireEvent(document_->root(), "readystatechange", false, false);
  if (!current(seq)) return;
  cx->fireEvent(document_->root(), "DOMContentLoaded", true, false);
  if (!current(seq)) return;
  checkComplete();
}

// Called when parsing ends and after each counted subresource; whichever comes last completes the
// page.
void WebEngine::checkComplete() {
  if (!load_ || !load_->parsed || load_->pending > 0 || load_->completing) return;
  auto hold = keep();
  if (!hold) return;
  std::uint64_t seq = load_->seq;
  // Set before the events for two reasons: a handler that gets here again returns at once, and an
  // image it adds is not counted by startSubresource, so it cannot delay the finish.
  load_->completing = true;
  auto cx = context_;
  document_->setReadyState("complete");
  cx->fireEvent(document_->root(), "readystatechange", false, false);
  if (!current(seq)) return;
  cx->fireEvent(nullptr, "load", false, false);
  if (!current(seq)) return;
  // The load is dropped before the client is told, so that a new load started from engineDidFinish
  // is not the one thrown away.
  load_.reset();
  if (client_) client_->engineDidFinish();
}

void WebEngine::endLoad() {
  if (mainTask_) mainTask_->cancel();
  mainTask_.reset();
  load_.reset();
}

}  // namespace platform::web

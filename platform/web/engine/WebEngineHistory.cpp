// The engine's session history: entries of loaded documents and of the
// document shown (pushState, fragments), moving back and forward through
// them, and the page's history and location calls.
#include "platform/web/engine/WebEngine.h"

#include "platform/foundation/RunLoop.h"
#include "platform/web/engine/UrlSupport.h"

namespace platform::web {

bool WebEngine::canGoBack() const { return index_ > 0; }

// The index is -1 until a first document commits, and then both directions are closed.
bool WebEngine::canGoForward() const { return index_ >= 0 && index_ + 1 < static_cast<int>(history_.size()); }

void WebEngine::goBack() {
  if (canGoBack()) goTo(index_ - 1);
}

void WebEngine::goForward() {
  if (canGoForward()) goTo(index_ + 1);
}

// The entry pairs the request as made with the address the document ended up with. Reload and Go
// discard it and update an existing entry, so that one keeps its id, by which the page's state is
// named.
void WebEngine::recordEntry(const std::string& url) {
  Entry entry{load_->nav.request, load_->nav.substitute, url, docSeq_, nextEntryId_++};
  switch (load_->nav.action) {
    case HistoryAction::Push:
      // After going back, a new page cuts off the entries ahead: with four entries and index 1,
      // two stay and the new one gets index 2.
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
      // The index moves only at commit, so a refused or failed move leaves the position alone. The
      // target is checked again because a fragment navigation may have shortened the list
      // meanwhile.
      if (load_->nav.target >= 0 && load_->nav.target < static_cast<int>(history_.size())) {
        index_ = load_->nav.target;
        history_[index_].url = url;
        history_[index_].document = docSeq_;
      }
      break;
  }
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
  // Everything is copied out of the entry before navigate runs, as callbacks there may change the
  // list.
  Navigation nav;
  nav.request = e.request;
  nav.request.url = e.url;
  nav.request.mainDocumentURL = e.url;
  nav.request.requestingDocumentURL.clear();
  nav.request.cachePolicy = net::URLRequestCachePolicy::ReturnCacheDataElseLoad;
  nav.substitute = e.substitute;
  nav.type = e.request.httpMethod == "POST" ? WebViewNavigationType::FormResubmitted : WebViewNavigationType::BackForward;
  nav.action = HistoryAction::Go;
  nav.target = index;
  navigate(std::move(nav));
}

// Needs a current entry, which both callers check. Copying it keeps the request and substitute, so
// a later reload can still fetch the document; the fresh id gives the new entry its own state.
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

void WebEngine::traverseSameDocument(int index) {
  std::string oldUrl = document_->url();
  index_ = index;
  document_->setUrl(history_[index].url);
  std::uint64_t doc = docSeq_;
  if (context_) context_->fireHistoryEvent("popstate", "", "");
  // A popstate handler may have loaded another document, or moved within this one, hence index_
  // and not index below. Going from /a#x to /a#y also posts hashchange; from /a to /b, popstate is
  // all.
  if (doc != docSeq_) return;
  const std::string& newUrl = history_[index_].url;
  if (oldUrl != newUrl && url::withoutFragment(oldUrl) == url::withoutFragment(newUrl)) postHashChange(oldUrl, newUrl);
}

void WebEngine::postHashChange(const std::string& oldUrl, const std::string& newUrl) {
  // As in browsers, hashchange comes after the running script, as a task of its own.
  std::weak_ptr<int> token = token_;
  std::uint64_t doc = docSeq_;
  // The strings are captured by value, since newUrl may refer into an entry that changes before
  // the task runs.
  RunLoop::main().post([this, token, doc, oldUrl, newUrl] {
    if (token.expired() || doc != docSeq_ || !context_) return;
    auto hold = keep();
    if (hold) context_->fireHistoryEvent("hashchange", oldUrl, newUrl);
  });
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
    // The target is worked out when the task runs: two calls of -1 from index 3 within one
    // document end at 1. If the first starts a load, docSeq_ changes and the second is dropped.
    // goTo ignores a target out of range.
    goTo(index_ + delta);
  });
}

// The page shown counts as one even before an entry is recorded.
int WebEngine::historyLength() { return history_.empty() ? 1 : static_cast<int>(history_.size()); }

void WebEngine::pushDocumentUrl(const std::string& url) {
  // Without an entry to follow, or while the page still loads, the address is replaced and the
  // history does not grow.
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

}  // namespace platform::web

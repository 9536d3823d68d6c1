#pragma once
// Where the answers of one page command go: the page view that called it, the
// address of the calling document, the page functions named by elements 0 and
// 1 of its argument array and the reply form its own element 3 chose. A
// command keeps its context for as long as it may still answer, so a late
// answer reaches the page that asked, in the form that page asked for, even
// when another page or call came in between.
#include <memory>
#include <string>

class KVHybridWebView;

// How an answer text reaches a page function: as a string (quoted, the
// default) or inserted as a value (unquoted, "returnType" "Object").
enum class VmrReplyForm { Quoted, Unquoted };

struct VmrRequestContext {
  std::weak_ptr<KVHybridWebView> page;
  // The document that made the call, as the web view names it (a
  // navigation's WebRequest::requestingDocumentURL, which the engine gives
  // as the calling document's origin; a page-object call's frame URL): a
  // frame's own, never its parent's; "" when unknown.
  std::string documentURL;
  // The document of the page view's main frame when the call came, which
  // receives the answers (WebView::documentURL).
  std::string mainDocumentURL;
  // Elements 0 and 1 of the argument array when they are texts, else "".
  std::string successFunction;
  std::string failureFunction;
  VmrReplyForm replyForm = VmrReplyForm::Quoted;
};

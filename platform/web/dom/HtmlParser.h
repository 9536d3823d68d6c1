#pragma once
// HTML to document tree (gumbo), and tree back to HTML text.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web/dom/Node.h"

namespace platform::web::dom {

// Builds a document from HTML text one step at a time, in document order, so
// the scripts of the page can run while the tree is being built: build()
// stops after each script element has been put in the tree (with its text) and
// hands it out; calling build() again goes on after it.
class DocumentBuilder {
 public:
  // `html` is UTF-8 text; the builder keeps its own copy. Long inline script
  // texts are taken out before parsing and given back to their elements
  // (ScriptTextSplitter) unless `splitScripts` is false.
  DocumentBuilder(std::shared_ptr<Document> document, std::string html, bool splitScripts = true);
  ~DocumentBuilder();
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  // Goes on building. Returns the script element just inserted, or null when
  // the whole document is built.
  NodePtr build();
  bool done() const { return stack_.empty(); }

  // The script elements of the whole page with a src attribute, in document
  // order, as (element-to-be identifier, src) pairs, so their fetches can start
  // before the builder reaches them. The identifier is what scriptIdentifier()
  // gives for the element once built.
  struct ScriptSource {
    const void* id;
    std::string src;
  };
  std::vector<ScriptSource> scriptSources() const;
  const void* scriptIdentifier(const Node& script) const;

 private:
  struct Frame;
  std::shared_ptr<Document> document_;
  std::string html_;
  void* output_ = nullptr;  // GumboOutput
  std::vector<Frame> stack_;
  std::vector<std::pair<const Node*, const void*>> scriptIds_;
  // The inline scripts' texts taken out of html_, by their start tags' offsets.
  std::unordered_map<std::size_t, std::string> scriptTexts_;
};

// Parses `html` as the contents of an element named `contextTag` and returns
// the new top-level nodes (not yet in any tree).
std::vector<NodePtr> parseFragment(const std::shared_ptr<Document>& document, const std::string& html,
                                   const std::string& contextTag);

// Parses a whole document at once (no scripts run).
std::shared_ptr<Document> parseDocument(const std::string& html);

// The HTML of a node's children (innerHTML) or of the node itself (outerHTML).
std::string serializeChildren(const Node& node);
std::string serializeNode(const Node& node);

}  // namespace platform::web::dom

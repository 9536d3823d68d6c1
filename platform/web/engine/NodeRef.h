#pragma once
// The private data of the script objects that stand for nodes and their style
// declarations: the node, and the registry of the context that made the
// object. The registry outlives the context (objects are finalized whenever
// the collector gets to them); after teardown it has no context and every
// object of it has let go of its node.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <JavaScriptCore/JavaScript.h>

#include "platform/web/dom/Node.h"

namespace platform::web {

class ScriptContext;
struct NodeRef;

struct WrapperRegistry {
  ScriptContext* context = nullptr;  // null once the context is torn down
  std::unordered_set<NodeRef*> refs;  // the objects not finalized yet
};

// What a live collection (childNodes, getElementsBy*, options) holds: the
// query, and its last answer with the document version it was made at.
struct LiveQuery {
  enum class Kind { ChildNodes, Children, TagName, ClassName, Name, Options, FormControls };
  explicit LiveQuery(Kind k, std::string keyText = {}) : kind(k), key(std::move(keyText)) {}
  Kind kind;
  std::string key;                   // the tag or name asked for
  std::vector<std::string> classes;  // ClassName: every one must be there
  std::vector<dom::NodePtr> items;
  std::uint64_t version = ~std::uint64_t(0);
};

struct NodeRef {
  dom::NodePtr node;
  std::shared_ptr<WrapperRegistry> registry;
  bool style = false;     // a style declaration, not the node's own object
  bool hasState = false;  // the page put listeners or properties of its own on it
  bool held = false;      // protected from collection by the context
  std::unique_ptr<LiveQuery> live;  // set for a live collection rooted at `node`

  NodeRef(dom::NodePtr n, std::shared_ptr<WrapperRegistry> r, bool isStyle = false)
      : node(std::move(n)), registry(std::move(r)), style(isStyle) {}
  // The node's document when it is not the page's (one a script made): its
  // nodes know it only weakly, so the objects of its nodes keep it.
  std::shared_ptr<dom::Document> otherDocument{};

  ScriptContext* owner() const { return registry ? registry->context : nullptr; }
};

// The finalizer of node and style objects: lets go of the node.
void finalizeNodeObject(JSObjectRef obj);

}  // namespace platform::web

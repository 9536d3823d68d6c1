#pragma once
// The private data of the script objects that stand for nodes and their style
// declarations: the node, and the registry of the context that made the
// object. The registry outlives the context (objects are finalized whenever
// the collector gets to them); after teardown it has no context and every
// object of it has let go of its node.
#include <memory>
#include <unordered_set>

#include <JavaScriptCore/JavaScript.h>

#include "platform/web/dom/Node.h"

namespace platform::web {

class ScriptContext;
struct NodeRef;

struct WrapperRegistry {
  ScriptContext* context = nullptr;  // null once the context is torn down
  std::unordered_set<NodeRef*> refs;  // the objects not finalized yet
};

struct NodeRef {
  dom::NodePtr node;
  std::shared_ptr<WrapperRegistry> registry;
  bool style = false;     // a style declaration, not the node's own object
  bool hasState = false;  // the page put listeners or properties of its own on it
  bool held = false;      // protected from collection by the context

  ScriptContext* owner() const { return registry ? registry->context : nullptr; }
};

// The finalizer of node and style objects: lets go of the node.
void finalizeNodeObject(JSObjectRef obj);

}  // namespace platform::web

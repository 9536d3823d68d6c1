#pragma once
// The mutation observers of one page: which observer watches which node
// for what, and the records of the changes each of them sees. Records go to
// the prelude's MutationObserver objects (hooks.mutations), which hand them
// to the observers' callbacks as a microtask.
//
// Main thread only; owned by the script context, made on the page's first
// observe(). A change made while page script runs is recorded at once; one
// made with no script on the stack (the parser's) is kept and handed over
// by a task of the run loop, so no script runs in the middle of a change of
// the tree. Not covered: the transient registrations that let an observer
// of a subtree see changes below a node after it was removed.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <JavaScriptCore/JavaScript.h>

#include "platform/web/dom/Node.h"

namespace platform::web {

class ScriptContext;

class MutationObservers : private dom::MutationListener {
 public:
  struct Options {
    bool childList = false;
    bool attributes = false;
    bool characterData = false;
    bool subtree = false;
    bool attributeOldValue = false;
    bool characterDataOldValue = false;
    std::optional<std::vector<std::string>> attributeFilter;
  };

  explicit MutationObservers(ScriptContext& context);
  ~MutationObservers() override;
  MutationObservers(const MutationObservers&) = delete;
  MutationObservers& operator=(const MutationObservers&) = delete;

  // A second observe() of the same node by the same observer replaces its options.
  void observe(int observer, const dom::NodePtr& target, Options options);
  void disconnect(int observer);
  // Hands the kept records to the page.
  void flush();

  // N.observeMutations(id, target, childList, attributes, characterData, subtree,
  // attributeOldValue, characterDataOldValue, filter or null) and N.disconnectMutations(id).
  static void installNatives(JSContextRef ctx, JSObjectRef natives);

 private:
  enum class Kind { ChildList, Attributes, CharacterData };
  struct Registration {
    int observer = 0;
    std::weak_ptr<dom::Node> node;
    Options options;
  };
  struct Record {
    Kind kind = Kind::ChildList;
    std::vector<std::pair<int, bool>> observers;  // observer, whether it gets the old value
    dom::NodePtr target;
    std::string attributeName;
    std::optional<std::string> oldValue;
    std::vector<dom::NodePtr> added;
    std::vector<dom::NodePtr> removed;
    dom::NodePtr previousSibling;
    dom::NodePtr nextSibling;
  };

  // MutationListener
  void childListWillChange(dom::Node&) override {}
  bool wantsRecords() const override { return !registrations_.empty(); }
  void childListChanged(const dom::ChildListChange& change) override;
  void attributeChanged(dom::Node& element, const std::string& name,
                        const std::optional<std::string>& oldValue) override;
  void characterDataChanged(dom::Node& node, const std::string& oldValue) override;

  // An attribute or text change: a record for the observers that see it.
  void recordChange(Kind kind, dom::Node& target, const std::string& attribute,
                    const std::optional<std::string>& oldValue);
  // The observers that see a change of `kind` at `target`, each once.
  std::vector<std::pair<int, bool>> interested(dom::Node& target, Kind kind, const std::string& attribute);
  void queue(Record record);
  void deliver(std::vector<Record> records);
  void listenTo(const std::shared_ptr<dom::Document>& document);

  ScriptContext& context_;
  std::unordered_map<const dom::Node*, std::vector<Registration>> registrations_;
  std::vector<std::weak_ptr<dom::Document>> documents_;  // those this listens to
  std::vector<Record> kept_;
  bool flushPosted_ = false;
};

}  // namespace platform::web

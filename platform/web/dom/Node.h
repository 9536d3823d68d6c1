#pragma once
// The document tree of the web view: documents, elements, texts and comments.
//
// Nodes are shared: a node is owned by its parent and by whatever script
// wrapper refers to it; a node knows its parent and its document weakly.
// Element names are kept in lower case; attribute names too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/LiveInstances.h"

namespace platform::web::dom {

class Document;
class Node;
using NodePtr = std::shared_ptr<Node>;

// What a failed tree change is called in page scripts.
enum class DomError { None, HierarchyRequest, NotFound };
const char* domErrorName(DomError error);

// Told of changes to a document's tree; the engine uses it to start frame
// navigations and dynamic scripts.
class TreeObserver {
 public:
  virtual ~TreeObserver() = default;
  // `node` (with everything below it) was just inserted into a tree that is part of the document.
  virtual void nodeInserted(Node& node) = 0;
  // An attribute of an element that is part of the document changed.
  virtual void attributeChanged(Node& element, const std::string& name) = 0;
  // `node` (with everything below it) was just taken out of the document's tree.
  virtual void nodeRemoved(Node& node) { (void)node; }
};

// One change of a node's child list, as mutation records tell it.
struct ChildListChange {
  Node& parent;
  std::vector<NodePtr> added;
  std::vector<NodePtr> removed;
  NodePtr previousSibling;  // the child before the added or removed ones
  NodePtr nextSibling;      // the child after them
};

// Told of every change among a document's nodes, in its tree or not: before
// a child list changes (the script context keeps its node objects by it)
// and, when the listener wants records, of each change with what it was
// before (mutation observers).
class MutationListener {
 public:
  virtual ~MutationListener() = default;
  virtual void childListWillChange(Node& parent) = 0;
  // Whether the change calls below are wanted now (they cost a little on every change).
  virtual bool wantsRecords() const { return false; }
  virtual void childListChanged(const ChildListChange& change) { (void)change; }
  virtual void attributeChanged(Node& element, const std::string& name, const std::optional<std::string>& oldValue) {
    (void)element;
    (void)name;
    (void)oldValue;
  }
  virtual void characterDataChanged(Node& node, const std::string& oldValue) {
    (void)node;
    (void)oldValue;
  }
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  enum class Type { Element = 1, Text = 3, Comment = 8, Document = 9, Doctype = 10, Fragment = 11 };
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  Node(Type type, std::weak_ptr<Document> document) : type_(type), document_(std::move(document)) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Type type() const { return type_; }
  bool isElement() const { return type_ == Type::Element; }
  bool isText() const { return type_ == Type::Text; }
  bool isContainer() const { return type_ == Type::Element || type_ == Type::Document || type_ == Type::Fragment; }
  // Lower-case local name of an element; empty for other nodes.
  const std::string& localName() const { return name_; }
  bool hasTag(const char* name) const { return type_ == Type::Element && name_ == name; }
  // tagName/nodeName as scripts see them: "DIV", "#text", "#document", ...
  std::string nodeName() const;

  std::shared_ptr<Document> document() const { return document_.lock(); }
  NodePtr parent() const { return parent_.lock(); }
  const std::vector<NodePtr>& childNodes() const { return children_; }
  std::vector<NodePtr> elementChildren() const;
  NodePtr firstChild() const { return children_.empty() ? nullptr : children_.front(); }
  NodePtr lastChild() const { return children_.empty() ? nullptr : children_.back(); }
  NodePtr nextSibling() const;
  NodePtr previousSibling() const;
  // Whether the node is in its document's tree.
  bool isConnected() const;
  // Whether `other` is this node or below it.
  bool contains(const Node* other) const;

  // Tree changes. A fragment inserts its children. Nothing changes on failure.
  DomError appendChild(const NodePtr& child);
  DomError insertBefore(const NodePtr& child, const NodePtr& reference);
  DomError removeChild(const NodePtr& child);
  DomError replaceChild(const NodePtr& child, const NodePtr& old);
  void remove();
  void removeAllChildren();
  // Replaces every child with `node` (a fragment: its children; null: none),
  // as one change of the child list.
  void replaceAllChildren(const NodePtr& node);

  // Attributes (elements only).
  const Attributes& attributes() const { return attributes_; }
  std::optional<std::string> getAttribute(const std::string& name) const;
  std::string attribute(const std::string& name) const { return getAttribute(name).value_or(std::string()); }
  bool hasAttribute(const std::string& name) const { return getAttribute(name).has_value(); }
  void setAttribute(const std::string& name, const std::string& value);
  void removeAttribute(const std::string& name);
  std::string id() const { return attribute("id"); }
  bool hasClass(const std::string& name) const;

  // Text and comment contents.
  const std::string& data() const { return data_; }
  void setData(std::string data);

  // The texts below this node joined, in document order (a text node: its data).
  std::string textContent() const;
  // Replaces the children with one text (none for an empty text).
  void setTextContent(const std::string& text);

  // A copy, with everything below it when `deep`; the copy has no parent.
  NodePtr clone(bool deep) const;

  // Calls `visit` for this node and everything below it, in document order,
  // until it answers false. The tree must not change meanwhile.
  bool forEach(const std::function<bool(Node&)>& visit);

  // Form control state kept apart from the attributes: the value,
  // checkedness and selectedness a control has once script (or a click)
  // changed them; until then the attributes give them. Copied by clone().
  struct ControlState {
    std::optional<std::string> value;
    std::optional<bool> checked;
    std::optional<bool> selected;
  };
  ControlState& controlState() { return control_; }
  const ControlState& controlState() const { return control_; }
  // An input's checkedness (its state, else its checked attribute).
  bool checkedness() const;
  // Whether an option is selected: its own state or attribute, or, in a
  // select that shows one option, being the first enabled option when no
  // other is selected.
  bool optionSelected() const;
  // The select or datalist an option belongs to, if any.
  NodePtr optionOwner() const;
  // Whether the element is a form control that is disabled (by its own
  // attribute, its optgroup, or a disabled fieldset around it).
  bool isDisabledControl() const;

  // A script element runs at most once: set when it has started.
  bool alreadyStarted() const { return alreadyStarted_; }
  void setAlreadyStarted(bool started) { alreadyStarted_ = started; }

 private:
  friend class Document;
  DomError checkInsert(const NodePtr& child) const;
  void insertAt(std::size_t index, const NodePtr& child);
  // Takes the child at `index` out, telling whoever is told (its removal from
  // the document included) unless `quietly`.
  NodePtr takeChild(std::size_t index, bool quietly);
  // Takes the children of a fragment, or the node out of its parent, for an insertion.
  std::vector<NodePtr> takeForInsert(const NodePtr& child);
  void notifyInserted(Node& node);
  void notifyRemoved(Node& node);
  void notifyAttribute(const std::string& name, const std::optional<std::string>& oldValue);
  void childListChanging();
  void contentChanged();
  // Whether a listener of the document wants mutation records now.
  bool recording() const;
  void recordChildList(std::vector<NodePtr> added, std::vector<NodePtr> removed, NodePtr previous, NodePtr next);

  Type type_;
  std::string name_;
  std::weak_ptr<Document> document_;
  std::weak_ptr<Node> parent_;
  std::vector<NodePtr> children_;
  Attributes attributes_;
  std::string data_;
  ControlState control_;
  bool alreadyStarted_ = false;
};

class Document : public std::enable_shared_from_this<Document> {
 public:
  static std::shared_ptr<Document> create();
  // The platform's count of documents alive now (platform/foundation/LiveInstances.h).
  static std::size_t liveInstanceCount() { return LiveInstances<Document>::count(); }

  // The node of type Document at the top of the tree.
  const NodePtr& root() const { return root_; }

  NodePtr createElement(const std::string& name);
  NodePtr createTextNode(const std::string& text);
  NodePtr createComment(const std::string& text);
  NodePtr createFragment();
  NodePtr createDoctype(const std::string& name);

  NodePtr documentElement() const;
  NodePtr head() const;
  NodePtr body() const;
  // The text of the first title element, white space collapsed.
  std::string title() const;
  void setTitle(const std::string& title);
  NodePtr getElementById(const std::string& id) const;

  // The document's address, and the base that relative addresses resolve
  // against (its first base element with an href, else the address).
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  std::string baseUrl() const;

  // "loading", "interactive" or "complete".
  const std::string& readyState() const { return readyState_; }
  void setReadyState(std::string state) { readyState_ = std::move(state); }

  TreeObserver* observer() const { return observer_; }
  void setObserver(TreeObserver* observer) { observer_ = observer; }

  // Listeners of child-list changes; a listener removes itself before it goes.
  void addMutationListener(MutationListener* listener) { listeners_.push_back(listener); }
  void removeMutationListener(MutationListener* listener);
  // Counts the child-list changes of the document's nodes.
  std::uint64_t treeVersion() const { return treeVersion_; }
  // Counts every change of the document's nodes: child lists, attributes, texts.
  std::uint64_t contentVersion() const { return contentVersion_; }

 private:
  friend class Node;
  Document() = default;
  void childListWillChange(Node& parent);
  bool wantsRecords() const;
  std::vector<MutationListener*> listeners_;
  std::uint64_t treeVersion_ = 0;
  std::uint64_t contentVersion_ = 0;
  NodePtr root_;
  std::string url_ = "about:blank";
  std::string readyState_ = "loading";
  TreeObserver* observer_ = nullptr;
  LiveInstances<Document> live_;
};

}  // namespace platform::web::dom

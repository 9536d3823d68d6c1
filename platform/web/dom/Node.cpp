/*
 * Keeps the DOM tree: inserting, moving and removing nodes, attributes, text, form control state,
 * and the lookups of a Document. Parents own their children, while the links to parent and
 * document are weak, so both can be gone and are checked on use. Changes to a child list follow
 * one order: check, detach the incoming nodes, announce the change, edit children_, record it for
 * the listeners, then tell the observer. Callbacks may change the tree in between, so positions
 * are looked up late and parents checked again. The document's two version counters let users
 * notice changes.
 */
#include "platform/web/dom/Node.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/web/engine/UrlSupport.h"

namespace platform::web::dom {
namespace {
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// The five characters HTML counts as white space. std::isspace would add the vertical tab and
// depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Finds the first element below (not at) `from` for which `match` holds.
NodePtr findElement(const NodePtr& from, const std::function<bool(const Node&)>& match) {
  if (!from) return nullptr;
  NodePtr found;
  from->forEach([&](Node& n) {
    if (&n != from.get() && n.isElement() && match(n)) {
      found = n.shared_from_this();
      // Returning false ends the whole walk, so the result is the first match in document order.
      return false;
    }
    return true;
  });
  return found;
}
}  // namespace

const char* domErrorName(DomError error) {
  switch (error) {
    case DomError::None: return "";
    case DomError::HierarchyRequest: return "HierarchyRequestError";
    case DomError::NotFound: return "NotFoundError";
  }
  return "";
}

std::string Node::nodeName() const {
  switch (type_) {
    // Element names are stored in lower case and raised only here; a doctype's name is given back
    // as stored.
    case Type::Element: return upper(name_);
    case Type::Text: return "#text";
    case Type::Comment: return "#comment";
    case Type::Document: return "#document";
    case Type::Doctype: return name_;
    case Type::Fragment: return "#document-fragment";
  }
  return "";
}

std::vector<NodePtr> Node::elementChildren() const {
  std::vector<NodePtr> out;
  for (const auto& c : children_)
    if (c->isElement()) out.push_back(c);
  return out;
}

// Nodes do not store their position, so each call searches the parent's list. Stepping through a
// long list this way takes quadratic time.
NodePtr Node::nextSibling() const {
  auto p = parent();
  if (!p) return nullptr;
  auto& kids = p->children_;
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == this) return i + 1 < kids.size() ? kids[i + 1] : nullptr;
  return nullptr;
}

NodePtr Node::previousSibling() const {
  auto p = parent();
  if (!p) return nullptr;
  auto& kids = p->children_;
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == this) return i > 0 ? kids[i - 1] : nullptr;
  return nullptr;
}

bool Node::isConnected() const {
  const Node* n = this;
  // Keeps the current ancestor alive while `n` points to it, since the link upwards is weak.
  NodePtr hold;
  while (n->type_ != Type::Document) {
    hold = n->parent();
    if (!hold) return false;
    n = hold.get();
  }
  auto doc = document();
  // Reaching a Document node is not enough: a clone of the root has that type too, but is not the
  // root of its document.
  return doc && doc->root().get() == n;
}

// A node contains itself, and null is contained in nothing. Walks up from `other`, so the cost is
// its depth, not the size of this subtree.
bool Node::contains(const Node* other) const {
  NodePtr hold;
  for (const Node* n = other; n; n = hold.get()) {
    if (n == this) return true;
    hold = n->parent();
  }
  return false;
}

DomError Node::checkInsert(const NodePtr& child) const {
  if (!child || !isContainer()) return DomError::HierarchyRequest;
  if (child->type_ == Type::Document) return DomError::HierarchyRequest;
  // Refuses to put a node into itself or below itself. Such a ring would make the walks to the
  // parent endless and the nodes would own each other.
  if (child->contains(this)) return DomError::HierarchyRequest;
  return DomError::None;
}

// Must run before children_ is touched, so that listeners still see the old list.
void Node::childListChanging() {
  if (auto doc = document()) doc->childListWillChange(*this);
}

// For text and attribute changes: only contentVersion_ grows, while treeVersion_ stays as it is
// because the shape of the tree is the same.
void Node::contentChanged() {
  if (auto doc = document()) ++doc->contentVersion_;
}

// Asked before a record is built, so that changes cost little when no listener wants records.
bool Node::recording() const {
  auto doc = document();
  return doc && doc->wantsRecords();
}

void Node::recordChildList(std::vector<NodePtr> added, std::vector<NodePtr> removed, NodePtr previous, NodePtr next) {
  auto doc = document();
  if (!doc) return;
  ChildListChange change{*this, std::move(added), std::move(removed), std::move(previous), std::move(next)};
  // Loops over listeners go by index because a callback may add a listener, which can reallocate
  // the vector and would break an iterator.
  for (std::size_t i = 0; i < doc->listeners_.size(); ++i)
    if (doc->listeners_[i]->wantsRecords()) doc->listeners_[i]->childListChanged(change);
}

// Listeners find the new text in the node and get the old one as an argument. The version grows
// even if both are equal.
void Node::setData(std::string data) {
  std::string old = std::move(data_);
  data_ = std::move(data);
  contentChanged();
  if (!recording()) return;
  auto doc = document();
  for (std::size_t i = 0; i < doc->listeners_.size(); ++i)
    if (doc->listeners_[i]->wantsRecords()) doc->listeners_[i]->characterDataChanged(*this, old);
}

// Every listener hears this, also those that want no records.
void Document::childListWillChange(Node& parent) {
  ++treeVersion_;
  ++contentVersion_;
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->childListWillChange(parent);
}

bool Document::wantsRecords() const {
  for (auto* l : listeners_)
    if (l->wantsRecords()) return true;
  return false;
}

void Document::removeMutationListener(MutationListener* listener) {
  std::erase(listeners_, listener);
}

// The bare insertion: an index past the end appends, and nothing is announced. The caller must
// have detached the child from its old parent. The owner_before pair asks whether both weak
// pointers share one owner, which also works when the document is gone; the whole subtree is moved
// to the new document.
void Node::insertAt(std::size_t index, const NodePtr& child) {
  if (index > children_.size()) index = children_.size();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = weak_from_this();
  // A node from another document (one a script made) becomes this one's.
  if (child->document_.owner_before(document_) || document_.owner_before(child->document_))
    child->forEach([&](Node& n) {
      n.document_ = document_;
      return true;
    });
}

// `index` must be valid. Returns the child so that it outlives its place in the list. `quietly`
// leaves out the record and the observer, but the change is still announced and counted.
NodePtr Node::takeChild(std::size_t index, bool quietly) {
  NodePtr child = children_[index];
  auto doc = document();
  const bool tell = !quietly && doc && doc->observer() && isConnected();
  childListChanging();
  // The neighbours are read before the erase, since the record describes the place the child left.
  NodePtr previous = index > 0 ? children_[index - 1] : nullptr;
  NodePtr next = index + 1 < children_.size() ? children_[index + 1] : nullptr;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_.reset();
  if (!quietly && recording()) recordChildList({}, {child}, std::move(previous), std::move(next));
  if (tell) notifyRemoved(*child);
  return child;
}

// Detaches what is to be inserted and returns it as a list. A fragment yields its children and is
// left empty; it is never inserted itself. Other nodes leave their old parent through takeChild,
// so a move is reported as a removal followed by an insertion.
std::vector<NodePtr> Node::takeForInsert(const NodePtr& child) {
  if (child->type_ == Type::Fragment) {
    std::vector<NodePtr> nodes = child->children_;
    if (nodes.empty()) return nodes;
    child->childListChanging();
    for (auto& c : nodes) c->parent_.reset();
    child->children_.clear();
    if (child->recording()) child->recordChildList({}, nodes, nullptr, nullptr);
    return nodes;
  }
  if (auto old = child->parent()) {
    auto& kids = old->children_;
    auto it = std::find(kids.begin(), kids.end(), child);
    if (it != kids.end()) old->takeChild(static_cast<std::size_t>(it - kids.begin()), false);
  }
  return {child};
}

// The observer hears only of nodes connected to the document. This is asked per node, as an
// earlier callback may have detached it.
void Node::notifyInserted(Node& node) {
  if (!node.isConnected()) return;
  if (auto doc = node.document())
    if (auto* obs = doc->observer()) obs->nodeInserted(node);
}

// Called on the former parent. The removed node is no longer connected, so the callers work out
// beforehand whether the observer is to be told.
void Node::notifyRemoved(Node& node) {
  if (auto doc = document())
    if (auto* obs = doc->observer()) obs->nodeRemoved(node);
}

// Listeners hear of changes on detached elements as well, the observer only of those on connected
// ones. An empty `oldValue` means the attribute is new.
void Node::notifyAttribute(const std::string& name, const std::optional<std::string>& oldValue) {
  if (recording()) {
    auto doc = document();
    for (std::size_t i = 0; i < doc->listeners_.size(); ++i)
      if (doc->listeners_[i]->wantsRecords()) doc->listeners_[i]->attributeChanged(*this, name, oldValue);
  }
  if (!isConnected()) return;
  if (auto doc = document())
    if (auto* obs = doc->observer()) obs->attributeChanged(*this, name);
}

// A null reference appends. All checks come before the first change, so a refused call leaves the
// tree as it was. Inserting a node before itself changes nothing.
DomError Node::insertBefore(const NodePtr& child, const NodePtr& reference) {
  if (DomError e = checkInsert(child); e != DomError::None) return e;
  if (reference && std::find(children_.begin(), children_.end(), reference) == children_.end())
    return DomError::NotFound;
  if (child == reference) return DomError::None;
  auto self = shared_from_this();  // an observer may change the tree
  std::vector<NodePtr> inserted = takeForInsert(child);
  if (inserted.empty()) return DomError::None;
  // The place is looked up after the child was taken out, because a move within one parent shifts
  // it. With a, b, c, putting a before c first leaves b, c; c is now at 1, and the result is b, a,
  // c. If a callback removed the reference meanwhile, the nodes go to the end.
  std::size_t index = children_.size();
  if (reference) {
    auto it = std::find(children_.begin(), children_.end(), reference);
    if (it != children_.end()) index = static_cast<std::size_t>(it - children_.begin());
  }
  NodePtr previous = index > 0 && index <= children_.size() ? children_[index - 1] : nullptr;
  childListChanging();
  for (auto& c : inserted) insertAt(index++, c);
  if (recording()) recordChildList(inserted, {}, std::move(previous), reference);
  for (auto& c : inserted)
    if (c->parent().get() == this) notifyInserted(*c);
  return DomError::None;
}

DomError Node::appendChild(const NodePtr& child) { return insertBefore(child, nullptr); }

DomError Node::removeChild(const NodePtr& child) {
  // Null is treated like a node that is not a child: NotFound, with no change.
  auto it = child ? std::find(children_.begin(), children_.end(), child) : children_.end();
  if (it == children_.end()) return DomError::NotFound;
  auto self = shared_from_this();
  takeChild(static_cast<std::size_t>(it - children_.begin()), false);
  return DomError::None;
}

DomError Node::replaceChild(const NodePtr& child, const NodePtr& old) {
  if (DomError e = checkInsert(child); e != DomError::None) return e;
  if (!old || old->parent().get() != this) return DomError::NotFound;
  if (child == old) return DomError::None;
  auto self = shared_from_this();
  // Keeps the old node alive after the erase, until the record and the observer are done with it.
  NodePtr keep = old;
  std::vector<NodePtr> inserted = takeForInsert(child);
  // Searched only now, as taking the child out may have shifted the old node. With a, b, c,
  // replacing c by a leaves b, c, so the index is 1 and the result b, a.
  auto it = std::find(children_.begin(), children_.end(), old);
  if (it == children_.end()) return DomError::NotFound;
  std::size_t index = static_cast<std::size_t>(it - children_.begin());
  auto doc = document();
  const bool tell = doc && doc->observer() && isConnected();
  childListChanging();
  NodePtr previous = index > 0 ? children_[index - 1] : nullptr;
  NodePtr next = index + 1 < children_.size() ? children_[index + 1] : nullptr;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  old->parent_.reset();
  for (auto& c : inserted) insertAt(index++, c);
  // One record holds both the removal and the insertion. If the new child came from another place,
  // takeForInsert has already recorded its leaving separately.
  if (recording()) recordChildList(inserted, {old}, std::move(previous), std::move(next));
  if (tell) notifyRemoved(*old);
  for (auto& c : inserted)
    if (c->parent().get() == this) notifyInserted(*c);
  return DomError::None;
}

void Node::remove() {
  if (auto p = parent()) p->removeChild(shared_from_this());
}

void Node::removeAllChildren() { replaceAllChildren(nullptr); }

// Null just empties the node. checkInsert is not run here, so the caller must pass a node that may
// lie in this one. If there is nothing to remove or add, no version grows and nobody is told.
void Node::replaceAllChildren(const NodePtr& node) {
  auto self = shared_from_this();
  std::vector<NodePtr> added = node ? takeForInsert(node) : std::vector<NodePtr>{};
  if (children_.empty() && added.empty()) return;
  auto doc = document();
  const bool tell = doc && doc->observer() && isConnected();
  childListChanging();
  std::vector<NodePtr> removed = std::move(children_);
  children_.clear();
  // The parents are cleared before the new nodes go in, so callbacks find the removed ones
  // detached.
  for (auto& c : removed) c->parent_.reset();
  for (auto& c : added) insertAt(children_.size(), c);
  if (recording()) recordChildList(added, removed, nullptr, nullptr);
  if (tell)
    for (auto& c : removed) notifyRemoved(*c);
  for (auto& c : added)
    if (c->parent().get() == this) notifyInserted(*c);
}

// Names are stored in lower case, so lowering the argument makes the lookup ignore case. An
// attribute with an empty value gives "", a missing one nullopt.
std::optional<std::string> Node::getAttribute(const std::string& name) const {
  std::string key = lower(name);
  for (const auto& [k, v] : attributes_)
    if (k == key) return v;
  return std::nullopt;
}

// Does nothing on nodes other than elements. An existing attribute keeps its position, so the
// order in serialized HTML stays the same. Setting an equal value is still reported as a change.
void Node::setAttribute(const std::string& name, const std::string& value) {
  if (type_ != Type::Element) return;
  std::string key = lower(name);
  std::optional<std::string> old;
  for (auto& [k, v] : attributes_)
    if (k == key) {
      old = std::exchange(v, value);
      break;
    }
  if (!old) attributes_.emplace_back(key, value);
  contentChanged();
  notifyAttribute(key, old);
}

void Node::removeAttribute(const std::string& name) {
  std::string key = lower(name);
  auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const auto& a) { return a.first == key; });
  if (it == attributes_.end()) return;
  // Taken out before the erase, since the listeners are told afterwards. Removing a missing
  // attribute is silent.
  std::optional<std::string> old = std::move(it->second);
  attributes_.erase(it);
  contentChanged();
  notifyAttribute(key, old);
}

// Compares whole words, with case: in "btn primary" the name "prim" is not found. A name with a
// space in it matches nothing.
bool Node::hasClass(const std::string& name) const {
  if (name.empty()) return false;
  auto cls = getAttribute("class");
  if (!cls) return false;
  const std::string& s = *cls;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i > start && s.compare(start, i - start, name) == 0 && i - start == name.size()) return true;
  }
  return false;
}

std::string Node::textContent() const {
  if (type_ == Type::Text || type_ == Type::Comment) return data_;
  std::string out;
  // forEach is not const, but this visitor only reads. Comments below the node are left out,
  // though a comment asked directly gives its own text.
  const_cast<Node*>(this)->forEach([&](Node& n) {
    if (n.type_ == Type::Text) out += n.data_;
    return true;
  });
  return out;
}

void Node::setTextContent(const std::string& text) {
  if (type_ == Type::Text || type_ == Type::Comment) {
    setData(text);
    return;
  }
  auto doc = document();
  // Empty text leaves the node without children instead of adding an empty text node.
  replaceAllChildren(!text.empty() && doc ? doc->createTextNode(text) : nullptr);
}

// The copy has no parent and belongs to the same document. insertAt fills it without announcing
// anything, so neither versions nor listeners notice a clone.
NodePtr Node::clone(bool deep) const {
  auto copy = std::make_shared<Node>(type_, document_);
  copy->name_ = name_;
  copy->attributes_ = attributes_;
  copy->data_ = data_;
  copy->control_ = control_;
  if (deep)
    for (const auto& c : children_) copy->insertAt(copy->children_.size(), c->clone(true));
  return copy;
}

bool Node::checkedness() const {
  // A state once set wins over the attribute: with `checked` in the HTML and the state set to
  // false, the result is false.
  if (control_.checked) return *control_.checked;
  return hasAttribute("checked");
}

// Only optgroups may stand between an option and its owner. An option inside a div inside a select
// has none.
NodePtr Node::optionOwner() const {
  for (NodePtr p = parent(); p && p->isElement(); p = p->parent()) {
    if (p->hasTag("select") || p->hasTag("datalist")) return p;
    if (!p->hasTag("optgroup")) return nullptr;
  }
  return nullptr;
}

namespace {
bool ownSelectedness(const Node& option) {
  if (option.controlState().selected) return *option.controlState().selected;
  return option.hasAttribute("selected");
}
}  // namespace

bool Node::optionSelected() const {
  if (!hasTag("option")) return false;
  if (ownSelectedness(*this)) return true;
  NodePtr select = optionOwner();
  if (!select || !select->hasTag("select") || select->hasAttribute("multiple")) return false;
  auto size = select->getAttribute("size");
  // atoi gives 0 for text that is no number, so such a size counts as a list showing one option.
  if (size && std::atoi(size->c_str()) > 1) return false;
  // A select that shows one option always has one selected: the first enabled one.
  // Once script chose the selection (even none), the default no longer applies.
  const Node* first = nullptr;
  bool any = false;
  select->forEach([&](Node& o) {
    if (!o.hasTag("option")) return true;
    // The second test catches an option whose state was set to false: it is not selected, yet it
    // shows that a choice was made and so ends the default.
    if (ownSelectedness(o) || o.controlState().selected) {
      any = true;
      return false;
    }
    if (!first && !o.isDisabledControl()) first = &o;
    return true;
  });
  // With three unmarked options of which the first is disabled, only the second gets true. If all
  // are disabled, none does.
  return !any && first == this;
}

bool Node::isDisabledControl() const {
  static const char* controls[] = {"button", "input", "select", "textarea", "optgroup", "option", "fieldset"};
  bool control = false;
  for (const char* c : controls) control = control || hasTag(c);
  if (!control) return false;
  if (hasAttribute("disabled")) return true;
  // An option depends on itself and an optgroup directly above it; a disabled select or fieldset
  // around it is not looked at.
  if (hasTag("option")) {
    auto p = parent();
    return p && p->hasTag("optgroup") && p->hasAttribute("disabled");
  }
  // Starts at the parent, so a fieldset can also be disabled by one further out. Fieldsets without
  // the attribute are passed over.
  for (NodePtr p = parent(); p; p = p->parent()) {
    if (p->hasTag("fieldset") && p->hasAttribute("disabled")) {
      // Controls in the fieldset's first legend stay enabled.
      NodePtr legend;
      for (const auto& c : p->childNodes())
        if (c->hasTag("legend")) {
          legend = c;
          break;
        }
      return !(legend && legend->contains(this));
    }
  }
  return false;
}

// Visits the node itself first, then its subtree in document order; false from the visitor stops
// everything. The size is read anew each round and the child is held by a NodePtr, so a visitor
// may change the list it is in.
bool Node::forEach(const std::function<bool(Node&)>& visit) {
  if (!visit(*this)) return false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    NodePtr c = children_[i];
    if (!c->forEach(visit)) return false;
  }
  return true;
}

// ---- Document ----

std::shared_ptr<Document> Document::create() {
  auto doc = std::shared_ptr<Document>(new Document());
  // The root can only be made once the shared_ptr exists, as it needs a weak pointer to the
  // document. The document owns the root, not the other way round: holding a node does not keep
  // its document alive.
  doc->root_ = std::make_shared<Node>(Node::Type::Document, doc);
  return doc;
}

// The new node belongs to this document but has no parent, so it is not connected until inserted.
NodePtr Document::createElement(const std::string& name) {
  auto n = std::make_shared<Node>(Node::Type::Element, weak_from_this());
  n->name_ = lower(name);
  return n;
}

NodePtr Document::createTextNode(const std::string& text) {
  auto n = std::make_shared<Node>(Node::Type::Text, weak_from_this());
  n->data_ = text;
  return n;
}

NodePtr Document::createComment(const std::string& text) {
  auto n = std::make_shared<Node>(Node::Type::Comment, weak_from_this());
  n->data_ = text;
  return n;
}

NodePtr Document::createFragment() { return std::make_shared<Node>(Node::Type::Fragment, weak_from_this()); }

NodePtr Document::createDoctype(const std::string& name) {
  auto n = std::make_shared<Node>(Node::Type::Doctype, weak_from_this());
  n->name_ = name;
  return n;
}

// Skips the doctype and comments. Null as long as no element has been inserted, and head() and
// body() are then null too.
NodePtr Document::documentElement() const {
  for (const auto& c : root_->childNodes())
    if (c->isElement()) return c;
  return nullptr;
}

NodePtr Document::head() const {
  auto html = documentElement();
  if (!html) return nullptr;
  for (const auto& c : html->childNodes())
    if (c->hasTag("head")) return c;
  return nullptr;
}

NodePtr Document::body() const {
  auto html = documentElement();
  if (!html) return nullptr;
  for (const auto& c : html->childNodes())
    if (c->hasTag("body") || c->hasTag("frameset")) return c;
  return nullptr;
}

std::string Document::title() const {
  auto t = findElement(root_, [](const Node& n) { return n.hasTag("title"); });
  if (!t) return "";
  std::string raw = t->textContent(), out;
  bool space = false;
  for (char c : raw) {
    if (isSpace(c)) {
      // A space is only noted here and written before the next visible character, and not at all
      // while the output is empty. So "  a \n b " becomes "a b", with both ends trimmed.
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

void Document::setTitle(const std::string& title) {
  auto t = findElement(root_, [](const Node& n) { return n.hasTag("title"); });
  if (!t) {
    auto h = head();
    // Without a head there is no place for a new title, and the call does nothing.
    if (!h) return;
    t = createElement("title");
    h->appendChild(t);
  }
  t->setTextContent(title);
}

// Walks the tree on each call, as no index is kept. Of several elements with the same id, the
// first in document order is returned.
NodePtr Document::getElementById(const std::string& id) const {
  if (id.empty()) return nullptr;
  return findElement(root_, [&](const Node& n) { return n.id() == id; });
}

std::string Document::baseUrl() const {
  // A base without href is passed over, so a later one with href still counts. If its address
  // cannot be resolved against the document's own, that one is used.
  auto base = findElement(root_, [](const Node& n) { return n.hasTag("base") && n.hasAttribute("href"); });
  if (!base) return url_;
  auto resolved = url::resolve(url_, base->attribute("href"));
  return resolved.empty() ? url_ : resolved;
}

}  // namespace platform::web::dom

/*
 * Turns HTML text into a tree of Nodes through a gumbo parse, and trees back into HTML text. Gumbo
 * parses the whole text first; its output is then copied node by node with makeNode, either by
 * DocumentBuilder, which pauses after each script, or by buildAll for fragments. Both copy loops
 * keep their own stack and share one depth limit. The gumbo output points into the text it was
 * parsed from, so html_ must stay unchanged until output_ is destroyed. Serializing walks the tree
 * by recursion and picks the escaping by where a text stands.
 */
#include "platform/web/dom/HtmlParser.h"

#include <cctype>
#include <cstring>

#include <gumbo.h>

#include "platform/web/dom/ScriptTextSplitter.h"

namespace platform::web::dom {
namespace {
std::string lower(std::string s) {
  // The cast matters for UTF-8 bytes above 0x7F: they are negative where char is signed, and
  // tolower must not be given such values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string tagNameOf(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
  // For a tag gumbo has no number for, the name is cut out of the source text: `<My-Box a=1>`
  // gives "My-Box", then "my-box". The piece is a copy, so gumbo's own node is not changed.
  GumboStringPiece piece = e.original_tag;
  gumbo_tag_from_original_text(&piece);
  return lower(std::string(piece.data ? piece.data : "", piece.length));
}

// Null means a node that cannot hold children. An empty element gives an empty list instead, and
// so still gets its own stack entry in the copy loops.
const GumboVector* childrenOf(const GumboNode* g) {
  switch (g->type) {
    case GUMBO_NODE_DOCUMENT: return &g->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return &g->v.element.children;
    default: return nullptr;
  }
}

// The node of the tree for one gumbo node (without its children).
NodePtr makeNode(Document& doc, const GumboNode* g) {
  switch (g->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      auto n = doc.createElement(tagNameOf(g->v.element));
      const GumboVector& attrs = g->v.element.attributes;
      for (unsigned i = 0; i < attrs.length; ++i) {
        auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        // setAttribute overwrites, so this check lets the first of two attributes with the same
        // name win.
        if (!n->hasAttribute(a->name)) n->setAttribute(a->name, a->value);
      }
      return n;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA: return doc.createTextNode(g->v.text.text);
    case GUMBO_NODE_COMMENT: return doc.createComment(g->v.text.text);
    default: return nullptr;
  }
}

// Trees are at most this deep, as in browsers: an element that would lie
// deeper is put beside the deepest one, and so is what it holds. Every walk of
// the tree (inserting, serializing, styling, freeing) then stays short, also
// for a page of 200,000 nested tags.
constexpr std::size_t kMaxTreeDepth = 512;

// Builds the gumbo node's children under `into`, without recursion.
void buildAll(Document& doc, const GumboNode* g, const NodePtr& into) {
  struct Pending {
    const GumboNode* gumbo;
    NodePtr parent;  // where its children go
    unsigned next;
  };
  std::vector<Pending> stack{{g, into, 0}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    const GumboVector* kids = childrenOf(top.gumbo);
    if (!kids || top.next >= kids->length) {
      stack.pop_back();
      continue;
    }
    // The index moves on, and the parent is copied out, before the push below: a push may
    // reallocate the stack and leave `top` dangling.
    auto* child = static_cast<const GumboNode*>(kids->data[top.next++]);
    NodePtr parent = top.parent;
    NodePtr n = makeNode(doc, child);
    if (!n) continue;
    parent->appendChild(n);
    // The stack holds one entry per open level. A child pushed at size 511 still takes its own
    // children; one pushed at size 512 passes its parent on, and so does everything below it, so
    // those nodes all become siblings at level 512.
    if (childrenOf(child)) stack.push_back(Pending{child, stack.size() < kMaxTreeDepth ? n : parent, 0});
  }
}

bool isVoid(const std::string& name) {
  static const char* names[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                "link", "meta", "param", "source", "track", "wbr", "keygen"};
  for (const char* v : names)
    if (name == v) return true;
  return false;
}

// Text directly in these elements is written as it stands, because a parser does not decode
// entities there: a script with `a<b` must not come back as `a&lt;b`.
bool isRawText(const std::string& name) {
  static const char* names[] = {"script", "style", "xmp", "iframe", "noembed", "noframes", "plaintext"};
  for (const char* v : names)
    if (name == v) return true;
  return false;
}

// Works in one pass, so the & of an entity just written is not escaped again. The value `a"<b`
// becomes `a&quot;<b` in an attribute and `a"&lt;b` in text.
void escapeInto(std::string& out, const std::string& text, bool attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
      out += "&nbsp;";
      ++i;
    } else if (attribute && c == '"') {
      out += "&quot;";
    } else if (!attribute && c == '<') {
      out += "&lt;";
    } else if (!attribute && c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

void serializeInto(std::string& out, const Node& n);

void serializeChildrenInto(std::string& out, const Node& n) {
  for (const auto& c : n.childNodes()) {
    // The raw text rule depends on the parent, so it is applied here. A text node passed to
    // serializeNode on its own is escaped even if it lies in a script.
    if (c->isText() && n.isElement() && isRawText(n.localName())) {
      out += c->data();
    } else {
      serializeInto(out, *c);
    }
  }
}

void serializeInto(std::string& out, const Node& n) {
  switch (n.type()) {
    case Node::Type::Element:
      out += '<';
      out += n.localName();
      for (const auto& [k, v] : n.attributes()) {
        out += ' ';
        out += k;
        out += "=\"";
        escapeInto(out, v, true);
        out += '"';
      }
      out += '>';
      // A void element has no end tag, and children that a script may have given it are not
      // written.
      if (isVoid(n.localName())) return;
      serializeChildrenInto(out, n);
      out += "</";
      out += n.localName();
      out += '>';
      return;
    case Node::Type::Text: escapeInto(out, n.data(), false); return;
    case Node::Type::Comment:
      out += "<!--";
      out += n.data();
      out += "-->";
      return;
    case Node::Type::Doctype:
      out += "<!DOCTYPE ";
      out += n.localName();
      out += '>';
      return;
    case Node::Type::Document:
    case Node::Type::Fragment: serializeChildrenInto(out, n); return;
  }
}

// Parse errors are never read. Recording them costs a copy of the open
// elements for each, so a page of nested formatting tags (60 KB of "<b>")
// would take gigabytes.
GumboOptions parserOptions() {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  return options;
}

}  // namespace

struct DocumentBuilder::Frame {
  const GumboNode* gumbo;
  NodePtr element;  // the node made for `gumbo`
  NodePtr parent;   // where its children go: the element, or past the depth limit its parent
  // Index of the next gumbo child to build; it lets build() stop anywhere and resume.
  unsigned next;
};

namespace {

// Whether gumbo saw an empty script element at every place a text was taken from.
bool everyTextHasItsScript(const GumboOutput* out, const std::unordered_map<std::size_t, std::string>& texts) {
  std::size_t found = 0;
  std::vector<const GumboNode*> todo{out->document};
  while (!todo.empty()) {
    const GumboNode* g = todo.back();
    todo.pop_back();
    if (g->type == GUMBO_NODE_ELEMENT && g->v.element.tag == GUMBO_TAG_SCRIPT &&
        g->v.element.tag_namespace == GUMBO_NAMESPACE_HTML && texts.count(g->v.element.start_pos.offset)) {
      if (g->v.element.children.length != 0) return false;
      ++found;
    }
    if (const GumboVector* kids = childrenOf(g))
      for (unsigned i = 0; i < kids->length; ++i) todo.push_back(static_cast<const GumboNode*>(kids->data[i]));
  }
  return found == texts.size();
}

}  // namespace

// Parses at once, but puts at most the doctype into the document; build() does the rest. The split
// text is tried first, and the unsplit text is parsed if the result does not match the texts taken
// out.
DocumentBuilder::DocumentBuilder(std::shared_ptr<Document> document, std::string html, bool splitScripts)
    : document_(std::move(document)), html_(std::move(html)) {
  const GumboOptions options = parserOptions();
  GumboOutput* out = nullptr;
  if (splitScripts) {
    SplitScripts split = splitScriptTexts(html_);
    if (!split.texts.empty()) {
      std::string whole = std::move(html_);
      html_ = std::move(split.html);
      out = gumbo_parse_with_options(&options, html_.data(), html_.size());
      if (everyTextHasItsScript(out, split.texts)) {
        scriptTexts_ = std::move(split.texts);
      } else {
        // The output goes before html_ is replaced, since it points into that buffer. The default
        // options fit for freeing because parserOptions() changes only the error limit, not the
        // allocator.
        gumbo_destroy_output(&kGumboDefaultOptions, out);
        out = nullptr;
        html_ = std::move(whole);
      }
    }
  }
  if (!out) out = gumbo_parse_with_options(&options, html_.data(), html_.size());
  output_ = out;
  const GumboDocument& d = out->document->v.document;
  // Gumbo keeps the doctype as fields of the document, not as a child, so the loop in build()
  // would not meet it.
  if (d.has_doctype) document_->root()->appendChild(document_->createDoctype(d.name ? d.name : "html"));
  stack_.push_back(Frame{out->document, document_->root(), document_->root(), 0});
}

DocumentBuilder::~DocumentBuilder() {
  if (output_) gumbo_destroy_output(&kGumboDefaultOptions, static_cast<GumboOutput*>(output_));
}

NodePtr DocumentBuilder::build() {
  while (!stack_.empty()) {
    Frame& top = stack_.back();
    const GumboVector* kids = childrenOf(top.gumbo);
    if (!kids || top.next >= kids->length) {
      // Both are copied out because pop_back destroys the frame. A node is finished once its
      // children are built, so a script is handed out with its text in place.
      NodePtr finished = top.element;
      const GumboNode* g = top.gumbo;
      stack_.pop_back();
      if (finished->hasTag("script")) {
        scriptIds_.emplace_back(finished.get(), g);
        return finished;
      }
      continue;
    }
    auto* child = static_cast<const GumboNode*>(kids->data[top.next++]);
    NodePtr parent = top.parent;
    NodePtr n = makeNode(*document_, child);
    if (!n) continue;
    bool container = childrenOf(child) != nullptr;
    // The frames own their nodes, so an element that a script removes between two calls stays
    // alive and goes on receiving its children.
    if (container) stack_.push_back(Frame{child, n, stack_.size() < kMaxTreeDepth ? n : parent, 0});
    if (!scriptTexts_.empty() && child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_SCRIPT) {
      if (auto it = scriptTexts_.find(child->v.element.start_pos.offset); it != scriptTexts_.end()) {
        // The text goes in before the script itself is inserted. Gumbo saw this script as empty,
        // so its frame ends on the next round and build() returns it. Erasing the entry gives each
        // text out once.
        n->appendChild(document_->createTextNode(std::move(it->second)));
        scriptTexts_.erase(it);
      }
    }
    parent->appendChild(n);
  }
  return nullptr;
}

// Reads gumbo's tree, not the Nodes, so it works before the first build().
std::vector<DocumentBuilder::ScriptSource> DocumentBuilder::scriptSources() const {
  std::vector<ScriptSource> out;
  auto* o = static_cast<GumboOutput*>(output_);
  std::vector<const GumboNode*> todo{o->document};
  // Depth-first, in document order.
  while (!todo.empty()) {
    const GumboNode* g = todo.back();
    todo.pop_back();
    if (g->type == GUMBO_NODE_ELEMENT && g->v.element.tag == GUMBO_TAG_SCRIPT) {
      if (GumboAttribute* src = gumbo_get_attribute(&g->v.element.attributes, "src"))
        out.push_back(ScriptSource{g, src->value});
    }
    if (const GumboVector* kids = childrenOf(g))
      for (unsigned i = kids->length; i > 0; --i) todo.push_back(static_cast<const GumboNode*>(kids->data[i - 1]));
  }
  return out;
}

// The identifier is the address of the gumbo node, the same one scriptSources() gives. Null for a
// script that build() has not returned.
const void* DocumentBuilder::scriptIdentifier(const Node& script) const {
  for (const auto& [n, id] : scriptIds_)
    if (n == &script) return id;
  return nullptr;
}

std::vector<NodePtr> parseFragment(const std::shared_ptr<Document>& document, const std::string& html,
                                   const std::string& contextTag) {
  GumboOptions options = parserOptions();
  GumboTag tag = gumbo_tag_enum(contextTag.c_str());
  // A context gumbo does not know, such as "my-box", is parsed like the contents of a div, and so
  // is "html".
  if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_LAST || tag == GUMBO_TAG_HTML) tag = GUMBO_TAG_DIV;
  options.fragment_context = tag;
  GumboOutput* out = gumbo_parse_with_options(&options, html.data(), html.size());
  auto holder = document->createFragment();
  // Gumbo wraps the result of a fragment in a root element; only that root's children are copied.
  // The depth limit counts from the holder here, not from the place where the nodes will go later.
  buildAll(*document, out->root, holder);
  gumbo_destroy_output(&options, out);
  // The list is copied before the holder is emptied, which clears the nodes' parents and leaves
  // the caller as their owner.
  std::vector<NodePtr> nodes = holder->childNodes();
  holder->removeAllChildren();
  return nodes;
}

std::shared_ptr<Document> parseDocument(const std::string& html) {
  auto doc = Document::create();
  DocumentBuilder builder(doc, html);
  // Scripts are handed out here too and simply passed over; null means the stack is empty.
  while (builder.build()) {
  }
  return doc;
}

std::string serializeChildren(const Node& node) {
  std::string out;
  serializeChildrenInto(out, node);
  return out;
}

std::string serializeNode(const Node& node) {
  std::string out;
  serializeInto(out, node);
  return out;
}

}  // namespace platform::web::dom

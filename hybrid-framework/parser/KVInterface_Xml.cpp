#include "hybrid-framework/parser/KVInterface_Xml.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"

namespace {
constexpr std::size_t kDefaultMaxBytes = 8u * 1024u * 1024u;
constexpr std::size_t kDefaultMaxResultBytes = 64u * 1024u * 1024u;
std::atomic<std::size_t> gMaxBytes{kDefaultMaxBytes};
std::atomic<std::size_t> gMaxResultBytes{kDefaultMaxResultBytes};

void registerReset() {
  static bool registered = [] {
    platform::ProcessServices::add([] {
      gMaxBytes = kDefaultMaxBytes;
      gMaxResultBytes = kDefaultMaxResultBytes;
    });
    return true;
  }();
  (void)registered;
}

bool isText(const xmlNode* n) { return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE; }

// The first child of the node kinds whose children are nodes of the document.
// Every other kind answers none: an entity reference's children are the
// entity's declaration (shared, and not laid out as a node), a DTD's are
// declarations, and what the namespace axis returns is not a node at all.
const xmlNode* firstChild(const xmlNode* n) {
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_HTML_DOCUMENT_NODE:
      return n->children;
    default:
      return nullptr;
  }
}

// All text inside a node. Entity references are not followed.
void appendText(const xmlNode* n, std::string& out) {
  if (isText(n)) {
    if (n->content) out += reinterpret_cast<const char*>(n->content);
    return;
  }
  for (const xmlNode* c = firstChild(n); c; c = c->next) appendText(c, out);
}

std::string nodeName(const xmlNode* n) {
  if (n->type == XML_NAMESPACE_DECL) return std::string();
  std::string name = n->name ? reinterpret_cast<const char*>(n->name) : "";
  // Only elements and attributes carry a namespace.
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    return std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
  return name;
}

// What one lookup may build, in bytes (texts, names and a fixed cost per
// value). Text that repeats the whole string value of an element once per
// text node could otherwise turn a small document into gigabytes.
class Budget {
 public:
  explicit Budget(std::size_t bytes) : left_(bytes) {}
  bool spend(std::size_t bytes) {
    if (exceeded_ || bytes > left_) {
      exceeded_ = true;
      return false;
    }
    left_ -= bytes;
    return true;
  }
  bool exceeded() const { return exceeded_; }

 private:
  std::size_t left_;
  bool exceeded_ = false;
};

constexpr std::size_t kValueCost = 2 * sizeof(platform::Json);

// A dictionary built entry by entry with a name index, so that adding the
// n-th value under one name, or the n-th name, does not cost n.
class DictBuilder {
 public:
  // Adds under `key`: the first value stands alone; later ones make (or
  // extend) a list holding the earlier values followed by the new one.
  void add(const std::string& key, platform::Json value) {
    auto& items = dict_.get_ref<platform::Json::object_t&>();
    auto [at, inserted] = index_.try_emplace(key, items.size());
    if (inserted) {
      items.emplace_back(key, std::move(value));
      return;
    }
    platform::Json& present = (items.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
    if (!present.is_array()) {
      platform::Json list = platform::Json::array();
      list.push_back(std::move(present));
      present = std::move(list);
    }
    present.push_back(std::move(value));
  }
  // Sets `key`, replacing an earlier value.
  void set(const std::string& key, platform::Json value) {
    auto& items = dict_.get_ref<platform::Json::object_t&>();
    auto [at, inserted] = index_.try_emplace(key, items.size());
    if (inserted) items.emplace_back(key, std::move(value));
    else (items.begin() + static_cast<std::ptrdiff_t>(at->second))->second = std::move(value);
  }
  platform::Json take() { return std::move(dict_); }

 private:
  platform::Json dict_ = platform::Json::object();
  std::unordered_map<std::string, std::size_t> index_;
};

std::optional<platform::Json> convert(const xmlNode* n, Budget& budget) {
  if (isText(n)) return platform::Json::object();
  const xmlNode* first = firstChild(n);
  if (!first) return std::nullopt;
  if (!first->next && isText(first)) {
    std::string name = nodeName(n), text;
    appendText(n, text);
    if (!budget.spend(kValueCost + name.size() + text.size())) return std::nullopt;
    return platform::Json{{std::move(name), std::move(text)}};
  }
  DictBuilder dict;
  for (const xmlNode* c = first; c && !budget.exceeded(); c = c->next) {
    const xmlNode* grandchild = firstChild(c);
    if (!grandchild) continue;
    const std::string name = nodeName(c);
    std::optional<std::string> text;  // the child's string value, made once
    for (const xmlNode* g = grandchild; g && !budget.exceeded(); g = g->next) {
      if (!isText(g)) {
        if (auto converted = convert(g, budget)) {
          if (budget.spend(kValueCost + name.size())) dict.add(name, std::move(*converted));
        }
      } else {
        if (!text) {
          text.emplace();
          appendText(c, *text);
        }
        if (budget.spend(kValueCost + name.size() + text->size())) dict.add(name, *text);
      }
    }
  }
  if (budget.exceeded()) return std::nullopt;
  return dict.take();
}
}  // namespace

void KVInterface_Xml::setMaxDocumentBytes(std::size_t bytes) {
  registerReset();
  gMaxBytes = bytes;
}

std::size_t KVInterface_Xml::maxDocumentBytes() { return gMaxBytes; }

void KVInterface_Xml::setMaxResultBytes(std::size_t bytes) {
  registerReset();
  gMaxResultBytes = bytes;
}

std::size_t KVInterface_Xml::maxResultBytes() { return gMaxResultBytes; }

KVInterface_Xml::KVInterface_Xml(const char* bytes, std::size_t length) {
  if (!bytes || length == 0) return;
  const std::size_t limit = gMaxBytes.load();
  if (length > limit || length > static_cast<std::size_t>(INT32_MAX)) {
    APP_LOG_WARNING("hybrid", "XML document refused: over the limit of " + std::to_string(limit) + " bytes");
    return;
  }
  // No network, no DTD loading, no entity substitution; blank text between
  // elements is not kept.
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  document_ = xmlReadMemory(bytes, static_cast<int>(length), nullptr, nullptr, options);
}

KVInterface_Xml::~KVInterface_Xml() {
  if (document_) xmlFreeDoc(static_cast<xmlDocPtr>(document_));
}

std::shared_ptr<KVInterface_Xml> KVInterface_Xml::initWithXMLData(const platform::Data& data) {
  return std::shared_ptr<KVInterface_Xml>(
      new KVInterface_Xml(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::shared_ptr<KVInterface_Xml> KVInterface_Xml::initWithXMLString(const std::string& text) {
  return std::shared_ptr<KVInterface_Xml>(new KVInterface_Xml(text.data(), text.size()));
}

std::shared_ptr<KVInterface_Xml> KVInterface_Xml::initWithXMLFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // The size is checked before anything is read: a file over the limit gives a
  // facade without a document, as the same bytes in memory would.
  const std::size_t limit = gMaxBytes.load();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return nullptr;
  if (size > limit) {
    APP_LOG_WARNING("hybrid", "XML file refused: over the limit of " + std::to_string(limit) + " bytes");
    return std::shared_ptr<KVInterface_Xml>(new KVInterface_Xml(nullptr, 0));
  }
  // Read at most one byte past the limit, in case the file grew meanwhile.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return nullptr;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (!xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) || text.find('\0') != std::string::npos)
    return nullptr;
  return initWithXMLString(text);
}

std::optional<platform::Json> KVInterface_Xml::getXMLElementDictionaryValueForXPath(const std::string& xpath) const {
  if (!document_) return std::nullopt;
  auto* doc = static_cast<xmlDocPtr>(document_);
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  if (!context) return platform::Json::object();
  context->error = [](void*, xmlErrorPtr) {};  // a bad expression matches nothing, silently
  xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
  const std::size_t limit = gMaxResultBytes.load();
  Budget budget(limit);
  DictBuilder result;
  if (found && found->type == XPATH_NODESET && found->nodesetval) {
    for (int i = 0; i < found->nodesetval->nodeNr && !budget.exceeded(); ++i) {
      auto converted = convert(found->nodesetval->nodeTab[i], budget);
      if (!converted) continue;
      for (auto& [key, value] : converted->get_ref<platform::Json::object_t&>()) result.set(key, std::move(value));
    }
  }
  if (found) xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  if (budget.exceeded()) {
    APP_LOG_WARNING("hybrid", "XML lookup refused: its result is over the limit of " + std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  return result.take();
}

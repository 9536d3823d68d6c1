#include "hybrid-framework/parser/KVInterface_Xml.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include "platform/foundation/TestReset.h"

namespace {
constexpr std::size_t kDefaultMaxBytes = 8u * 1024u * 1024u;
std::atomic<std::size_t> gMaxBytes{kDefaultMaxBytes};

bool isText(const xmlNode* n) { return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE; }

// All text inside a node. Entity references are not followed.
void appendText(const xmlNode* n, std::string& out) {
  if (isText(n)) {
    if (n->content) out += reinterpret_cast<const char*>(n->content);
    return;
  }
  if (n->type == XML_ENTITY_REF_NODE) return;
  for (const xmlNode* c = n->children; c; c = c->next) appendText(c, out);
}

std::string stringValue(const xmlNode* n) {
  std::string out;
  if (n->type == XML_ATTRIBUTE_NODE) {
    for (const xmlNode* c = n->children; c; c = c->next) appendText(c, out);
    return out;
  }
  appendText(n, out);
  return out;
}

std::string nodeName(const xmlNode* n) {
  std::string name = n->name ? reinterpret_cast<const char*>(n->name) : "";
  if (n->ns && n->ns->prefix) return std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
  return name;
}

void addValue(platform::Json& dict, const std::string& key, platform::Json value) {
  auto it = dict.find(key);
  if (it == dict.end()) {
    dict[key] = std::move(value);
    return;
  }
  platform::Json list = platform::Json::array();
  if (it->is_array())
    list = *it;
  else
    list.push_back(*it);
  list.push_back(std::move(value));
  *it = std::move(list);
}

std::optional<platform::Json> convert(const xmlNode* n) {
  if (isText(n)) return platform::Json::object();
  int count = 0;
  for (const xmlNode* c = n->children; c; c = c->next) ++count;
  if (count == 0) return std::nullopt;
  if (count == 1 && isText(n->children)) return platform::Json{{nodeName(n), stringValue(n)}};
  platform::Json dict = platform::Json::object();
  for (const xmlNode* c = n->children; c; c = c->next) {
    for (const xmlNode* g = c->children; g; g = g->next) {
      if (!isText(g)) {
        if (auto converted = convert(g)) addValue(dict, nodeName(c), std::move(*converted));
      } else {
        addValue(dict, nodeName(c), stringValue(c));
      }
    }
  }
  return dict;
}
}  // namespace

void KVInterface_Xml::setMaxDocumentBytes(std::size_t bytes) {
  static bool registered = [] {
    platform::registerTestReset([] { gMaxBytes = kDefaultMaxBytes; });
    return true;
  }();
  (void)registered;
  gMaxBytes = bytes;
}

std::size_t KVInterface_Xml::maxDocumentBytes() { return gMaxBytes; }

KVInterface_Xml::KVInterface_Xml(const char* bytes, std::size_t length) {
  if (!bytes || length == 0 || length > gMaxBytes.load() || length > static_cast<std::size_t>(INT32_MAX)) return;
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
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  if (!xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) || text.find('\0') != std::string::npos)
    return nullptr;
  return initWithXMLString(text);
}

std::optional<platform::Json> KVInterface_Xml::getXMLElementDictionaryValueForXPath(const std::string& xpath) const {
  if (!document_) return std::nullopt;
  platform::Json result = platform::Json::object();
  auto* doc = static_cast<xmlDocPtr>(document_);
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  if (!context) return result;
  context->error = [](void*, xmlErrorPtr) {};  // a bad expression matches nothing, silently
  xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
  if (found && found->type == XPATH_NODESET && found->nodesetval) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      auto converted = convert(found->nodesetval->nodeTab[i]);
      if (!converted) continue;
      for (auto& [key, value] : converted->items()) result[key] = value;
    }
  }
  if (found) xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  return result;
}

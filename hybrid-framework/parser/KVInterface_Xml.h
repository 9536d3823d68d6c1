#pragma once
// One parsed XML document answering XPath lookups with dictionaries.
//
// Documents come from outside (downloaded configuration and switch files), so
// they are parsed with no network access, no entity expansion and no DTD
// loading, and a document over the size cap is refused as unreadable (a file
// by its size, before it is read). A lookup builds at most a fixed number of
// bytes of result; past it the lookup fails. Each refusal writes a log line
// naming the limit.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVInterface_Xml {
 public:
  static std::shared_ptr<KVInterface_Xml> initWithXMLData(const platform::Data& data);
  static std::shared_ptr<KVInterface_Xml> initWithXMLString(const std::string& text);
  // Nothing when no file is at the path or it is not UTF-8 text.
  static std::shared_ptr<KVInterface_Xml> initWithXMLFile(const std::string& path);

  // The merged dictionary of the nodes the XPath expression matches (empty when
  // none match), or nothing when there is no document or the result would be
  // over the result limit.
  std::optional<platform::Json> getXMLElementDictionaryValueForXPath(const std::string& xpath) const;
  std::optional<platform::Json> getXMLElementDictionaryValue(const std::string& xpath) const {
    return getXMLElementDictionaryValueForXPath(xpath);
  }

  bool hasDocument() const { return document_ != nullptr; }

  // The largest document accepted, in bytes (default 8 MiB).
  static void setMaxDocumentBytes(std::size_t bytes);
  static std::size_t maxDocumentBytes();
  // The most one lookup may build, in bytes (default 64 MiB).
  static void setMaxResultBytes(std::size_t bytes);
  static std::size_t maxResultBytes();

  ~KVInterface_Xml();
  KVInterface_Xml(const KVInterface_Xml&) = delete;
  KVInterface_Xml& operator=(const KVInterface_Xml&) = delete;

 private:
  KVInterface_Xml(const char* bytes, std::size_t length);
  void* document_ = nullptr;  // xmlDocPtr
};

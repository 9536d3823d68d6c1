// XML documents downloaded from outside, looked up the ways callers do and the
// ways that reach odd node kinds (entity references, DTDs, namespace nodes).
#include <cstddef>
#include <cstdint>

#include "hybrid-framework/parser/KVInterface_Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto xml = KVInterface_Xml::initWithXMLData(platform::Data(data, data + size));
  if (!xml->hasDocument()) return 0;
  for (const char* xpath : {"/", "/*", "//*", "//node()", "//@*", "//namespace::*", "//text()", "/*/*[1]"})
    (void)xml->getXMLElementDictionaryValueForXPath(xpath);
  return 0;
}

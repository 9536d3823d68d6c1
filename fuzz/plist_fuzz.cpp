// Property lists, XML and binary, as every reader of stored files takes
// them: the plain reader, the archive-value reader and the keyed archiver.
#include <cstddef>
#include <cstdint>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/KeyedArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::Data bytes(data, data + size);
  (void)platform::plist::parse(bytes);
  if (auto value = platform::plist::parseArchiveValue(bytes))
    (void)platform::plist::serializeArchiveValue(*value, platform::plist::Format::Binary);
  (void)platform::KeyedArchiver::unarchiveObjectWithData(bytes);
  return 0;
}

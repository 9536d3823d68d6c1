// A reply of the plug-in SDK's servers as its request layer judges it: the
// "data" text parsed with the platform's limits, then "code" and "body".
#include <cstddef>
#include <cstdint>
#include <string>

#include "plugin-sdk/core/request/VmrModelManager.h"

namespace {

class Feature : public VmrModelManager {
 public:
  void handleBodyData(const std::optional<platform::Json>& body) override { bodies += body ? 1 : 0; }
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override { errors += info ? 1 : 0; }
  int bodies = 0;
  int errors = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto feature = std::make_shared<Feature>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  feature->handleResponseInfo(platform::Json{{"data", text}});
  return 0;
}

#include "hybrid-framework/core/base/KVMem.h"

#include <cstdlib>

namespace _jq_kv {

void* KVMem::Allocate(std::size_t size, const char* /*file*/, int /*line*/) {
  return std::malloc(size == 0 ? 1 : size);
}

void KVMem::Deallocate(void* block) {
  if (block) std::free(block);
}

}  // namespace _jq_kv

#pragma once
// Heap blocks of the core. Allocation never throws: a failure is a null result.
//
// Objects the core hands to a caller live in count-prefixed blocks: one block
// holding a signed 32-bit element count in the word right before the first
// element, then the elements. NewObjects/ReleaseObjects make and free them.
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVMem {
 public:
  // An uninitialised block of `size` bytes, or null. `file` and `line` name the
  // caller for diagnostics only.
  static void* Allocate(std::size_t size, const char* file = nullptr, int line = 0);
  // Frees a block from Allocate; null is ignored.
  static void Deallocate(void* block);

  // A count-prefixed block of `count` objects built from `args`; null when
  // count < 1 or the block cannot be allocated.
  template <typename T, typename... Args>
  static T* NewObjects(KVInt32 count, const Args&... args);

  // The element count stored in front of a count-prefixed block.
  template <typename T>
  static KVInt32 ObjectCount(const T* first) {
    KVInt32 n;
    std::memcpy(&n, reinterpret_cast<const unsigned char*>(first) - sizeof(KVInt32), sizeof n);
    return n;
  }

  // Destroys the elements of a count-prefixed block in order and frees it.
  // Null is ignored; a stored count of 0 or less destroys and frees nothing.
  template <typename T>
  static void ReleaseObjects(T* first);

 private:
  template <typename T>
  static constexpr std::size_t HeaderSize() {
    constexpr std::size_t a = alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t);
    return a;  // at least 16 bytes, so the count fits in front of the elements
  }
};

template <typename T, typename... Args>
T* KVMem::NewObjects(KVInt32 count, const Args&... args) {
  if (count < 1) return nullptr;
  constexpr std::size_t header = HeaderSize<T>();
  if (static_cast<std::size_t>(count) > (static_cast<std::size_t>(-1) - header) / sizeof(T)) return nullptr;
  auto* raw = static_cast<unsigned char*>(Allocate(header + sizeof(T) * static_cast<std::size_t>(count), __FILE__, __LINE__));
  if (!raw) return nullptr;
  T* first = reinterpret_cast<T*>(raw + header);
  std::memcpy(raw + header - sizeof(KVInt32), &count, sizeof count);
  for (KVInt32 i = 0; i < count; ++i) ::new (static_cast<void*>(first + i)) T(args...);
  return first;
}

template <typename T>
void KVMem::ReleaseObjects(T* first) {
  if (!first) return;
  KVInt32 count = ObjectCount(first);
  if (count <= 0) return;
  for (KVInt32 i = 0; i < count; ++i) first[i].~T();
  Deallocate(reinterpret_cast<unsigned char*>(first) - HeaderSize<T>());
}

}  // namespace _jq_kv

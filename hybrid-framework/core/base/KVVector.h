#pragma once
// The core's growable array. Elements are stored by value in one KVMem block
// that grows in steps (16 by default). Elements that are not trivially
// copyable are moved with their move constructor, never as raw bytes.
// Nothing here throws: failures are 0 results and leave the vector as it was.
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

template <typename T>
class KVVector {
 public:
  static constexpr KVInt32 kDefaultGrowBy = 16;

  KVVector() = default;
  KVVector(const KVVector& other) { Copy(other); }
  KVVector(KVVector&& other) noexcept { Steal(other); }
  KVVector& operator=(const KVVector& other) {
    if (this != &other) Copy(other);
    return *this;
  }
  KVVector& operator=(KVVector&& other) noexcept {
    if (this != &other) {
      Release();
      Steal(other);
    }
    return *this;
  }
  ~KVVector() { Release(); }

  KVInt32 GetCount() const { return m_nCount; }
  KVInt32 GetCapacity() const { return m_nCapacity; }
  KVInt32 GetGrowBy() const { return m_nGrowBy; }
  // Growth step for later growth; 0 or less means the default.
  void SetGrowBy(KVInt32 step) { m_nGrowBy = step; }

  // The element's address when 0 <= index < count, else null.
  T* GetAt(KVInt32 index) { return static_cast<KVUInt32>(index) < static_cast<KVUInt32>(m_nCount) ? m_pItems + index : nullptr; }
  const T* GetAt(KVInt32 index) const {
    return static_cast<KVUInt32>(index) < static_cast<KVUInt32>(m_nCount) ? m_pItems + index : nullptr;
  }

  // Appends a copy (or the moved element); 1, or 0 when the storage cannot grow.
  KVInt32 Add(const T& element) {
    if (m_nCount + 1 > m_nCapacity && Owns(&element)) {
      T copy(element);  // the element lives in the storage that is about to move
      return Add(std::move(copy));
    }
    if (!ReSize(m_nCount + 1)) return 0;
    ::new (static_cast<void*>(m_pItems + m_nCount)) T(element);
    ++m_nCount;
    return 1;
  }
  KVInt32 Add(T&& element) {
    if (m_nCount + 1 > m_nCapacity && Owns(&element)) {
      T moved(std::move(element));
      return Add(std::move(moved));
    }
    if (!ReSize(m_nCount + 1)) return 0;
    ::new (static_cast<void*>(m_pItems + m_nCount)) T(std::move(element));
    ++m_nCount;
    return 1;
  }

  // Removes n elements from index (n is cut to what is there); the rest move
  // down. 0 for index < 0, n <= 0 or index >= count.
  KVInt32 RemoveAt(KVInt32 index, KVInt32 n = 1) {
    if (index < 0 || n <= 0 || index >= m_nCount) return 0;
    if (n > m_nCount - index) n = m_nCount - index;
    for (KVInt32 i = index; i < index + n; ++i) m_pItems[i].~T();
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(m_pItems + index), static_cast<const void*>(m_pItems + index + n),
                   sizeof(T) * static_cast<std::size_t>(m_nCount - index - n));
    } else {
      for (KVInt32 j = index + n; j < m_nCount; ++j) {
        ::new (static_cast<void*>(m_pItems + j - n)) T(std::move(m_pItems[j]));
        m_pItems[j].~T();
      }
    }
    m_nCount -= n;
    return 1;
  }

  // Room for n elements without changing the count; 1, or 0 when the storage
  // cannot be allocated. The new capacity is step * (n / step + 1).
  KVInt32 ReSize(KVInt32 n) {
    if (n < 0) return 0;
    if (n <= m_nCapacity) return 1;
    KVInt32 capacity = GrownCapacity(n);
    if (capacity <= 0) return 0;
    T* items = NewStorage(capacity);
    if (!items) return 0;
    Relocate(items);
    m_pItems = items;
    m_nCapacity = capacity;
    return 1;
  }

  // Holds n default elements (the previous contents are discarded); 0 empties.
  KVInt32 SetSize(KVInt32 n) {
    if (n < 0) return 0;
    Release();
    if (n == 0) return 1;
    if (!ReSize(n)) return 0;
    for (KVInt32 i = 0; i < n; ++i) ::new (static_cast<void*>(m_pItems + i)) T();
    m_nCount = n;
    return 1;
  }

  // Empties the vector and reserves room for n elements.
  KVInt32 Allocate(KVInt32 n) {
    Release();
    if (n <= 0) return 0;
    return ReSize(n);
  }

  // Replaces the contents by copies of other's elements; 0 for a self-copy.
  KVInt32 Copy(const KVVector& other) {
    if (&other == this) return 0;
    Release();
    if (other.m_nCount == 0) return 1;
    if (!ReSize(other.m_nCount)) return 0;
    for (KVInt32 i = 0; i < other.m_nCount; ++i) ::new (static_cast<void*>(m_pItems + i)) T(other.m_pItems[i]);
    m_nCount = other.m_nCount;
    return 1;
  }

  // Destroys the elements in order and frees the storage.
  void Release() {
    for (KVInt32 i = 0; i < m_nCount; ++i) m_pItems[i].~T();
    KVMem::Deallocate(m_pItems);
    m_pItems = nullptr;
    m_nGrowBy = kDefaultGrowBy;
    m_nCount = 0;
    m_nCapacity = 0;
  }

 private:
  bool Owns(const T* p) const { return m_pItems && p >= m_pItems && p < m_pItems + m_nCount; }

  KVInt32 GrownCapacity(KVInt32 n) {
    if (m_nGrowBy <= 0) m_nGrowBy = kDefaultGrowBy;
    long long capacity = static_cast<long long>(m_nGrowBy) * (n / m_nGrowBy + 1);
    if (capacity > 0x7FFFFFFF || static_cast<unsigned long long>(capacity) > static_cast<std::size_t>(-1) / sizeof(T))
      return 0;
    return static_cast<KVInt32>(capacity);
  }

  static T* NewStorage(KVInt32 capacity) {
    std::size_t bytes = sizeof(T) * static_cast<std::size_t>(capacity);
    void* block = KVMem::Allocate(bytes, __FILE__, __LINE__);
    if (block) std::memset(block, 0, bytes);
    return static_cast<T*>(block);
  }

  void Relocate(T* to) {
    if (m_nCount > 0) {
      if constexpr (std::is_trivially_copyable_v<T>) {
        std::memcpy(static_cast<void*>(to), static_cast<const void*>(m_pItems), sizeof(T) * static_cast<std::size_t>(m_nCount));
      } else {
        for (KVInt32 i = 0; i < m_nCount; ++i) {
          ::new (static_cast<void*>(to + i)) T(std::move(m_pItems[i]));
          m_pItems[i].~T();
        }
      }
    }
    KVMem::Deallocate(m_pItems);
  }

  void Steal(KVVector& other) {
    m_pItems = other.m_pItems;
    m_nGrowBy = other.m_nGrowBy;
    m_nCount = other.m_nCount;
    m_nCapacity = other.m_nCapacity;
    other.m_pItems = nullptr;
    other.m_nGrowBy = kDefaultGrowBy;
    other.m_nCount = 0;
    other.m_nCapacity = 0;
  }

  T* m_pItems = nullptr;
  KVInt32 m_nGrowBy = kDefaultGrowBy;
  KVInt32 m_nCount = 0;
  KVInt32 m_nCapacity = 0;
};

}  // namespace _jq_kv

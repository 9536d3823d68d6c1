#pragma once
// The core's chained hash map. Keys and values are stored by value in nodes
// that are allocated in blocks (32 nodes by default) and reused after
// RemoveAll; the bucket table is a count-prefixed KVMem block. There is no
// removal of a single key. Nothing here throws.
#include <cstdint>
#include <new>
#include <type_traits>

#include "hybrid-framework/core/base/KVMem.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

// An iteration position: null at the end, KVStartPosition() before the first element.
using KVPosition = void*;
inline KVPosition KVStartPosition() { return reinterpret_cast<KVPosition>(~std::uintptr_t{0}); }

// h = h * 33 + unit over the units up to the first zero unit (units
// sign-extended, unsigned 32-bit arithmetic); 0 for an empty key.
inline KVUInt32 KVHashKey(const KVString& key) {
  KVUInt32 h = 0;
  const KVChar* p = key.GetBuffer();
  if (!p) return 0;
  for (; *p != 0; ++p) h = h * 33u + static_cast<KVUInt32>(static_cast<KVInt32>(static_cast<KVInt16>(*p)));
  return h;
}
template <typename K, typename = std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>>
inline KVUInt32 KVHashKey(K key) {
  return static_cast<KVUInt32>(key);
}

template <typename K, typename V>
struct KVHashLink {
  KVHashLink* pNext = nullptr;
  KVUInt32 nHashValue = 0;  // the bucket index
  K key{};
  V value{};
};

template <typename K, typename V>
class KVHashmap {
 public:
  using Link = KVHashLink<K, V>;
  static constexpr KVUInt32 kDefaultBuckets = 33;
  static constexpr KVInt32 kDefaultBlockSize = 32;

  KVHashmap() = default;
  KVHashmap(const KVHashmap& other) { CopyFrom(other); }
  KVHashmap& operator=(const KVHashmap& other) {
    if (this != &other) {
      RemoveAll();
      CopyFrom(other);
    }
    return *this;
  }
  virtual ~KVHashmap() {
    RemoveAll();
    KVMem::ReleaseObjects(m_pTable);
    m_pTable = nullptr;
    while (m_pBlocks) {
      Block* next = m_pBlocks->pNext;
      Link* nodes = BlockNodes(m_pBlocks);
      for (KVInt32 i = 0; i < m_pBlocks->nNodes; ++i) nodes[i].~Link();
      KVMem::Deallocate(m_pBlocks);
      m_pBlocks = next;
    }
  }

  KVInt32 GetCount() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  KVUInt32 GetBucketCount() const { return m_nBucketCount; }

  // A fresh bucket table of n buckets (n >= 1). Elements already stored are
  // linked into the new table, so nothing is lost.
  void InitHashTable(KVUInt32 n) {
    if (n < 1 || n > 0x7FFFFFFFu) return;
    Link** table = KVMem::NewObjects<Link*>(static_cast<KVInt32>(n), nullptr);
    Link** old = m_pTable;
    KVUInt32 oldCount = m_nBucketCount;
    m_pTable = table;
    if (!table) {
      if (old && m_nCount > 0) {  // keep the elements reachable
        m_pTable = old;
        return;
      }
      KVMem::ReleaseObjects(old);
      return;
    }
    m_nBucketCount = n;
    if (old) {
      for (KVUInt32 b = 0; b < oldCount; ++b) {
        for (Link* link = old[b]; link;) {
          Link* next = link->pNext;
          link->nHashValue = KVHashKey(link->key) % n;
          link->pNext = m_pTable[link->nHashValue];
          m_pTable[link->nHashValue] = link;
          link = next;
        }
      }
      KVMem::ReleaseObjects(old);
    }
  }

  // The node holding `key`, or null; `bucket` receives the key's bucket
  // (also when no table exists yet).
  Link* GetHashLinkAt(const K& key, KVUInt32& bucket) const {
    bucket = KVHashKey(key) % m_nBucketCount;
    if (!m_pTable) return nullptr;
    for (Link* link = m_pTable[bucket]; link; link = link->pNext)
      if (link->key == key) return link;
    return nullptr;
  }

  // The value stored for `key`, or null.
  const V* Lookup(const K& key) const {
    KVUInt32 bucket;
    const Link* link = GetHashLinkAt(key, bucket);
    return link ? &link->value : nullptr;
  }

  // A node from the free list (a new block when it is empty) with an empty
  // key and value; counts it. Null when no block can be allocated.
  Link* GetNewHashLink() {
    if (!m_pFree && !AddBlock()) return nullptr;
    Link* link = m_pFree;
    m_pFree = link->pNext;
    link->pNext = nullptr;
    ++m_nCount;
    return link;
  }

  // Inserts the key or overwrites its value; 1, or 0 when no node can be had.
  KVInt32 Put(const K& key, const V& value) {
    KVUInt32 bucket;
    Link* link = GetHashLinkAt(key, bucket);
    if (!link) {
      if (!m_pTable) {
        InitHashTable(m_nBucketCount);
        if (!m_pTable) return 0;
      }
      link = GetNewHashLink();
      if (!link) return 0;
      link->nHashValue = bucket;
      link->key = key;
      link->pNext = m_pTable[bucket];
      m_pTable[bucket] = link;
    }
    link->value = value;
    return 1;
  }

  // One iteration step: copies the element at `position` into key and value
  // and moves `position` on (null after the last element). Start with
  // KVStartPosition(); from it an empty map ends at once, leaving key and value.
  // Order: by bucket, the newest key of a bucket first.
  void GetNextPositionElement(KVPosition& position, K& key, V& value) const {
    if (!position) return;
    Link* link;
    if (position == KVStartPosition()) {
      link = FirstFrom(0);
      if (!link) {
        position = nullptr;
        return;
      }
    } else {
      link = static_cast<Link*>(position);
    }
    Link* next = link->pNext ? link->pNext : FirstFrom(link->nHashValue + 1);
    position = next;
    key = link->key;
    value = link->value;
  }

  // Empties the map; the nodes stay for reuse.
  void RemoveAll() {
    if (m_pTable) {
      for (KVUInt32 b = 0; b < m_nBucketCount; ++b) {
        for (Link* link = m_pTable[b]; link;) {
          Link* next = link->pNext;
          link->key = K{};
          link->value = V{};
          link->pNext = m_pFree;
          m_pFree = link;
          link = next;
        }
        m_pTable[b] = nullptr;
      }
    }
    m_nCount = 0;
  }

 private:
  struct Block {
    Block* pNext;
    KVInt32 nNodes;
  };
  static constexpr std::size_t kBlockHeader = (sizeof(Block) + alignof(Link) - 1) / alignof(Link) * alignof(Link);
  static_assert(alignof(Link) <= alignof(std::max_align_t), "node alignment");

  static Link* BlockNodes(Block* block) {
    return reinterpret_cast<Link*>(reinterpret_cast<unsigned char*>(block) + kBlockHeader);
  }

  bool AddBlock() {
    KVInt32 n = m_nBlockSize > 0 ? m_nBlockSize : kDefaultBlockSize;
    auto* block = static_cast<Block*>(KVMem::Allocate(kBlockHeader + sizeof(Link) * static_cast<std::size_t>(n), __FILE__, __LINE__));
    if (!block) return false;
    block->pNext = m_pBlocks;
    block->nNodes = n;
    m_pBlocks = block;
    Link* nodes = BlockNodes(block);
    for (KVInt32 i = 0; i < n; ++i) ::new (static_cast<void*>(nodes + i)) Link();
    // Thread in address order: the block's first node is handed out first.
    for (KVInt32 i = n - 1; i >= 0; --i) {
      nodes[i].pNext = m_pFree;
      m_pFree = nodes + i;
    }
    return true;
  }

  Link* FirstFrom(KVUInt32 bucket) const {
    if (!m_pTable) return nullptr;
    for (KVUInt32 b = bucket; b < m_nBucketCount; ++b)
      if (m_pTable[b]) return m_pTable[b];
    return nullptr;
  }

  void CopyFrom(const KVHashmap& other) {
    if (other.m_nCount == 0) return;
    KVPosition pos = KVStartPosition();
    K key{};
    V value{};
    while (pos) {
      other.GetNextPositionElement(pos, key, value);
      Put(key, value);
    }
  }

  Link** m_pTable = nullptr;
  KVUInt32 m_nBucketCount = kDefaultBuckets;
  KVInt32 m_nCount = 0;
  Link* m_pFree = nullptr;
  Block* m_pBlocks = nullptr;
  KVInt32 m_nBlockSize = kDefaultBlockSize;
};

}  // namespace _jq_kv

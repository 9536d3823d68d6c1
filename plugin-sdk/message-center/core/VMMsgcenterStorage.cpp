#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"

#include <string>

#include "plugin-sdk/message-center/core/VMMsgcenterMatch.h"

using namespace _jq_kv;

namespace _jq_vm {
namespace {

template <typename Map>
KVString& mapUnits(KVString& text, const KVString& key, Map map) {
  if (text.IsEmpty() || key.IsEmpty()) return text;
  const KVChar k = key.GetBuffer()[0];
  std::u16string units(text.GetBuffer(), static_cast<std::size_t>(text.GetLength()));
  for (char16_t& unit : units) unit = map(unit, k);
  text = KVString(units.data(), static_cast<KVInt32>(units.size()));
  return text;
}

}  // namespace

VMMsgcenterStorage::VMMsgcenterStorage() : m_msgData(m_mutex), m_msgPullTime(m_mutex) {}

VMMsgcenterStorage::~VMMsgcenterStorage() { Release(); }

KVInt32 VMMsgcenterStorage::Init(const KVString& dbDirectory, const KVString& dbName, const KVString& key) {
  if (dbDirectory.IsEmpty() || dbName.IsEmpty() || key.IsEmpty()) return 0;
  KVMutexLocker lock(m_mutex);
  m_strDbDirectory = dbDirectory;
  m_strDbFileName = dbName + ".sqlite";
  if (!Open(m_strDbDirectory, m_strDbFileName) || !m_hDataBase) return 0;
  if (!m_msgData.Init(m_hDataBase, dbName, key) || !m_msgPullTime.Init(m_hDataBase, dbName + "_pulltime", key)) {
    m_msgData.Release();
    m_msgPullTime.Release();
    Close();
    return 0;
  }
  return 1;
}

KVInt32 VMMsgcenterStorage::Open(const KVString& dbDirectory, const KVString& fileName) {
  KVMutexLocker lock(m_mutex);
  if (m_hDataBase) return 1;
  KVDBHandle handle = nullptr;
  DB_CREATE_STATUS status = DB_CREATE_STATUS_CREATED;
  KVUInt32 oldVersion = 0;
  // The store keeps version 0 and does not look at what was found.
  if (!KVDBCreate(&handle, dbDirectory, fileName, 0, &status, &oldVersion) || !KVDBOpen(handle) ||
      !VMMsgcenterMatch::Register(handle)) {
    KVDBRelease(handle);
    return 0;
  }
  m_hDataBase = handle;
  return 1;
}

void VMMsgcenterStorage::Close() {
  KVMutexLocker lock(m_mutex);
  if (!m_hDataBase) return;
  if (KVDBIsInTransaction(m_hDataBase)) KVDBCommitTransaction(m_hDataBase);
  KVDBRelease(m_hDataBase);
  m_hDataBase = nullptr;
}

KVInt32 VMMsgcenterStorage::Release() {
  KVMutexLocker lock(m_mutex);
  m_msgData.Release();
  m_msgPullTime.Release();
  Close();
  return 0;
}

KVString& VMMsgcenterStorage::encrypt(KVString& text, const KVString& key) {
  return mapUnits(text, key, [](char16_t c, char16_t k) {
    return static_cast<char16_t>(static_cast<char16_t>(c ^ k) + kScrambleAddend);
  });
}

KVString& VMMsgcenterStorage::decrypt(KVString& text, const KVString& key) {
  return mapUnits(text, key, [](char16_t c, char16_t k) {
    return static_cast<char16_t>(static_cast<char16_t>(c - kScrambleAddend) ^ k);
  });
}

}  // namespace _jq_vm

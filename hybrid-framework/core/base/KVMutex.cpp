#include "hybrid-framework/core/base/KVMutex.h"

#include "hybrid-framework/core/base/KVTime.h"

namespace _jq_kv {

KVMutex::KVMutex(KVInt32 type) {
  pthread_mutexattr_init(&m_attr);
  pthread_mutexattr_settype(&m_attr, type == KV_MUTEX_RECURSIVE ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_NORMAL);
  pthread_mutex_init(&m_mutex, &m_attr);
}

KVMutex::~KVMutex() {
  pthread_mutex_destroy(&m_mutex);
  pthread_mutexattr_destroy(&m_attr);
}

KVInt32 KVMutex::Lock(KVUInt32 milliseconds) {
  if (milliseconds == KV_INFINITE) return pthread_mutex_lock(&m_mutex) == 0 ? 1 : 0;
  auto remaining = static_cast<KVInt32>(milliseconds);
  while (pthread_mutex_trylock(&m_mutex) != 0) {
    if (remaining < 10) return 0;
    KVTime::USleep(10000);
    remaining -= 10;
  }
  return 1;
}

KVInt32 KVMutex::Unlock() { return pthread_mutex_unlock(&m_mutex) == 0 ? 1 : 0; }

}  // namespace _jq_kv

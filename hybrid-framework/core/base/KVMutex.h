#pragma once
// The core's lock: a plain or recursive mutex with a timed lock.
#include <pthread.h>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVMutex {
 public:
  enum : KVInt32 { KV_MUTEX_PLAIN = 0, KV_MUTEX_RECURSIVE = 1 };

  // Type 1 makes a recursive mutex; any other value a plain one.
  explicit KVMutex(KVInt32 type = KV_MUTEX_PLAIN);
  virtual ~KVMutex();
  KVMutex(const KVMutex&) = delete;
  KVMutex& operator=(const KVMutex&) = delete;

  // KV_INFINITE blocks until the mutex is held. Any other time tries, and
  // while the mutex is busy and at least 10 ms remain (the time read as a
  // signed value) waits 10 ms and tries again. 1 when held, 0 when the time ran
  // out: 0 ms is a single try, 25 ms three tries over about 20 ms.
  KVInt32 Lock(KVUInt32 milliseconds = KV_INFINITE);
  // 1 when the unlock succeeded.
  KVInt32 Unlock();

 private:
  pthread_mutex_t m_mutex;
  pthread_mutexattr_t m_attr;
};

// Holds a KVMutex for a scope (waiting without limit).
class KVMutexLocker {
 public:
  explicit KVMutexLocker(KVMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(KV_INFINITE); }
  ~KVMutexLocker() { m_mutex.Unlock(); }
  KVMutexLocker(const KVMutexLocker&) = delete;
  KVMutexLocker& operator=(const KVMutexLocker&) = delete;

 private:
  KVMutex& m_mutex;
};

}  // namespace _jq_kv

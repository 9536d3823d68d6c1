#pragma once
// The portable core's one network operation: a form POST with a time-out,
// answered through a plain callback on the main thread.
#include "hybrid-framework/core/base/KVHashmap.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

using KVNetworkParams = KVHashmap<KVString, KVString>;

// (reply text, reply header text, status). On failure the texts are empty and
// the status is the error code (-1001 for a time-out); on success the status is 0.
using KVNetworkCallback = void (*)(KVString data, KVString header, KVInt32 status);

class KVNetwork {
 public:
  KVNetwork() = default;

  // Sends the parameters as the form fields of a POST to `url`, with no retry,
  // and returns 1 at once; the callback follows later on the main thread.
  // Returns 0, sending nothing and calling nothing, for an empty URL, a map
  // with no elements, or a URL or a map none of whose pairs can be turned into
  // UTF-8 (pairs that cannot are left out).
  KVInt32 PostRequest(const KVString& url, const KVNetworkParams& params, KVInt32 timeout,
                      KVNetworkCallback callback);

  // The URL and time-out (seconds) of the last request started.
  const KVString& GetUrl() const { return m_strUrl; }
  KVInt32 GetTimeout() const { return m_nTimeout; }

 private:
  KVString m_strUrl;
  KVInt32 m_nTimeout = 0;
};

}  // namespace _jq_kv

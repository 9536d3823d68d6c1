#pragma once
// Internal to platform/net: the transfer engine. One worker thread drives one
// libcurl multi handle; every HTTP exchange of the process (one hop of a load)
// is one transfer on it. Callbacks of a transfer run on the worker thread and
// must be quick (no user code; hand work to other queues).
//
// Connections: at most kMaxConnectionsPerHost transfers run at once to one
// scheme, host and port, as on the phone; the rest wait in order for a slot
// (their idle time-out starts when they run). A GET or HEAD sent on a reused
// keep-alive connection that the server closed before any byte of the reply
// goes again on a new connection (libcurl does that itself); every other
// request goes out on a connection of its own, so it is never sent twice and
// fails with its code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPHeaders.h"

namespace platform::net::detail {

struct TransferSpec {
  std::string url;
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given
  std::shared_ptr<const Data> body;                          // null: none
  double idleTimeout = 60;                                   // seconds without progress
  double totalTimeout = 0;       // seconds for the whole transfer once it runs; 0: no limit
  bool acceptCompressed = true;  // ask for and decode gzip and deflate (a stream that does not end is an error)
  std::string caFile;            // extra trusted certificates (PEM); empty: the system's
};

// The final (non-informational) header block of a transfer.
struct TransferHead {
  int status = 0;
  HTTPHeaders headers;
  std::string url;  // the URL that answered
};

struct TransferEnd {
  int curlCode = 0;        // CURLcode
  std::string message;     // libcurl's error text
  bool idleTimedOut = false;
  bool totalTimedOut = false;  // the transfer ran past its total time-out (idleTimedOut is set too)
  bool headSeen = false;
  int status = 0;
  std::string redirectUrl;  // absolute Location of a redirect reply, if any
};

struct TransferEvents {
  // Answer false to stop the transfer (it then ends with CURLE_WRITE_ERROR).
  std::function<bool(const TransferHead&)> onHead;
  std::function<bool(const char* bytes, std::size_t length)> onBody;
  std::function<void(const TransferEnd&)> onEnd;
};

class CurlEngine {
 public:
  using TransferId = std::uint64_t;
  static constexpr int kMaxConnectionsPerHost = 6;

  static CurlEngine& shared();

  TransferId start(TransferSpec spec, TransferEvents events);
  // Runs a quick block on the worker thread before its next round (no user
  // code: the worker drives every transfer of the process).
  void perform(std::function<void()> block);
  // Stops a transfer; its onEnd is not called. Safe for ended or unknown ids.
  void cancel(TransferId id);
  // Stops every transfer and waits until the worker has let them go (a
  // start-over of the process's services).
  void cancelAllAndWait();
  // Transfers on a connection, and transfers waiting for a slot of their host.
  std::size_t activeTransfers() const;
  std::size_t waitingTransfers() const;

 private:
  CurlEngine();
  struct Impl;
  Impl* impl_;
};

}  // namespace platform::net::detail

#pragma once
// Drives one HTTP client (its own queue and width) for KVInterface_Network:
// GET, form POST, multipart upload and resumable download, with a retry on
// time-out.
//
// - Replies are taken as raw bytes whatever their type; a status outside
//   200-299 is a failure (-1011) and its body is not delivered.
// - The time-out is kept by the helper: each request sets it, and it applies
//   to that request and to later ones (a download uses the last one set; 60
//   seconds before any). Seconds; fractions are allowed; 0 or less keeps the
//   last one.
// - A request that fails with -1001 while it has retries left is sent again,
//   unchanged, with one retry less; any other failure, a cancellation included,
//   is reported at once. Each request reports exactly once; an empty URL
//   sends and reports nothing.
// - Completions run on the main thread. Requests may be started from any thread.
// - Log lines name the scheme, host and path of a URL only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPClient.h"

class KVAFNetworkHelper : public std::enable_shared_from_this<KVAFNetworkHelper> {
 public:
  // (success, body text (empty when it is not UTF-8), header dictionary (never
  // supplied), status: 0 on success, else the error code).
  using TextCompletion = std::function<void(bool success, const std::string& text,
                                            const std::optional<platform::Json>& header, int status)>;
  // (success, status: 0 or the error code, body bytes on success).
  using DataCompletion = std::function<void(bool success, int status, const std::optional<platform::Data>& body)>;
  // (state: 0 finished, 1 failed, 2 progress; the response when finished; the
  // reply's header fields (empty while no reply is known); then for state 0
  // the expected content length twice, for 1 zero and the expected content
  // length, for 2 the bytes in the file and the bytes expected for it).
  using DownloadCompletion =
      std::function<void(int state, const std::optional<platform::net::HTTPURLResponse>& response,
                         const platform::Json& headerFields, std::int64_t first, std::int64_t second)>;

  static std::shared_ptr<KVAFNetworkHelper> create();

  void getByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                TextCompletion completion);
  void getDataByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                    DataCompletion completion);
  // The dictionary goes out as form fields ("application/x-www-form-urlencoded").
  void postByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes, const platform::Json& data,
                 TextCompletion completion);
  void postDataByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                     const platform::Json& data, DataCompletion completion);
  // "multipart/form-data": the form fields, then, when file data is given, one
  // file part named `key` (the file name when the key is empty) with the file
  // name and content type given.
  void uploadByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                   const std::optional<platform::Data>& fileData, const std::string& fileName,
                   const std::string& contentType, const std::string& key, const platform::Json& formData,
                   TextCompletion completion);
  // A resumable download (method POST, no body) into the file at `toDiskPath`,
  // whose folder must exist: bytes already in the file are kept and the rest is
  // asked for.
  void downloadFileByUrl(const std::string& url, const std::string& toDiskPath, DownloadCompletion completion);

  // Cancels every queued or running request whose URL contains a match of the
  // case-insensitive regular expression; an invalid expression cancels
  // nothing. Returns how many were cancelled.
  int cancelRequestByUrlPattern(const std::string& pattern);
  void cancelAllRequest();
  // -1 while the queue has no bound.
  int getMaxConcurrentOperationCount() const;
  void setMaxConcurrentOperationCount(int count);

  const std::shared_ptr<platform::net::HTTPClient>& manager() const { return manager_; }
  double timeoutInterval() const { return timeoutInterval_.load(); }

 private:
  struct Attempt;
  KVAFNetworkHelper();
  void send(std::shared_ptr<Attempt> attempt);
  void finish(const std::shared_ptr<Attempt>& attempt, const platform::net::HTTPResult& result);
  platform::net::URLRequest request(const std::string& url, double timeOut);
  // A first attempt at the URL; "POST" with the form body when one is given.
  std::shared_ptr<Attempt> newAttempt(const std::string& url, double timeOut, std::uint32_t retries,
                                      const platform::Json* form = nullptr);

  std::shared_ptr<platform::net::HTTPClient> manager_;
  std::atomic<double> timeoutInterval_{60};
};


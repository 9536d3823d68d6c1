#pragma once
// The hybrid framework's HTTP facade over its own KVAFNetworkHelper (so its
// own queue and width).
//
// Text results are dictionaries with a failure flag:
//   success (0): {"data": body as UTF-8 text or "", "header": {"error": "error"},
//                 "status": 0}
//   failure (1): {"status": the error code as an unsigned 32-bit number}
// (-1001 is stored as 4294966295; read the entry as a signed 32-bit integer to
// get the code back; see KVNetworkStatusCode). Data results are (bytes,
// {"status": ...}, flag) in the same way, with no bytes on failure.
//
// Every callback runs once on the main thread; a request with an empty URL
// sends nothing and calls nothing. Time-outs are in seconds; a retry count n
// sends a request that keeps timing out n + 1 times in all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/network/KVAFNetworkHelper.h"
#include "platform/foundation/Types.h"

class KVInterface_Network {
 public:
  using TextCallback = std::function<void(const platform::Json& result, int failed)>;
  using DataCallback = std::function<void(const std::optional<platform::Data>& data, const platform::Json& info,
                                          int failed)>;
  // See KVAFNetworkHelper::DownloadCompletion.
  using DownloadCallback = KVAFNetworkHelper::DownloadCompletion;

  static std::shared_ptr<KVInterface_Network> create();

  // arguments[0]: the URL. GET, 10 s, no retry. A missing or non-text URL is
  // reported as a failure with status -1000.
  void getRequest(const platform::Json& arguments, TextCallback callBack);
  void getRequestWithURL(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                         TextCallback callBack);
  void getDataRequestWithURL(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                             DataCallback callBack);
  // arguments[0]: the URL, arguments[1]: the parameter dictionary. Form POST,
  // 5 s, no retry. An array without both is reported as a failure (-1000 for
  // the URL, -1 for the parameters).
  void postRequest(const platform::Json& arguments, TextCallback callBack);
  // Form POST of the parameter dictionary.
  void postRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut,
                          std::uint32_t timeoutRetryTimes, TextCallback callBack);
  void postDataRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut,
                              std::uint32_t timeoutRetryTimes, DataCallback callBack);
  // Multipart POST: the form fields and, with file data, one file part (see
  // KVAFNetworkHelper::uploadByUrl).
  void uploadTask(const std::string& url, const std::optional<platform::Data>& fileData, const std::string& fileName,
                  const std::string& contentType, const std::string& key, const platform::Json& formData,
                  double timeOut, std::uint32_t timeoutRetryTimes, TextCallback callBack);
  // Resumable download into targetPath (see KVAFNetworkHelper::downloadFileByUrl).
  void downloadTask(const std::string& url, const std::string& targetPath, DownloadCallback callBack);

  // The number of requests running at once; 0 or less is ignored.
  void setMaxQueue(int count);
  int maxQueue() const;  // -1 while there is no bound
  // Cancels the queued and running requests whose URL contains a match of the
  // case-insensitive regular expression ("?" and other special characters must
  // be escaped to match themselves). Returns how many were cancelled.
  int cancelRequest(const std::string& pattern);

  const std::shared_ptr<KVAFNetworkHelper>& networkHelper() const { return networkHelper_; }

 private:
  KVInterface_Network() : networkHelper_(KVAFNetworkHelper::create()) {}
  std::shared_ptr<KVAFNetworkHelper> networkHelper_;
};

// The "status" entry of a result read as a signed 32-bit integer (-1001 for a
// time-out, 0 for success); -1 when the entry is missing.
std::int32_t KVNetworkStatusCode(const platform::Json& result);

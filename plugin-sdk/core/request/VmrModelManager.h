#pragma once
// The manager of one server feature: whether to ask the server, and what to
// do with the answer. A feature derives from it, gives its network and
// database servers (made on first use and kept) and overrides the hooks.
//
// loadData (text path): no network, no URL, a throttle (checkIsDownloadData)
// that says NO, or a request already in flight with the same key (MD5 of the
// URL, "?" and the JSON text of the parameters) stops it without any handler
// running; otherwise the POST goes out and the reply reaches
// handleResponseInfo (which judges the envelope: "code" the text "0" hands
// "body" to handleBodyData, anything else goes to handleResponseErrorInfo),
// a transfer failure handleResponseErrorInfo with {"status": 1}. The key
// stays in flight while the handler runs, so a request the handler starts
// with the same key is dropped.
//
// loadFileData (file-data path): the throttle, then the POST; the reply bytes
// reach hanleResponseFileData. It checks neither network nor duplicates.
//
// The list of managers with a request in flight keeps each manager alive
// until its reply has been handled, so a caller may let go of it at once.
// Make managers with std::make_shared. Requests start and replies are handled
// on the main thread; the in-flight keys are guarded by one lock.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/request/VmrDatabaseServer.h"
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrModelManager : public std::enable_shared_from_this<VmrModelManager> {
 public:
  VmrModelManager() = default;
  virtual ~VmrModelManager() = default;

  // A feature overrides both to make its own servers on first use.
  virtual std::shared_ptr<VmrNetworkServer> networkServer() { return networkServer_; }
  virtual std::shared_ptr<VmrDatabaseServer> databaseServer() { return databaseServer_; }
  void setNetworkServer(std::shared_ptr<VmrNetworkServer> server) { networkServer_ = std::move(server); }
  void setDatabaseServer(std::shared_ptr<VmrDatabaseServer> server) { databaseServer_ = std::move(server); }

  virtual void loadData();
  virtual void loadFileData();
  // The throttle; YES in the base.
  virtual bool checkIsDownloadData() { return true; }
  virtual void handleResponseInfo(const std::optional<platform::Json>& info);
  virtual void handleBodyData(const std::optional<platform::Json>& body) { (void)body; }
  virtual void hanleResponseFileData(const std::optional<platform::Data>& data) { (void)data; }
  virtual void handleResponseErrorInfo(const std::optional<platform::Json>& info) { (void)info; }

  // NO only when both versions are texts equal ignoring letter case.
  bool checkIsUpdateLocalDataWithNetworkDataVersion(const std::optional<std::string>& networkDataVersion);
  std::optional<platform::Json> queryAllItems();
  std::optional<std::string> dataVersion();
  void updateDataVersion(const std::string& version);

  // The request key of a URL and its parameters: the upper-case MD5 of
  // URL + "?" + the JSON text of the parameters.
  static std::string requestKey(const std::string& url, const std::optional<platform::Json>& postData);
  // Error information as a log line may show it: its status ("status 1"), never a reply body.
  static std::string errorSummary(const std::optional<platform::Json>& info);
  // Whether a request with the key is in flight; for tests.
  static bool isRequestInFlight(const std::string& key);
  static std::size_t managersInFlight();

 protected:
  // The once-a-calendar-day throttle: true when the database server holds no
  // fetch date or one that is not today (the device's time zone).
  bool notFetchedToday();

 private:
  void finish(const std::string& key);
  static void releaseKey(const std::string& key);

  std::shared_ptr<VmrNetworkServer> networkServer_;
  std::shared_ptr<VmrDatabaseServer> databaseServer_;
};

#pragma once
// The catalogue request to the app-management server: a form POST of the
// host's identities and the stored catalogue version to
// "/qoar/common/getCommonAppList.do" (JQShareSettings), answered with
// {"body": {"dataApp": [...], "dataVersion": ...}}.
//
// One request at a time: a load while one runs is ignored. The form is
// standard form encoding (each name and value escaped), with
// "Content-length" the body's length in bytes and "Content-Type"
// "application/x-www-form-urlencoded".
//
// A reply is taken only when its status is 2xx, it is JSON with a non-empty
// "dataApp" list and a "dataVersion" (a text or a number): its records
// (each given the "description" of the item it was made from, none
// selected) are archived atomically when the version differs from the
// stored one, and only then is the new version stored. Anything else (a
// failed request, another status, a bad reply) changes nothing stored and
// reaches the failure callback; a taken reply reaches the success callback.
// Main thread: the connection delivers on the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/URLConnection.h"

class JQLoadDataFromNetWork : public platform::net::URLConnectionDelegate,
                              public std::enable_shared_from_this<JQLoadDataFromNetWork> {
 public:
  static constexpr const char* kPath = "/qoar/common/getCommonAppList.do";
  using Success = std::function<void()>;
  // The failure: a platform error code, or the HTTP status, or 0 for a bad reply.
  using Failure = std::function<void(int code)>;

  static std::shared_ptr<JQLoadDataFromNetWork> Manger();

  void LoadDataFromNetWrokSuccess(Success success, Failure failure);
  bool isLoading() const { return connection_ != nullptr; }
  // The form fields in order, as sent.
  static std::vector<std::pair<std::string, std::string>> formFields();

  void didReceiveResponse(platform::net::URLConnection& connection,
                          const platform::net::HTTPURLResponse& response) override;
  void didReceiveData(platform::net::URLConnection& connection, const platform::Data& data) override;
  void didFinishLoading(platform::net::URLConnection& connection) override;
  void didFailWithError(platform::net::URLConnection& connection, const platform::net::NetError& error) override;

 private:
  // True when the reply was taken.
  bool handleReply();
  void end(bool taken, int code);

  std::shared_ptr<platform::net::URLConnection> connection_;
  platform::Data data_;
  int status_ = 0;
  Success success_;
  Failure failure_;
};

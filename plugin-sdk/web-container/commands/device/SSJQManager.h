#pragma once
// The client of the outside device-id service. requestDeviceID answers the
// identifier kept in the keychain under "SSTarvikImeiIdentify" at once; only
// without one it asks the service (GET "<endpoint>/v1/getAimei", 5 s), keeps
// the identifier it gets in the keychain and reports it. The endpoint is the
// test one for SDK environments 1 and 2, the production one otherwise; both
// are settings (scheme and host, optionally a path prefix).
//
// A reply counts as success only when it is a JSON object whose "status" is
// the text "0" and whose "aimei" is a non-empty text; anything else, a
// connection failure or the time-out reports failure and stores nothing.
// Log lines carry neither the identifier nor anything of the reply's body
// (the service's "msg" included) nor header values.
//
// One client per request: the connection keeps it alive until it has
// reported. Main thread; the connection reports on the main queue.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/URLConnection.h"

class SSJQManager;

class SSJQManagerDelegate {
 public:
  virtual ~SSJQManagerDelegate() = default;
  virtual void onRequestDeviceIdSuccess(SSJQManager& manager, const std::string& identifier) = 0;
  virtual void onRequestDeviceIdFail(SSJQManager& manager) = 0;
};

class SSJQManager : public platform::net::URLConnectionDelegate, public std::enable_shared_from_this<SSJQManager> {
 public:
  static constexpr const char* kKeychainIdentifier = "SSTarvikImeiIdentify";
  static constexpr const char* kPath = "/v1/getAimei";
  static constexpr double kTimeout = 5;

  // The service's endpoints: a setting of the process; the process start-over puts
  // the defaults back.
  struct Endpoints {
    std::string production = "https://aimei.agent-app.example";
    std::string test = "https://aimei-test.agent-app.example";
  };
  static Endpoints endpoints();
  static void setEndpoints(Endpoints endpoints);

  static std::shared_ptr<SSJQManager> create();

  std::shared_ptr<SSJQManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SSJQManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // The kept identifier at once, else the service.
  void requestDeviceID();
  void sendRequestAsync();
  // The request sendRequestAsync sends now (by the SDK environment).
  static platform::net::URLRequest deviceIdRequest();
  // The identifier kept in the keychain ("" when none).
  static std::string storedIdentifier();

  const std::string& imei() const { return imei_; }
  const platform::Data& receivedData() const { return receivedData_; }

  // ---- the connection's delegate
  void didReceiveResponse(platform::net::URLConnection& connection,
                          const platform::net::HTTPURLResponse& response) override;
  void didReceiveData(platform::net::URLConnection& connection, const platform::Data& data) override;
  void didFinishLoading(platform::net::URLConnection& connection) override;
  void didFailWithError(platform::net::URLConnection& connection, const platform::net::NetError& error) override;

 private:
  SSJQManager() = default;
  void reportSuccess();
  void reportFailure();

  std::weak_ptr<SSJQManagerDelegate> delegate_;
  platform::Data receivedData_;
  std::string imei_;
  std::shared_ptr<platform::net::URLConnection> connection_;
};

#pragma once
// The stored data of one server feature: its table, items, data version and
// last request date. Every operation is empty in the base and overridden as a
// feature needs; creating the server creates its table (`create` runs
// createTable once the object exists). Features that only throttle keep their
// request date in the user-defaults store.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrDatabaseServer {
 public:
  virtual ~VmrDatabaseServer() = default;

  // A new server of the feature's class with its table made.
  template <class Server, class... Args>
  static std::shared_ptr<Server> create(Args&&... args) {
    auto server = std::make_shared<Server>(std::forward<Args>(args)...);
    server->createTable();
    return server;
  }

  virtual bool createTable() { return false; }
  virtual bool dropTable() { return false; }
  virtual bool insertItem(const platform::Json& item) {
    (void)item;
    return false;
  }
  virtual void batchInsertItems(const platform::Json& items) { (void)items; }
  virtual bool clearAllItems() { return false; }
  virtual std::optional<platform::Json> queryAllItems() { return std::nullopt; }
  virtual void updateTableWithItems(const platform::Json& items) { (void)items; }
  virtual std::optional<std::string> dataVersion() { return std::nullopt; }
  virtual void updateDataVersion(const std::string& version) { (void)version; }
  // Seconds since 1970 of the last request, when one is stored.
  virtual std::optional<double> requestDataDate() { return std::nullopt; }
  virtual void updateRequestDataDate(double secondsSince1970) { (void)secondsSince1970; }
};

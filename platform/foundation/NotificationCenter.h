#pragma once
// The notification centre: observers by name, delivered synchronously on the
// posting thread in registration order.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by identity
  Json userInfo;                 // JSON-shaped details
  std::any payload;              // an object that is not JSON-shaped, when a poster needs one
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Registers `handler` for `name` (empty: every name) from `object` (null: any
  // sender). `observer` identifies the registration for removal. With `owner`,
  // the registration ends by itself when the owner is destroyed.
  void addObserver(const void* observer, const std::string& name, const void* object, Handler handler,
                   std::weak_ptr<void> owner = {});

  // Block-style registration; removed when the returned token is released.
  class Token {
   public:
    ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

   private:
    friend class NotificationCenter;
    explicit Token(NotificationCenter* center) : center_(center) {}
    NotificationCenter* center_;
  };
  [[nodiscard]] std::shared_ptr<Token> addObserverForName(const std::string& name, const void* object,
                                                          Handler handler);

  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const std::string& name, const void* object = nullptr);

  void post(const Notification& notification);
  void post(const std::string& name, const void* object = nullptr, Json userInfo = nullptr);
  // Posts on the main queue, later, from any thread.
  void postAsyncOnMain(Notification notification);

  void reset();

 private:
  struct Entry {
    const void* observer;
    std::string name;
    const void* object;
    Handler handler;
    bool hasOwner;
    std::weak_ptr<void> owner;
    bool alive = true;
  };
  std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform

/*
 * Keeps registrations in one list under a mutex and hands each notification to the matching ones.
 * post copies the matches under the lock and calls their handlers after releasing it, so a handler
 * may add, remove or post in turn. Entries are shared pointers, so a removal that clears `alive`
 * is also seen through the copy a delivery is working from.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessServices.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = [] {
    auto* c = new NotificationCenter();
    ProcessServices::add([c] { c->reset(); });
    return c;
  }();
  return *center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, const void* object,
                                     Handler handler, std::weak_ptr<void> owner) {
  if (!handler) return;
  auto entry = std::make_shared<Entry>();
  entry->observer = observer;
  entry->name = name;
  entry->object = object;
  entry->handler = std::move(handler);
  // A default weak pointer also reports expired, so without this flag the sweep in post would drop
  // every registration made without an owner.
  entry->hasOwner = !owner.expired();
  entry->owner = std::move(owner);
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(entry));
}

NotificationCenter::Token::~Token() {
  if (center_) center_->removeObserver(this);
}

std::shared_ptr<NotificationCenter::Token> NotificationCenter::addObserverForName(const std::string& name,
                                                                                  const void* object,
                                                                                  Handler handler) {
  // make_shared cannot reach the private constructor. The token's own address serves as the
  // observer, which is what its destructor removes.
  auto token = std::shared_ptr<Token>(new Token(this));
  addObserver(token.get(), name, object, std::move(handler));
  return token;
}

void NotificationCenter::removeObserver(const void* observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(entries_, [observer](const std::shared_ptr<Entry>& e) {
    if (e->observer != observer) return false;
    e->alive = false;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
    if (e->observer != observer || e->name != name) return false;
    if (object && e->object != object) return false;
    e->alive = false;
    return true;
  });
}

void NotificationCenter::post(const Notification& n) {
  std::vector<std::shared_ptr<Entry>> matching;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->hasOwner && e->owner.expired(); });
    for (const auto& e : entries_)
      if ((e->name.empty() || e->name == n.name) && (!e->object || e->object == n.object)) matching.push_back(e);
  }
  for (const auto& e : matching) {
    if (!e->alive) continue;  // removed by an earlier observer of this delivery
    // Holds the owner until the handler returns, even if its last other reference goes during the
    // call.
    std::shared_ptr<void> keep;
    if (e->hasOwner) {
      keep = e->owner.lock();
      if (!keep) continue;
    }
    e->handler(n);
  }
}

void NotificationCenter::post(const std::string& name, const void* object, Json userInfo) {
  Notification n;
  n.name = name;
  n.object = object;
  n.userInfo = std::move(userInfo);
  post(n);
}

void NotificationCenter::postAsyncOnMain(Notification notification) {
  // The block holds a bare pointer to this centre, so the centre must still exist when the main
  // queue runs it.
  DispatchQueue::main()->async([this, n = std::move(notification)] { post(n); });
}

void NotificationCenter::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A delivery under way has its own copies of the entries; clearing the list alone would not stop
  // it.
  for (auto& e : entries_) e->alive = false;
  entries_.clear();
}

}  // namespace platform


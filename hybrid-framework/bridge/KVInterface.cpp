#include "hybrid-framework/bridge/KVInterface.h"

#include <variant>

#include "platform/foundation/ProcessServices.h"

namespace {
using Operation = std::variant<KVInterface::ActionHandler, KVInterface::ServiceHandler>;

struct Table {
  std::mutex mutex;
  std::map<std::string, Operation> operations;
};

Table& table() {
  static Table* t = [] {
    auto* made = new Table();
    platform::ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->operations.clear();
    });
    return made;
  }();
  return *t;
}

int kindOf(const platform::Json& v) {
  if (v.is_string()) return 1;
  if (v.is_number() || v.is_boolean()) return 2;
  if (v.is_array()) return 3;
  if (v.is_object()) return 4;
  return 0;
}
}  // namespace

std::shared_ptr<KVInterface> KVInterface::create() { return std::shared_ptr<KVInterface>(new KVInterface()); }

void KVInterface::addAction(const std::string& name, ActionHandler handler) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.operations[name + ":callBack:"] = std::move(handler);
}

void KVInterface::addService(const std::string& name, ServiceHandler handler) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.operations[name + ":webView:callBack:"] = std::move(handler);
}

void KVInterface::removeOperation(const std::string& selector) {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.operations.erase(selector);
}

bool KVInterface::respondsToSelector(const std::string& selector) const {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.operations.count(selector) != 0;
}

bool KVInterface::perform(const std::string& selector, const platform::Json& arguments,
                          const std::shared_ptr<KVHybridWebView>& webView, const KVCommandCallback& callBack) {
  Operation op;
  {
    auto& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.operations.find(selector);
    if (it == t.operations.end()) return false;
    op = it->second;
  }
  webView_ = webView;
  if (auto* action = std::get_if<ActionHandler>(&op)) {
    (*action)(*this, arguments, callBack);
  } else {
    std::get<ServiceHandler>(op)(*this, arguments, webView, callBack);
  }
  return true;
}

bool KVInterface::validArguments(const platform::Json& arguments, const platform::Json& rule) {
  if (!arguments.is_array() || !rule.is_array()) return false;
  if (arguments.size() != rule.size()) return false;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (kindOf(arguments[i]) != kindOf(rule[i])) return false;
  return true;
}

std::shared_ptr<void> KVInterface::getObj() { return std::make_shared<int>(0); }

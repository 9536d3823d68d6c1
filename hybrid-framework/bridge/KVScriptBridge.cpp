#include "hybrid-framework/bridge/KVScriptBridge.h"

#include <algorithm>

#include "hybrid-framework/bridge/KVScript.h"
#include "platform/foundation/Text.h"

namespace {
// The page side. Arguments travel as (kind, value) pairs: "s" and the
// encodeURIComponent of a text, or "f" and the identifier of a function kept in
// the callback table.
const char* kBridgeScript = R"JS((function () {
  var scheme = 'kvbridge';
  var seq = 0;
  var frame = null;
  var bridge = {
    callbacks: {},
    retValue: null,
    invoke: function (id, remove) {
      var fn = bridge.callbacks[id];
      if (remove) { delete bridge.callbacks[id]; }
      if (typeof fn !== 'function') { return; }
      return fn.apply(null, Array.prototype.slice.call(arguments, 2));
    },
    setReturn: function (value) { bridge.retValue = value; },
    callNative: function (objectName, selector, args) {
      var url = scheme + ':' + objectName + ':' + encodeURIComponent(selector);
      for (var i = 0; i < args.length; i++) {
        var a = args[i];
        if (typeof a === 'function') {
          seq += 1;
          var id = 'cb' + Date.now() + '_' + seq;
          bridge.callbacks[id] = a;
          url += ':f:' + id;
        } else {
          url += ':s:' + encodeURIComponent(String(a));
        }
      }
      var root = document.documentElement;
      if (!frame || frame.parentNode !== root) {
        frame = document.createElement('iframe');
        frame.style.display = 'none';
        root.appendChild(frame);
      }
      frame.src = url;
      var slot = bridge.retValue;
      bridge.retValue = null;
      if (slot !== null && slot !== undefined) { return slot; }
    },
    register: function (objectName, functionNames) {
      var object = {};
      functionNames.forEach(function (name) {
        object[name] = function () {
          return bridge.callNative(objectName, name + ':', Array.prototype.slice.call(arguments));
        };
      });
      window[objectName] = object;
    }
  };
  window.KVJSBridge = bridge;
})();)JS";

// The address after "kvbridge:", split at ":" and each piece decoded, in one pass.
bool splitCall(std::string_view rest, std::vector<std::string>& pieces) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  pieces.emplace_back();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == ':') {
      pieces.emplace_back();
    } else if (c == '%') {
      int hi = i + 2 < rest.size() + 0 ? hex(rest[i + 1]) : -1;
      int lo = hi >= 0 ? hex(rest[i + 2]) : -1;
      if (lo < 0) return false;
      pieces.back() += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      pieces.back() += c;
    }
  }
  for (const auto& p : pieces)
    if (!platform::text::isValidUtf8(p)) return false;
  return true;
}
}  // namespace

void KVScriptBridge::Callback::execute(const std::vector<std::string>& texts, bool removeAfterUse) const {
  if (!call_) return;
  std::vector<platform::web::ScriptArgument> arguments{identifier_, removeAfterUse};
  for (const auto& t : texts) arguments.emplace_back(t);
  call_(std::string(kPageObject) + ".invoke", arguments);
}

void KVScriptBridge::registerObject(const std::string& name, Published object) {
  if (!objects_.count(name)) order_.push_back(name);
  objects_[name] = std::move(object);
}

std::vector<std::string> KVScriptBridge::publicationScripts() const {
  std::vector<std::string> scripts{kBridgeScript};
  for (const auto& name : order_) {
    const auto& object = objects_.at(name);
    std::string list;
    for (const auto& selector : object.selectors) {
      std::string fn = platform::text::replaceAll(selector, ":", "");
      if (!list.empty()) list += ",";
      list += "'" + kv_script::escapeForSingleQuotes(fn) + "'";
    }
    scripts.push_back(std::string(kPageObject) + ".register('" + kv_script::escapeForSingleQuotes(name) + "', [" +
                      list + "]);");
  }
  return scripts;
}

bool KVScriptBridge::isBridgeCall(const std::string& absoluteUrl) {
  return platform::text::hasPrefix(absoluteUrl, std::string(kScheme) + ":");
}

void KVScriptBridge::handleBridgeCall(const std::string& absoluteUrl, const PageCall& call,
                                      const std::string& callingDocumentURL) {
  const std::size_t schemeLength = std::char_traits<char>::length(kScheme) + 1;
  if (absoluteUrl.size() < schemeLength) return;
  std::vector<std::string> pieces;
  if (!splitCall(std::string_view(absoluteUrl).substr(schemeLength), pieces) || pieces.size() < 2) return;
  auto found = objects_.find(pieces[0]);
  if (found == objects_.end()) return;
  const std::string& selector = pieces[1];
  const Published& object = found->second;
  if (std::find(object.selectors.begin(), object.selectors.end(), selector) == object.selectors.end()) return;
  auto op = object.operations.find(selector);
  if (op == object.operations.end() || !op->second) return;

  std::vector<Argument> arguments;
  for (size_t i = 2; i + 1 < pieces.size(); i += 2) {
    Argument arg;
    if (pieces[i] == "f")
      arg.callback = std::make_shared<Callback>(std::move(pieces[i + 1]), call);
    else
      arg.text = std::move(pieces[i + 1]);
    arguments.push_back(std::move(arg));
  }
  // Copy: the operation may replace this object's registration.
  Operation run = op->second;
  std::optional<std::string> answer = run(arguments, callingDocumentURL);
  if (call && answer) call(std::string(kPageObject) + ".setReturn", {std::move(*answer)});
}

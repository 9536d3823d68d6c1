#include "hybrid-framework/bridge/KVScriptBridge.h"

#include <algorithm>

#include "hybrid-framework/bridge/KVScript.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"

namespace {
std::string escapeForSlot(const std::string& text) {
  return platform::url::percentEncode(text, platform::url::CharacterSet::unreserved());
}

// The page side. Arguments travel as (kind, value) pairs: "s" and the
// encodeURIComponent of a text, or "f" and the identifier of a function kept in
// the callback table.
const char* kBridgeScript = R"JS((function () {
  var scheme = 'kvbridge';
  var seq = 0;
  var bridge = {
    callbacks: {},
    retValue: null,
    invoke: function (id, remove) {
      var fn = bridge.callbacks[id];
      if (remove) { delete bridge.callbacks[id]; }
      if (typeof fn !== 'function') { return; }
      var args = [];
      for (var i = 2; i < arguments.length; i++) { args.push(decodeURIComponent(arguments[i])); }
      return fn.apply(null, args);
    },
    callNative: function (objectName, selector, args) {
      var parts = [];
      for (var i = 0; i < args.length; i++) {
        var a = args[i];
        if (typeof a === 'function') {
          seq += 1;
          var id = 'cb' + Date.now() + '_' + seq;
          bridge.callbacks[id] = a;
          parts.push('f', id);
        } else {
          parts.push('s', encodeURIComponent(String(a)));
        }
      }
      var url = scheme + ':' + objectName + ':' + encodeURIComponent(selector);
      if (parts.length > 0) { url += ':' + encodeURIComponent(parts.join(':')); }
      var frame = document.createElement('iframe');
      frame.style.display = 'none';
      frame.src = url;
      var root = document.documentElement;
      root.appendChild(frame);
      root.removeChild(frame);
      var slot = bridge.retValue;
      bridge.retValue = null;
      if (slot !== null && slot !== undefined) { return decodeURIComponent(slot); }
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
}  // namespace

void KVScriptBridge::Callback::execute(const std::vector<std::string>& texts, bool removeAfterUse) const {
  if (!evaluate_) return;
  std::string script = std::string(kPageObject) + ".invoke('" + kv_script::escapeForSingleQuotes(identifier_) +
                       "', " + (removeAfterUse ? "true" : "false");
  for (const auto& t : texts) script += ", '" + escapeForSlot(t) + "'";
  script += ");";
  evaluate_(script);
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

void KVScriptBridge::handleBridgeCall(const std::string& absoluteUrl, const Evaluate& evaluate) {
  auto parts = platform::text::split(absoluteUrl, ":");
  if (parts.size() < 3) return;
  auto found = objects_.find(parts[1]);
  if (found == objects_.end()) return;
  auto selector = platform::url::percentDecode(parts[2]);
  if (!selector) return;
  const Published& object = found->second;
  if (std::find(object.selectors.begin(), object.selectors.end(), *selector) == object.selectors.end()) return;
  auto op = object.operations.find(*selector);
  if (op == object.operations.end() || !op->second) return;

  std::vector<Argument> arguments;
  if (parts.size() > 3) {
    auto pairsText = platform::url::percentDecode(parts[3]);
    if (!pairsText) return;
    auto pairs = platform::text::split(*pairsText, ":");
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      Argument arg;
      if (pairs[i] == "f") {
        arg.callback = std::make_shared<Callback>(pairs[i + 1], evaluate);
      } else {
        arg.text = platform::url::percentDecode(pairs[i + 1]).value_or(std::string());
      }
      arguments.push_back(std::move(arg));
    }
  }
  // Copy: the operation may replace this object's registration.
  Operation run = op->second;
  std::optional<std::string> answer = run(arguments);
  if (!evaluate) return;
  if (answer) {
    evaluate(std::string(kPageObject) + ".retValue = '" + escapeForSlot(*answer) + "';");
  } else {
    evaluate(std::string(kPageObject) + ".retValue = null;");
  }
}

/*
 * Carries calls from a page's script to registered native operations and sends their answers back.
 * A call arrives either through the handler that publish installs on the web view or as a
 * private-scheme address that handleBridgeCall takes apart; both end in run, which drops a call
 * whose object or selector is not registered. Objects may be registered before or after attach:
 * attach publishes those already held, in order of first registration, and later ones are
 * published as they come.
 */
#include "hybrid-framework/bridge/KVScriptBridge.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace {
// The address after "kvbridge:", split at ":" and each piece decoded, in one pass.
bool splitCall(std::string_view rest, std::vector<std::string>& pieces) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Starts with one empty piece, so back() is valid from the first character and an empty input
  // still gives one piece.
  pieces.emplace_back();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == ':') {
      pieces.emplace_back();
    } else if (c == '%') {
      // Both digits must lie inside the input: "%3A" gives 3 * 16 + 10 = 58, a colon that stays in
      // its piece because splitting looks only at unescaped ones. A cut-off escape such as "%3"
      // refuses the whole call.
      int hi = i + 2 < rest.size() + 0 ? hex(rest[i + 1]) : -1;
      int lo = hi >= 0 ? hex(rest[i + 2]) : -1;
      if (lo < 0) return false;
      pieces.back() += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      pieces.back() += c;
    }
  }
  // Checked on finished pieces, since one character may be spread over several escapes.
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

void KVScriptBridge::attach(platform::web::WebView& view, PageCall call) {
  if (view_) return;
  view_ = &view;
  call_ = std::move(call);
  for (const auto& name : order_) publish(name);
}

void KVScriptBridge::registerObject(const std::string& name, Published object) {
  // A replaced object keeps its first place in order_, so attach publishes each name once.
  if (!objects_.count(name)) order_.push_back(name);
  objects_[name] = std::move(object);
  if (view_) publish(name);
}

void KVScriptBridge::publish(const std::string& name) {
  std::vector<std::string> functions;
  for (const auto& selector : objects_.at(name).selectors) functions.push_back(platform::text::replaceAll(selector, ":", ""));
  // The view owns this bridge and calls the handler only while it lives.
  view_->publishObject(name, functions, [this](const platform::web::PageNativeCall& call) {
    std::vector<Argument> arguments;
    for (const auto& text : call.arguments) arguments.push_back(Argument{text, nullptr});
    run(call.object, call.function + ":", std::move(arguments), call_, call.frameURL);
  });
}

bool KVScriptBridge::isBridgeCall(const std::string& absoluteUrl) {
  return platform::text::hasPrefix(absoluteUrl, std::string(kScheme) + ":");
}

void KVScriptBridge::handleBridgeCall(const std::string& absoluteUrl, const PageCall& call,
                                      const std::string& callingDocumentURL) {
  const std::size_t schemeLength = std::char_traits<char>::length(kScheme) + 1;
  // substr throws when its start lies past the end, so a shorter address leaves here.
  if (absoluteUrl.size() < schemeLength) return;
  std::vector<std::string> pieces;
  if (!splitCall(std::string_view(absoluteUrl).substr(schemeLength), pieces) || pieces.size() < 2) return;
  std::vector<Argument> arguments;
  // Pieces 0 and 1 are object and selector, then come kind and value pairs; a last kind without a
  // value is dropped.
  for (size_t i = 2; i + 1 < pieces.size(); i += 2) {
    Argument arg;
    if (pieces[i] == "f")
      arg.callback = std::make_shared<Callback>(std::move(pieces[i + 1]), call);
    else
      arg.text = std::move(pieces[i + 1]);
    arguments.push_back(std::move(arg));
  }
  run(pieces[0], pieces[1], std::move(arguments), call, callingDocumentURL);
}

void KVScriptBridge::run(const std::string& name, const std::string& selector, std::vector<Argument> arguments,
                         const PageCall& call, const std::string& callingDocumentURL) {
  auto found = objects_.find(name);
  if (found == objects_.end()) return;
  const Published& object = found->second;
  if (std::find(object.selectors.begin(), object.selectors.end(), selector) == object.selectors.end()) return;
  auto op = object.operations.find(selector);
  if (op == object.operations.end() || !op->second) return;
  // Copy: the operation may replace this object's registration.
  Operation operation = op->second;
  std::optional<std::string> answer = operation(arguments, callingDocumentURL);
  // An operation without an answer makes no page call at all.
  if (call && answer) call(std::string(kPageObject) + ".setReturn", {std::move(*answer)});
}

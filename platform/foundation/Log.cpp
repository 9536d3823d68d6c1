#include "platform/foundation/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform::log {
namespace {
struct State {
  std::mutex mutex;
  std::map<std::string, bool> switches;
  Sink sink;
  Level standardErrorLevel = Level::Debug;
  std::vector<Capture*> captures;
  std::vector<std::pair<std::string, std::string>> masks;  // identifier, its masked form
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    ProcessServices::add([st] {
      std::lock_guard<std::mutex> lock(st->mutex);
      st->switches.clear();
      st->sink = nullptr;
      st->standardErrorLevel = Level::Debug;
    });
    return st;
  }();
  return *s;
}
}  // namespace

void setEnabled(const std::string& component, bool on) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.switches[component] = on;
}

bool enabled(const std::string& component) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.switches.find(component);
  return it != s.switches.end() && it->second;
}

std::string formatLine(const std::string& component, const char* function, int line, const std::string& message) {
  return component + ":" + (function ? function : "") + " [Line " + std::to_string(line) + "] " + message;
}

std::string maskIdentifier(const std::string& id) {
  if (id.size() <= 6) return std::string(id.size(), '*');
  return id.substr(0, 4) + std::string(id.size() - 6, '*') + id.substr(id.size() - 2);
}

void maskInEveryLine(const std::string& id) {
  if (id.size() < 8) return;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& [known, masked] : s.masks)
    if (known == id) return;
  s.masks.emplace_back(id, maskIdentifier(id));
}

void write(const std::string& component, const char* function, int line, const std::string& message,
           Level level) {
  auto& s = state();
  std::string text = formatLine(component, function, line, message);
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& [id, masked] : s.masks)
    for (auto at = text.find(id); at != std::string::npos; at = text.find(id, at + masked.size()))
      text.replace(at, id.size(), masked);
  for (Capture* c : s.captures) {
    c->lines_.push_back(text);
    c->levels_.push_back(level);
  }
  if (s.sink) {
    s.sink(component, text);
  } else if (s.captures.empty() && level >= s.standardErrorLevel) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

void setStandardErrorLevel(Level lowest) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.standardErrorLevel = lowest;
}

Level standardErrorLevel() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.standardErrorLevel;
}

void setSink(Sink sink) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

Capture::Capture() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captures.push_back(this);
}

Capture::~Capture() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase(s.captures, this);
}

bool Capture::contains(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform::log

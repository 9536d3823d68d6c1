#pragma once
// One value bound to a "?" of an SQL text: NULL, an integer, a double or a
// UTF-8 text. Every value that comes from outside the code (user input,
// server data, identifiers) goes into SQL this way, never inside the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class KVDBValue {
 public:
  using Storage = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

  KVDBValue() : value_(nullptr) {}
  KVDBValue(std::nullptr_t) : value_(nullptr) {}                              // NOLINT
  KVDBValue(bool v) : value_(static_cast<std::int64_t>(v ? 1 : 0)) {}         // NOLINT
  KVDBValue(int v) : value_(static_cast<std::int64_t>(v)) {}                  // NOLINT
  KVDBValue(long v) : value_(static_cast<std::int64_t>(v)) {}                 // NOLINT
  KVDBValue(long long v) : value_(static_cast<std::int64_t>(v)) {}            // NOLINT
  KVDBValue(unsigned v) : value_(static_cast<std::int64_t>(v)) {}             // NOLINT
  // Above the largest signed 64-bit value the number wraps, as SQLite stores it.
  KVDBValue(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}        // NOLINT
  KVDBValue(unsigned long long v) : value_(static_cast<std::int64_t>(v)) {}   // NOLINT
  KVDBValue(double v) : value_(v) {}                                          // NOLINT
  KVDBValue(const char* v) : value_(v ? Storage(std::string(v)) : Storage(nullptr)) {}  // NOLINT
  KVDBValue(std::string v) : value_(std::move(v)) {}                          // NOLINT
  KVDBValue(std::string_view v) : value_(std::string(v)) {}                   // NOLINT

  const Storage& storage() const { return value_; }

 private:
  Storage value_;
};

using KVDBValues = std::vector<KVDBValue>;

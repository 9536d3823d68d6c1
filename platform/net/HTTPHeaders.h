#pragma once
// HTTP header fields: names compared without regard to case, written as they
// were given, in the order they were added. A name may appear more than once
// (Set-Cookie); value() joins repeated fields with ", " as the platform's
// header dictionary does.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform::net {

class HTTPHeaders {
 public:
  HTTPHeaders() = default;
  HTTPHeaders(std::initializer_list<std::pair<std::string, std::string>> fields);

  // The field's value, repeated fields joined with ", "; empty optional when absent.
  std::optional<std::string> value(std::string_view name) const;
  // The value, or `fallback` when absent.
  std::string get(std::string_view name, std::string_view fallback = "") const;
  // Every value of the field, in order (one per Set-Cookie line).
  std::vector<std::string> values(std::string_view name) const;
  bool has(std::string_view name) const;

  // Replaces every field of that name with one field.
  void set(std::string name, std::string value);
  // Adds a field, keeping those already there.
  void add(std::string name, std::string value);
  void remove(std::string_view name);
  void clear() { fields_.clear(); }

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }
  std::size_t size() const { return fields_.size(); }

  // The header dictionary: one entry per name (first spelling), repeated fields joined.
  Json toJson() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace platform::net

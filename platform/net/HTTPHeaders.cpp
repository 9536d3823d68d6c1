/*
 * Keeps header fields as a flat list of name and value pairs and searches it from the front
 * without regard to case. The list allows repeated names; add appends, set reduces a name to one
 * field, and the readers either join the repeats or return them one by one.
 */
#include "platform/net/HTTPHeaders.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform::net {

HTTPHeaders::HTTPHeaders(std::initializer_list<std::pair<std::string, std::string>> fields) {
  for (const auto& [name, value] : fields) add(name, value);
}

// Two fields "a" and "b" give "a, b". Joined text cannot be split again when values hold commas
// themselves, as cookie dates do, so cookie code reads values() instead.
std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
  std::optional<std::string> result;
  for (const auto& [n, v] : fields_) {
    if (!text::equalsIgnoreCase(n, name)) continue;
    if (result)
      *result += ", " + v;
    else
      result = v;
  }
  return result;
}

std::string HTTPHeaders::get(std::string_view name, std::string_view fallback) const {
  // A field that is present but empty gives the empty text, not the fallback.
  auto v = value(name);
  return v ? *v : std::string(fallback);
}

std::vector<std::string> HTTPHeaders::values(std::string_view name) const {
  std::vector<std::string> result;
  for (const auto& [n, v] : fields_)
    if (text::equalsIgnoreCase(n, name)) result.push_back(v);
  return result;
}

bool HTTPHeaders::has(std::string_view name) const {
  return std::any_of(fields_.begin(), fields_.end(),
                     [&](const auto& field) { return text::equalsIgnoreCase(field.first, name); });
}

void HTTPHeaders::set(std::string name, std::string value) {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (text::equalsIgnoreCase(it->first, name)) {
      it->second = std::move(value);
      // Later fields of the same name go; the first keeps its place and spelling.
      auto keep = it + 1;
      // The erase invalidates the iterators of the loop, so the method returns straight after it.
      // The name is still intact here, as it is moved only when no field matched.
      fields_.erase(std::remove_if(keep, fields_.end(),
                                   [&](const auto& field) { return text::equalsIgnoreCase(field.first, name); }),
                    fields_.end());
      return;
    }
  }
  fields_.emplace_back(std::move(name), std::move(value));
}

void HTTPHeaders::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void HTTPHeaders::remove(std::string_view name) {
  fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                               [&](const auto& field) { return text::equalsIgnoreCase(field.first, name); }),
                fields_.end());
}

Json HTTPHeaders::toJson() const {
  Json result = Json::object();
  for (const auto& [name, value] : fields_) {
    bool merged = false;
    // JSON object keys are compared exactly, so a lookup by name would miss another spelling:
    // "ETag" and "etag" have to be found by this scan to end up in one entry.
    for (auto& [key, existing] : result.items()) {
      if (text::equalsIgnoreCase(key, name)) {
        existing = existing.get<std::string>() + ", " + value;
        merged = true;
        break;
      }
    }
    if (!merged) result[name] = value;
  }
  return result;
}

}  // namespace platform::net

#pragma once
// Basic value types shared by the whole platform layer.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// JSON-shaped data: dictionaries keep their keys in insertion order,
// booleans stay apart from numbers.
using Json = nlohmann::ordered_json;

// Raw bytes.
using Data = std::vector<std::uint8_t>;

inline Data dataFromString(const std::string& s) { return Data(s.begin(), s.end()); }
inline std::string stringFromData(const Data& d) { return std::string(d.begin(), d.end()); }

}  // namespace platform

#include "platform/foundation/UrlEncoding.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

namespace platform::url {
namespace {

constexpr std::string_view kAlphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kSubDelims = "!$&'()*+,;=";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void formPairs(std::vector<std::pair<std::string, std::string>>& out, const std::string& name, const Json& v) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) formPairs(out, name + "[" + it.key() + "]", it.value());
  } else if (v.is_array()) {
    for (const auto& e : v) formPairs(out, name + "[]", e);
  } else {
    out.emplace_back(name, value::stringValue(v));
  }
}

}  // namespace

void CharacterSet::add(std::string_view characters) {
  for (const char c : characters) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 128) bits_.set(u);
  }
}

CharacterSet CharacterSet::adding(std::string_view characters) const {
  CharacterSet copy = *this;
  copy.add(characters);
  return copy;
}

CharacterSet CharacterSet::removing(std::string_view characters) const {
  CharacterSet copy = *this;
  for (const char c : characters) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 128) copy.bits_.reset(u);
  }
  return copy;
}

const CharacterSet& CharacterSet::alphanumerics() {
  static const CharacterSet set(kAlphanumerics);
  return set;
}

const CharacterSet& CharacterSet::unreserved() {
  static const CharacterSet set = alphanumerics().adding("-._~");
  return set;
}

const CharacterSet& CharacterSet::urlQueryAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelims).adding(":@/?");
  return set;
}

const CharacterSet& CharacterSet::urlFragmentAllowed() { return urlQueryAllowed(); }

const CharacterSet& CharacterSet::urlPathAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelims).adding(":@/").removing(";");
  return set;
}

const CharacterSet& CharacterSet::urlHostAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelims).adding(":[]");
  return set;
}

const CharacterSet& CharacterSet::urlUserAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelims);
  return set;
}

const CharacterSet& CharacterSet::urlPasswordAllowed() { return urlUserAllowed(); }

const CharacterSet& CharacterSet::urlLegal() {
  static const CharacterSet set = alphanumerics().adding("!#$&'()*+,-./:;=?@_~");
  return set;
}

std::string percentEncode(std::string_view text, const CharacterSet& allowed) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2 + 8);
  for (const char c : text) {
    if (allowed.contains(c)) {
      out += c;
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

std::optional<std::string> percentDecodeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexValue(text[i + 1]);
    const int lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
  auto bytes = percentDecodeBytes(text);
  if (!bytes || !text::isValidUtf8(*bytes)) return std::nullopt;
  return bytes;
}

const CharacterSet& formAllowed() { return CharacterSet::unreserved(); }

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += percentEncode(name, formAllowed());
    out += '=';
    out += percentEncode(value, formAllowed());
  }
  return out;
}

std::string formEncode(const Json& object) {
  if (!object.is_object()) return std::string();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (auto it = object.begin(); it != object.end(); ++it) formPairs(pairs, it.key(), it.value());
  return formEncode(pairs);
}

std::optional<std::vector<std::pair<std::string, std::string>>> formDecode(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& piece : text::split(body, "&")) {
    if (piece.empty()) continue;
    const std::size_t eq = piece.find('=');
    const std::string rawName = text::replaceAll(piece.substr(0, eq), "+", " ");
    const std::string rawValue = eq == std::string::npos ? std::string() : text::replaceAll(piece.substr(eq + 1), "+", " ");
    auto name = percentDecode(rawName);
    auto value = percentDecode(rawValue);
    if (!name || !value) return std::nullopt;
    out.emplace_back(std::move(*name), std::move(*value));
  }
  return out;
}

std::vector<QueryItem> parseQuery(std::string_view query) {
  std::vector<QueryItem> out;
  for (const std::string& piece : text::split(query, "&")) {
    if (piece.empty()) continue;
    const std::size_t eq = piece.find('=');
    QueryItem item;
    const std::string rawName = piece.substr(0, eq);
    item.name = percentDecode(rawName).value_or(rawName);
    if (eq != std::string::npos) {
      const std::string rawValue = piece.substr(eq + 1);
      item.value = percentDecode(rawValue).value_or(rawValue);
    }
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace platform::url

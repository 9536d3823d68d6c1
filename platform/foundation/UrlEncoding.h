#pragma once
// Percent-encoding of texts for URLs, form bodies and query strings.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform::url {

// A set of ASCII characters left as they are by percentEncode; every other
// byte (non-ASCII bytes always) is written as "%XX" with upper-case hex.
class CharacterSet {
 public:
  CharacterSet() = default;
  explicit CharacterSet(std::string_view characters) { add(characters); }

  // The platform's allowed sets for the parts of a URL.
  // Query and fragment: ALPHA DIGIT -._~ !$&'()*+,;= :@/?
  static const CharacterSet& urlQueryAllowed();
  static const CharacterSet& urlFragmentAllowed();
  // Path: ALPHA DIGIT -._~ !$&'()*+,= :@/  (";" is escaped in paths)
  static const CharacterSet& urlPathAllowed();
  // Host: ALPHA DIGIT -._~ !$&'()*+,;= :[]
  static const CharacterSet& urlHostAllowed();
  // User and password: ALPHA DIGIT -._~ !$&'()*+,;=
  static const CharacterSet& urlUserAllowed();
  static const CharacterSet& urlPasswordAllowed();
  // Everything but the unreserved characters is escaped: ALPHA DIGIT -._~
  static const CharacterSet& unreserved();
  // ALPHA DIGIT only.
  static const CharacterSet& alphanumerics();
  // What the platform's older escaping leaves alone: the characters that may
  // stand in a URL, ALPHA DIGIT !#$&'()*+,-./:;=?@_~ (space, quotes, "%",
  // "<>[]\^`{|}" and non-ASCII are escaped).
  static const CharacterSet& urlLegal();

  CharacterSet adding(std::string_view characters) const;
  CharacterSet removing(std::string_view characters) const;
  bool contains(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && bits_.test(u);
  }

 private:
  void add(std::string_view characters);
  std::bitset<128> bits_;
};

// Escapes every byte of the text that is not in the allowed set. Never fails:
// the bytes are escaped as they are, valid UTF-8 or not.
std::string percentEncode(std::string_view text, const CharacterSet& allowed);
// Undoes "%XX" escapes ("+" stays "+"). Empty optional for a "%" not followed
// by two hex digits, or when the result is not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view text);
// The same without the UTF-8 check: the decoded bytes.
std::optional<std::string> percentDecodeBytes(std::string_view text);

// application/x-www-form-urlencoded body of an object, entries in insertion
// order: "name=value" joined with "&", names and values escaped with
// formAllowed() (a space becomes "%20"). Texts go as they are, numbers in their
// shortest text form, booleans as "1"/"0", null as the empty value; a nested
// object gives "name[key]=value" and an array "name[]=value" for each element.
// Anything but an object gives "".
std::string formEncode(const Json& object);
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs);
// The characters form encoding leaves alone: ALPHA DIGIT -._~
const CharacterSet& formAllowed();
// Decodes a form body into its pairs, in order: "+" is a space, escapes are
// undone, a piece without "=" is a name with the empty value, empty pieces are
// skipped. Empty optional when any escape is malformed or gives invalid UTF-8.
std::optional<std::vector<std::pair<std::string, std::string>>> formDecode(std::string_view body);

// One name/value of a URL query; a piece without "=" has no value.
struct QueryItem {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const QueryItem&) const = default;
};
// Splits a query (without "?") at "&" and each piece at its first "="; names
// and values are percent-decoded ("+" stays "+"); a piece whose escapes do not
// decode keeps its raw text; empty pieces are skipped.
std::vector<QueryItem> parseQuery(std::string_view query);

}  // namespace platform::url

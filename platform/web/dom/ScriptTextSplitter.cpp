#include "platform/web/dom/ScriptTextSplitter.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace platform::web::dom {
namespace {

// Texts shorter than this are left to gumbo: taking them out gains nothing.
constexpr std::size_t kWorthSplitting = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool startsWithIgnoringCase(std::string_view s, std::size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// "<name" or "</name" at `at`, followed by what ends a tag name.
bool tagAt(std::string_view s, std::size_t at, std::string_view name, bool end) {
  std::size_t i = at;
  if (i >= s.size() || s[i] != '<') return false;
  ++i;
  if (end) {
    if (i >= s.size() || s[i] != '/') return false;
    ++i;
  }
  if (!startsWithIgnoringCase(s, i, name)) return false;
  i += name.size();
  return i < s.size() && (isSpace(s[i]) || s[i] == '/' || s[i] == '>');
}

// Past the tag that starts at `at` (its "<"): after its ">", or the end.
std::size_t pastTag(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  while (i < s.size() && s[i] != '>') {
    if (s[i] == '=') {
      ++i;
      while (i < s.size() && isSpace(s[i])) ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        std::size_t close = s.find(s[i], i + 1);
        i = close == std::string_view::npos ? s.size() : close + 1;
      }
      continue;
    }
    ++i;
  }
  return i < s.size() ? i + 1 : s.size();
}

// Where a script's text that starts at `from` ends (the "<" of its end tag,
// or the end), through the script data states.
std::size_t scriptTextEnd(std::string_view s, std::size_t from) {
  enum class State { Data, Escaped, DoubleEscaped } state = State::Data;
  std::size_t i = from;
  while (i < s.size()) {
    // The next "<" (or, escaped, "-"): a plain loop, as find_first_of asks memchr once per character.
    if (state == State::Data) {
      std::size_t lt = s.find('<', i);
      if (lt == std::string_view::npos) return s.size();
      i = lt;
    } else {
      const char* p = s.data() + i;
      const char* end = s.data() + s.size();
      while (p != end && *p != '<' && *p != '-') ++p;
      if (p == end) return s.size();
      i = static_cast<std::size_t>(p - s.data());
    }
    switch (state) {
      case State::Data:
        if (s.compare(i, 4, "<!--") == 0) {
          state = State::Escaped;
          i += 2;  // the dashes may close it at once ("<!-->")
          continue;
        }
        if (tagAt(s, i, "script", true)) return i;
        break;
      case State::Escaped:
        if (s.compare(i, 3, "-->") == 0) {
          state = State::Data;
          i += 3;
          continue;
        }
        if (tagAt(s, i, "script", true)) return i;
        if (tagAt(s, i, "script", false)) {
          state = State::DoubleEscaped;
          i += 7;
          continue;
        }
        break;
      case State::DoubleEscaped:
        if (s.compare(i, 3, "-->") == 0) {
          state = State::Data;
          i += 3;
          continue;
        }
        if (tagAt(s, i, "script", true)) {
          state = State::Escaped;
          i += 8;
          continue;
        }
        break;
    }
    ++i;
  }
  return s.size();
}

// The input stream's line breaks: CR LF and lone CR become LF.
std::string normalisedLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  for (std::size_t cr; (cr = text.find('\r', i)) != std::string_view::npos;) {
    out.append(text.substr(i, cr - i));
    out += '\n';
    i = cr + 1;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  out.append(text.substr(i));
  return out;
}

}  // namespace

SplitScripts splitScriptTexts(const std::string& page) {
  SplitScripts out;
  std::string_view s(page);
  static const char* const rawText[] = {"style", "xmp", "iframe", "noembed", "noframes", "noscript", "textarea",
                                        "title"};
  std::size_t copied = 0;  // what of the page is in out.html
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    if (s.compare(i, 4, "<!--") == 0) {
      std::size_t close = s.find("-->", i + 2);
      // "<!-->" and "<!--->" end at once.
      if (s.compare(i + 4, 1, ">") == 0) close = i + 2;
      else if (s.compare(i + 4, 2, "->") == 0) close = i + 3;
      i = close == std::string_view::npos ? s.size() : close + 3;
      continue;
    }
    if (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
      std::size_t close = s.find('>', i + 1);
      i = close == std::string_view::npos ? s.size() : close + 1;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '/' && i + 2 < s.size() && isAlpha(s[i + 2])) {
      i = pastTag(s, i);
      continue;
    }
    if (i + 1 >= s.size() || !isAlpha(s[i + 1])) {
      ++i;
      continue;
    }
    if (tagAt(s, i, "plaintext", false)) break;  // the rest is text
    // Foreign content has scripts of its own kind: the page stays whole.
    if (tagAt(s, i, "svg", false) || tagAt(s, i, "math", false)) return SplitScripts{};
    if (tagAt(s, i, "script", false)) {
      std::size_t start = i;
      std::size_t textStart = pastTag(s, i);
      std::size_t textEnd = scriptTextEnd(s, textStart);
      std::string_view text = s.substr(textStart, textEnd - textStart);
      if (text.size() >= kWorthSplitting && text.find('\0') == std::string_view::npos) {
        out.html.append(s.substr(copied, start - copied));
        std::size_t tagOffset = out.html.size();
        out.html.append(s.substr(start, textStart - start));
        out.texts.emplace(tagOffset, normalisedLines(text));
        copied = textEnd;
      }
      i = textEnd;
      continue;
    }
    bool skipped = false;
    for (const char* name : rawText) {
      if (!tagAt(s, i, name, false)) continue;
      std::size_t j = pastTag(s, i);
      while ((j = s.find('<', j)) != std::string_view::npos && !tagAt(s, j, name, true)) ++j;
      i = j == std::string_view::npos ? s.size() : j;
      skipped = true;
      break;
    }
    if (!skipped) i = pastTag(s, i);
  }
  if (out.texts.empty()) return SplitScripts{};
  out.html.append(s.substr(copied));
  return out;
}

}  // namespace platform::web::dom

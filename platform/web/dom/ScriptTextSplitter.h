#pragma once
// Takes the texts of a page's inline scripts out of its HTML before gumbo
// parses it, and gives each back to its script element by the position of
// the element's start tag. gumbo's tokenizer handles a script's text one
// character at a time, which made a page with its library inline about
// three times slower than the same page loading it by src.
//
// The scan follows the HTML tokenizer where it matters for finding scripts:
// comments, bogus comments and doctypes, quoted attribute values, the raw
// text and RCDATA elements, and the script data states (escaped and double
// escaped), ending a script where the tokenizer does. Line breaks are
// normalised as the parser's input stream normalises them. A page with
// foreign content (svg, math), where scripts follow other rules, is left
// whole; so is a script whose text holds a NUL. The builder checks that
// gumbo saw a script element at every place a text was taken from, and
// parses the page whole otherwise.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace platform::web::dom {

struct SplitScripts {
  // The HTML with the inline scripts' texts taken out.
  std::string html;
  // Each text taken out, by the offset of its script's start tag ("<") in `html`.
  std::unordered_map<std::size_t, std::string> texts;
};

// Nothing taken out (texts empty) when the page has no inline script worth
// it or is left whole.
SplitScripts splitScriptTexts(const std::string& html);

}  // namespace platform::web::dom

/*
 * Supplies one constant CSS text that gives plain HTML its usual look. PageLayout loads it once,
 * in its constructor, as the master sheet of its litehtml context, and each later layout reuses
 * that context. ControlElement depends on it too, because whether a control can grow to fit its
 * label follows from the widths and heights set here.
 */
#include "platform/web/layout/DefaultStyleSheet.h"

namespace platform::web {

// The result points at a string literal, which lives as long as the program, so nobody has to free
// it.
const char* defaultStyleSheet() {
  // The plain input rule sets 150 by 16 px, and the attribute selectors after it override that: 13
  // by 13 for checkboxes, auto for buttons. Auto is needed there because ControlElement stretches
  // only auto sizes, and a select is left without a width for the same reason. Options are hidden
  // so that their text is not laid out inside the select. Margins in em follow the element's own
  // font size: an h1 at 2em of 16 px is 32 px, so 0.67em is about 21 px. The [hidden] rule wins
  // over the plain tag rules because an attribute selector outweighs a tag name.
  return R"CSS(
html { display: block; }
head, script, style, link, meta, title, base, noscript, template, datalist { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset, figcaption, figure,
footer, form, frameset, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, listing, main, menu, nav, ol, p,
plaintext, pre, section, summary, ul, xmp { display: block; }
p, blockquote, figure, dl, xmp, plaintext, pre, listing { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
li { display: list-item; }
pre, xmp, plaintext, listing, code, kbd, samp, tt { font-family: monospace; }
pre, xmp, plaintext, listing { white-space: pre; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
center { text-align: center; }
a:link, a { color: #0000ee; text-decoration: underline; }
hr { border-style: inset; border-width: 1px; margin-top: 0.5em; margin-bottom: 0.5em; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
img { display: inline-block; }
input, select, button, textarea { display: inline-block; font-size: 13px; }
input, textarea { border: 2px inset #eeeeee; padding: 1px; background-color: #ffffff; }
input { width: 150px; height: 16px; }
input[type="hidden"] { display: none; }
input[type="checkbox"], input[type="radio"] { width: 13px; height: 13px; margin: 3px; border: 1px solid #767676; }
textarea { width: 160px; height: 32px; }
select { border: 1px solid #a9a9a9; padding: 1px; height: 18px; }
button, input[type="button"], input[type="submit"], input[type="reset"] {
  border: 2px outset #dddddd; padding: 1px 6px; background-color: #dddddd; width: auto; height: auto; }
select option, select optgroup { display: none; }
table[border] { border: 1px outset #808080; }
table[border] td, table[border] th { border: 1px inset #808080; }
iframe { display: inline-block; width: 300px; height: 150px; border: 2px inset #eeeeee; }
[hidden] { display: none; }
)CSS";
}

}  // namespace platform::web

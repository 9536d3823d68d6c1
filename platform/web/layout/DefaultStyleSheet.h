#pragma once
// The web view's own style sheet: the default look of HTML elements (display,
// margins, fonts, lists, tables, form controls), applied before the page's.
namespace platform::web {

const char* defaultStyleSheet();

}  // namespace platform::web

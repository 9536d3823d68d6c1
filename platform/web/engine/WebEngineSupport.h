#pragma once
// What the sources of WebEngine share: the schemes a document or resource
// loads from, whether a load brought its resource, the text of a loaded
// script or sheet, and which script elements run. Included only by them.
#include <string>

#include "platform/foundation/Text.h"
#include "platform/web/dom/Node.h"
#include "platform/web/engine/DocumentText.h"
#include "platform/web/loading/ResourceLoader.h"

namespace platform::web::engine_support {

inline constexpr const char* kLog = "web";

inline bool loadableScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "file";
}

// The load brought the resource: no error and no error status.
inline bool loadedOk(const LoadResult& r) { return r.ok() && (!r.response || r.response->statusCode < 400); }

// A loaded script's or style sheet's text, in the charset its response names.
inline std::string responseText(const LoadResult& r) {
  return decodeText(r.data, r.response ? r.response->textEncodingName : "", false);
}

// A script element whose type is one of JavaScript's (or none).
inline bool isJavaScript(const dom::Node& script) {
  auto type = script.getAttribute("type");
  if (!type) return true;
  std::string t = text::toLowerAscii(text::trim(*type));
  return t.empty() || t == "text/javascript" || t == "application/javascript" || t == "text/ecmascript" ||
         t == "application/ecmascript" || t == "application/x-javascript" || t == "text/jscript";
}

}  // namespace platform::web::engine_support

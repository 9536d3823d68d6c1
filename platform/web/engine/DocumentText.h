#pragma once
// The texts of what the web view loads: bytes decoded by their charset (the
// one the response names or, for HTML, the one a meta element near the top
// names; UTF-8 otherwise, ill-formed bytes as U+FFFD), and the markup of the
// document a response is shown as.
#include <string>

#include "platform/foundation/Types.h"

namespace platform::web {

// The empty page a frame or view starts with, and shows for what it cannot show.
inline constexpr const char* kBlankDocumentMarkup = "<html><head></head><body></body></html>";

// Bytes of a text in `charset`, as UTF-8; for HTML without a charset the one
// its meta element names.
std::string decodeText(const Data& data, std::string charset, bool html);
// The markup of the document showing a response: the HTML itself, another
// text in a pre element, anything else as the empty page.
std::string documentMarkup(const Data& body, const std::string& mimeType, const std::string& charset);

}  // namespace platform::web

#pragma once
// Internal to platform/net: dates in HTTP fields (Expires, Set-Cookie's
// Expires, Date), read leniently as RFC 6265 section 5.1.1 describes, which
// also covers the RFC 1123, RFC 850 and asctime forms.
#include <optional>
#include <string_view>

namespace platform::net::detail {

// Seconds since 1970 (UTC); empty optional when the text holds no valid date.
std::optional<double> parseHttpDate(std::string_view text);

}  // namespace platform::net::detail

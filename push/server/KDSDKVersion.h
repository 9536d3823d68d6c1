#pragma once
// The push client's version, as the push server and the host are told it.
inline constexpr const char* kKDropSDKVersion = "1.8.8";

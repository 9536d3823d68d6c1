#pragma once
// The push client's small helpers about the device token, random keys and
// whether this device can take remote notifications at all. Any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// The token's bytes as lower-case hexadecimal ("ab01"); "" for empty data,
// nothing for no data.
std::optional<std::string> ConvertToHexToken(const std::optional<platform::Data>& token);

// n characters drawn from "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789",
// each chosen by a strong random 32-bit number (OpenSSL), numbers past the
// last whole multiple of the alphabet's length drawn again so that every
// character is equally likely.
std::string GetRandomStringOfLength(std::size_t length);
// Puts a source of the process's own in place of OpenSSL's (a replay that
// must draw what was drawn before); nullptr restores OpenSSL.
void SetRandomSource(std::function<std::uint32_t()> source);

// NO on the simulator (logged), else YES.
bool ShouldRegisterKDrop();

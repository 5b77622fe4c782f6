#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace framework {

// Byte-wise XOR with a repeating key: byte i is XORed with key byte (i mod key length).
// Applying it twice with the same key gives the original bytes back. An empty key leaves the
// data untouched, since there is nothing to scramble with.
void XorBytes(std::span<std::uint8_t> data, std::span<const std::uint8_t> key);
void XorBytes(std::span<std::uint8_t> data, std::string_view key);

}  // namespace framework

/*
 * XORs a buffer in place with a repeating key; the text overload hands its bytes to the span one.
 */
#include "framework/utility/ByteXor.h"

namespace framework {

void XorBytes(std::span<std::uint8_t> data, std::span<const std::uint8_t> key) {
    // The modulo below would otherwise divide by zero.
    if (key.empty()) {
        return;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] ^= key[i % key.size()];
    }
}

void XorBytes(std::span<std::uint8_t> data, std::string_view key) {
    XorBytes(data, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(key.data()),
                                                 key.size()));
}

}  // namespace framework

// Save loading takes whatever bytes are on the disk: a torn write, another device's file, a
// file edited by hand. Every input must either load as a record or be refused, and a record
// that loads must write back to bytes that load as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/data/PersistenceData.h"

namespace {

// The corpus files that are scrambled use this key.
const std::vector<std::uint8_t>& FuzzKey() {
    static const std::vector<std::uint8_t> key = {'f', 'u', 'z', 'z', '-', 'd', 'e', 'v',
                                                  'i', 'c', 'e', '-', 'k', 'e', 'y'};
    return key;
}

void CheckRoundTrip(std::span<const std::uint8_t> input, std::span<const std::uint8_t> key) {
    const auto record = game::DecodeSaveBytes(input, key);
    if (!record) {
        return;
    }
    const std::vector<std::uint8_t> written = game::EncodeSaveBytes(*record, key);
    const auto reread = game::DecodeSaveBytes(written, key);
    if (!reread || !(*reread == *record)) {
        std::abort();
    }
    if (game::EncodeSaveBytes(*reread, key) != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // As the editor reads it (plain) and as a device does (scrambled).
    CheckRoundTrip(input, {});
    CheckRoundTrip(input, FuzzKey());
    return 0;
}

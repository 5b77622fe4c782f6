// Save loading takes whatever bytes are on the disk: a torn write, another device's file, a
// file edited by hand. Every input must either load as a record or be refused, and a record
// that loads (strictly, or leniently and mended as the game loads it) must write back to bytes
// that load as the same record.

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

// The game loads leniently and mends what it reads; whatever that gives must write back to
// bytes that the strict reader takes as the very same record.
void CheckMendedRecordWritesBack(std::span<const std::uint8_t> input,
                                 std::span<const std::uint8_t> key) {
    auto read = game::DecodeSaveRecord(input, key);
    if (!read) {
        return;
    }
    read->data.MendRanges();
    const std::vector<std::uint8_t> written = game::EncodeSaveBytes(read->data, key);
    const auto reread = game::DecodeSaveBytes(written, key);
    if (!reread || !(*reread == read->data)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // As the editor reads it (plain) and as a device does (scrambled).
    CheckRoundTrip(input, {});
    CheckRoundTrip(input, FuzzKey());
    CheckMendedRecordWritesBack(input, {});
    CheckMendedRecordWritesBack(input, FuzzKey());
    return 0;
}

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Any file as it is on disk: baked tables (".bytes"), text and CSV sources.
class BytesAsset final : public Asset {
public:
    static const AssetType& StaticType();

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // The same bytes seen as text (no decoding is done).
    std::string_view Text() const {
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    }

private:
    explicit BytesAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <tuple>

#include "engine/assets/Asset.h"
#include "engine/assets/Record.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/math/Color.h"

namespace engine {

// How a surface is drawn. A ".mat" file is this record's fields at the top level:
// {"baseColor": "#RRGGBBAA", "emission": "#RRGGBB", "lit": true, "transparent": false,
//  "texture": "Assets/Game/....png" or null}.
struct MaterialData {
    Color baseColor = Color::White();
    Color emission = Color::Black();
    // Unlit surfaces (UI, glows) ignore the scene's lights.
    bool lit = true;
    // Drawn after the opaque pass, blended by alpha.
    bool transparent = false;
    AssetRef<SpriteAsset> texture;

    static constexpr auto Fields() {
        return std::make_tuple(Field("baseColor", &MaterialData::baseColor),
                               Field("emission", &MaterialData::emission),
                               Field("lit", &MaterialData::lit),
                               Field("transparent", &MaterialData::transparent),
                               Field("texture", &MaterialData::texture));
    }
};

class MaterialAsset final : public Asset {
public:
    static const AssetType& StaticType();

    const MaterialData& Data() const { return data_; }

private:
    explicit MaterialAsset(MaterialData data) : data_(std::move(data)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    MaterialData data_;
};

}  // namespace engine

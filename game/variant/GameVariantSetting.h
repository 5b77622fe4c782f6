#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/Record.h"

namespace game {

// Behaviour switch of a content variant; variants so far differ in their assets only.
enum class GameVariantLogic : std::int32_t {
    Default = 0,
};

}  // namespace game

template <>
struct engine::EnumNames<game::GameVariantLogic> {
    static constexpr std::pair<game::GameVariantLogic, std::string_view> names[] = {
        {game::GameVariantLogic::Default, "Default"},
    };
};

namespace game {

// One content variant of a split test: the name kept in the save data, the folder of its
// replacement assets under "Assets/Game/Variants/" and its lottery weight.
class VariantConfig {
public:
    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }
    GameVariantLogic Logic() const { return logic_; }
    std::int32_t Weight() const { return weight_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("name", &VariantConfig::name_),
                               engine::Field("folder", &VariantConfig::folder_),
                               engine::Field("logic", &VariantConfig::logic_),
                               engine::Field("weight", &VariantConfig::weight_));
    }

private:
    std::string name_ = "Variant";
    std::string folder_;
    GameVariantLogic logic_ = GameVariantLogic::Default;
    std::int32_t weight_ = 100;
};

// The split-test configuration, read from kAssetPath at start-up. Each player is assigned
// once, by weighted lottery, to the default content or to one variant, and keeps that
// assignment in the save data until the configuration's version changes or the variant is
// removed from it.
class GameVariantSetting {
public:
    static constexpr std::string_view kAssetPath = "Assets/Game/Variants/GameVariantSetting.asset";
    // The save data's variant name of players who get the default content.
    static constexpr std::string_view kDefaultVariantName = "Default";

    std::int32_t VariantVersion() const { return variantVersion_; }
    std::int32_t DefaultVariantWeight() const { return defaultVariantWeight_; }
    const std::vector<VariantConfig>& VariantConfigs() const { return variantConfigs_; }

    // Decides this player's variant through the save data (GameDataSystem, which must be
    // registered unless there are no configs): true with variantConfig pointing at the chosen
    // entry of VariantConfigs(), false with it null for the default content. Keeps a saved
    // choice while the version is unchanged and the name still exists; otherwise draws a
    // uniform r in [0, total weight] and stores the winner's name. Without any config the
    // save data is left alone.
    bool CheckIsUseVariant(const VariantConfig*& variantConfig) const;

    // The lottery's verdict for a draw r in [0, DefaultVariantWeight() + every config's
    // weight]: -1 for the default content (r <= DefaultVariantWeight()), else the index of the
    // first config whose weight covers what is left of r; -1 too when no config does.
    int LotteryWinner(int r) const;
    // The upper end of the draw.
    int LotteryTotalWeight() const;

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("variantVersion", &GameVariantSetting::variantVersion_),
            engine::Field("defaultVariantWeight", &GameVariantSetting::defaultVariantWeight_),
            engine::Field("variantConfigs", &GameVariantSetting::variantConfigs_));
    }

private:
    std::int32_t variantVersion_ = 1;
    std::int32_t defaultVariantWeight_ = 100;
    std::vector<VariantConfig> variantConfigs_;
};

}  // namespace game

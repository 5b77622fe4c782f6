#include "game/variant/GameVariantSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/GameLogicException.h"

namespace game {

int GameVariantSetting::LotteryTotalWeight() const {
    int total = defaultVariantWeight_;
    for (const VariantConfig& config : variantConfigs_) {
        total += config.Weight();
    }
    return total;
}

int GameVariantSetting::LotteryWinner(int r) const {
    if (r <= defaultVariantWeight_) {
        return -1;
    }
    r -= defaultVariantWeight_;
    for (std::size_t i = 0; i < variantConfigs_.size(); ++i) {
        if (variantConfigs_[i].Weight() >= r) {
            return static_cast<int>(i);
        }
        r -= variantConfigs_[i].Weight();
    }
    return -1;
}

bool GameVariantSetting::CheckIsUseVariant(const VariantConfig*& variantConfig) const {
    variantConfig = nullptr;
    if (variantConfigs_.empty()) {
        return false;
    }
    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("GameVariantSetting 需要 GameDataSystem");
    }
    if (data->VariantVersion() == variantVersion_) {
        const std::string& savedName = data->VariantName();
        if (savedName == kDefaultVariantName) {
            return false;
        }
        for (const VariantConfig& config : variantConfigs_) {
            if (config.Name() == savedName) {
                variantConfig = &config;
                return true;
            }
        }
        // The saved variant was taken out of the configuration (or never was in it): draw again.
        engine::Log::Warning("the save data's variantName is no variant of version " +
                             std::to_string(variantVersion_) + "; a variant is drawn again");
    } else {
        data->SetVariantVersion(variantVersion_);
    }
    // Both ends are possible draws, so the default content has one more chance than its
    // weight says: with 100 for it and one variant of 100 it wins 101 of 201 draws.
    const int winner = LotteryWinner(engine::Random::Range(0, LotteryTotalWeight()));
    if (winner < 0) {
        data->SetVariantName(std::string(kDefaultVariantName));
        return false;
    }
    variantConfig = &variantConfigs_[static_cast<std::size_t>(winner)];
    data->SetVariantName(variantConfig->Name());
    return true;
}

}  // namespace game

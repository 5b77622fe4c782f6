#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class QualityConfig;

class OnQualityLevelChangedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    // qualityConfig is the settings entry of the level that was just applied.
    static OnQualityLevelChangedEventArgs* Create(int qualityLevel,
                                                  game::QualityConfig* qualityConfig) {
        auto* e = framework::ReferencePool::Acquire<OnQualityLevelChangedEventArgs>();
        e->qualityLevel = qualityLevel;
        e->qualityConfig = qualityConfig;
        return e;
    }

    void Clear() override { qualityConfig = nullptr; }

    int QualityLevel() const { return qualityLevel; }
    // The type name is qualified because the property of the same name hides it in here.
    game::QualityConfig* QualityConfig() const { return qualityConfig; }

private:
    int qualityLevel = 0;
    game::QualityConfig* qualityConfig = nullptr;
};

}  // namespace game

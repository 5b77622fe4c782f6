#pragma once

#include <string_view>

namespace game {

// The ids of the game's sounds, as the sound set asset ("Setting/SoundResourceSet.asset")
// lists them under "index". ButtonClick is 1 because the buttons' ClickAudioPlayer name it.
enum class SoundId : int {
    EngineHum = 0,
    ButtonClick = 1,
    Hit = 2,
    EnemyCrash = 3,
    Boost = 4,
    CoinLand = 5,
    Finish = 6,
};

inline constexpr SoundId kAllSoundIds[] = {
    SoundId::EngineHum, SoundId::ButtonClick, SoundId::Hit,    SoundId::EnemyCrash,
    SoundId::Boost,     SoundId::CoinLand,    SoundId::Finish,
};

// The enumerator's name ("EngineHum"); "?" for an id that is not one of them.
constexpr std::string_view SoundIdName(SoundId id) {
    switch (id) {
        case SoundId::EngineHum:
            return "EngineHum";
        case SoundId::ButtonClick:
            return "ButtonClick";
        case SoundId::Hit:
            return "Hit";
        case SoundId::EnemyCrash:
            return "EnemyCrash";
        case SoundId::Boost:
            return "Boost";
        case SoundId::CoinLand:
            return "CoinLand";
        case SoundId::Finish:
            return "Finish";
    }
    return "?";
}

}  // namespace game

#pragma once

#include <cstddef>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Record.h"
#include "game/sound/SoundProperty.h"

namespace game {

// The game's sounds by id. The list comes from content, where an entry can be missing (a
// null element, written as an empty optional); the id map is filled from it when the set is
// enabled.
class SoundResourceSet {
public:
    using SoundPropertyList = std::vector<std::optional<SoundProperty>>;

    SoundResourceSet() = default;
    explicit SoundResourceSet(SoundPropertyList soundProperties)
        : soundProperties_(std::move(soundProperties)) {}

    const SoundPropertyList& SoundProperties() const { return soundProperties_; }
    // For the loader, to bind each entry's clip; changing ids after OnEnable is not supported.
    SoundPropertyList& SoundProperties() { return soundProperties_; }

    // Registers the list under each entry's id, in list order. A missing entry logs an error
    // and ends the registration there, leaving the sounds after it unknown; an id used twice
    // throws std::invalid_argument (the entries before it stay registered).
    void OnEnable();

    // The sound registered under the id; null when there is none (or before OnEnable).
    const SoundProperty* GetAudio(int id) const;
    // How many ids are registered.
    std::size_t RegisteredCount() const { return soundPropertyMap_.size(); }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("soundProperties", &SoundResourceSet::soundProperties_));
    }

private:
    SoundPropertyList soundProperties_;
    // Id -> position in soundProperties_: positions stay valid when the set is copied.
    std::unordered_map<int, std::size_t> soundPropertyMap_;
};

}  // namespace game

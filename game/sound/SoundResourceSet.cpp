/*
 * Indexes the sound list by id when the set is enabled, then answers lookups through that index.
 */
#include "game/sound/SoundResourceSet.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace game {

void SoundResourceSet::OnEnable() {
    for (std::size_t i = 0; i < soundProperties_.size(); ++i) {
        if (!soundProperties_[i]) {
            engine::Log::Error("有音效配置丢失了引用");
            return;
        }
        const int id = soundProperties_[i]->Index();
        // Ids 3 and 0 in list order are stored with positions 0 and 1, so GetAudio(0) returns the
        // second entry.
        if (!soundPropertyMap_.emplace(id, i).second) {
            throw std::invalid_argument("sound id " + std::to_string(id) +
                                        " is already registered");
        }
    }
}

const SoundProperty* SoundResourceSet::GetAudio(int id) const {
    const auto found = soundPropertyMap_.find(id);
    // The pointer leads into the list itself, so it holds only until the list is resized or
    // replaced.
    return found == soundPropertyMap_.end() ? nullptr : &*soundProperties_[found->second];
}

}  // namespace game

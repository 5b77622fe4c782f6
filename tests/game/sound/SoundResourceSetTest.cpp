/*
 * Tests how a sound set turns its list of entries into a lookup by id. Each set is built from a
 * short list of ids, enabled, and then read back through GetAudio. Enabling walks the list in
 * order and stops at the first missing or repeated entry, so what was registered before that point
 * stays and what follows is not reachable.
 */
#include "game/sound/SoundResourceSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/sound/SoundSetting.h"

namespace game {
namespace {

// A negative id stands for a missing entry.
SoundResourceSet::SoundPropertyList Entries(std::initializer_list<int> ids) {
    SoundResourceSet::SoundPropertyList list;
    for (int id : ids) {
        if (id < 0) {
            list.emplace_back(std::nullopt);
        } else {
            // The volume follows from the id, so a record can be recognised by it: id 1 gives 0.1,
            // id 7 gives 0.7.
            list.emplace_back(SoundProperty(id, nullptr, 0.1f * static_cast<float>(id)));
        }
    }
    return list;
}

TEST(SoundResourceSetTest, EnablingRegistersEveryEntryUnderItsId) {
    SoundResourceSet set(Entries({3, 1, 7}));
    EXPECT_EQ(set.GetAudio(3), nullptr);  // nothing before the set is enabled
    engine::ScopedLogCapture log;
    set.OnEnable();
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(set.RegisteredCount(), 3u);
    for (const auto& entry : set.SoundProperties()) {
        // The registered record is the list's own, not a copy.
        EXPECT_EQ(set.GetAudio(entry->Index()), &*entry) << entry->Index();
    }
    EXPECT_EQ(set.GetAudio(2), nullptr);
}

TEST(SoundResourceSetTest, AMissingEntryLogsAndEndsTheRegistration) {
    SoundResourceSet set(Entries({4, 5, -1, 6}));
    engine::ScopedLogCapture log;
    set.OnEnable();
    EXPECT_EQ(log.Text(), "error: 有音效配置丢失了引用\n");
    EXPECT_NE(set.GetAudio(4), nullptr);
    EXPECT_NE(set.GetAudio(5), nullptr);
    // Entry 6 is valid but stands after the missing one, so it is not registered and the count
    // stays at 2, for ids 4 and 5.
    EXPECT_EQ(set.GetAudio(6), nullptr);
    EXPECT_EQ(set.RegisteredCount(), 2u);
}

TEST(SoundResourceSetTest, AnIdUsedTwiceFailsAfterTheEntriesBeforeIt) {
    SoundResourceSet set(Entries({1, 2, 1, 3}));
    // The third entry repeats id 1 and throws. Ids 1 and 2 are in by then, and 3 is never reached.
    EXPECT_THROW(set.OnEnable(), std::invalid_argument);
    EXPECT_EQ(set.RegisteredCount(), 2u);
    EXPECT_FLOAT_EQ(set.GetAudio(1)->Volume(), 0.1f);
    EXPECT_EQ(set.GetAudio(3), nullptr);
}

TEST(SoundResourceSetTest, ACopyLooksUpItsOwnEntries) {
    SoundResourceSet original(Entries({8}));
    original.OnEnable();
    const SoundResourceSet copy = original;
    // The copy is taken from a set that is already enabled. Its lookup has to point into its own
    // list, because pointers into the original's list would dangle once the original is gone.
    EXPECT_EQ(copy.GetAudio(8), &*copy.SoundProperties()[0]);
}

TEST(SoundResourceSetTest, RecordsStartWithTheirDefaults) {
    const SoundProperty property;
    EXPECT_EQ(property.Volume(), 1.0f);
    EXPECT_EQ(property.FadeInTime(), 0.0f);
    EXPECT_EQ(property.FadeOutTime(), 0.0f);
    EXPECT_FALSE(property.CanDuplicate());
    EXPECT_FALSE(property.IsLoop());
    EXPECT_EQ(property.Clip(), nullptr);
    EXPECT_EQ(SoundSetting().GroundedAudioRequiresMinGroundedSpeed(), 5.0f);
}

}  // namespace
}  // namespace game

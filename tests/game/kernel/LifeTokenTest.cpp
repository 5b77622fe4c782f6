/*
 * Checks that a LifeToken's watcher expires when that very token is destroyed, and that copying or
 * assigning a token does not share its life.
 */
#include "game/kernel/LifeToken.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

TEST(LifeTokenTest, AWatcherExpiresWithItsOwnerOnly) {
    auto owner = std::make_unique<LifeToken>();
    const LifeToken::Watcher watcher = owner->Watch();
    auto copy = std::make_unique<LifeToken>(*owner);
    const LifeToken::Watcher copyWatcher = copy->Watch();
    EXPECT_FALSE(watcher.expired());

    owner.reset();
    EXPECT_TRUE(watcher.expired());
    EXPECT_FALSE(copyWatcher.expired()) << "a copy has a life of its own";

    LifeToken assigned;
    const LifeToken::Watcher assignedWatcher = assigned.Watch();
    // Had this shared the source's life, copyWatcher would not expire below and assignedWatcher
    // would.
    assigned = *copy;
    copy.reset();
    EXPECT_TRUE(copyWatcher.expired());
    EXPECT_FALSE(assignedWatcher.expired()) << "assigning keeps the target's own token";
}

}  // namespace
}  // namespace game

#pragma once

#include <cstddef>

namespace game {

// Entity components, their entity's list and id-table nodes and event-handler nodes recycle
// their memory by size (engine::RecyclingPool). A level makes some of them first during
// play (a car's state change, the first hit), so these many blocks of every small size are
// kept free from the level's load on.
inline constexpr std::size_t kReadyBlocksPerSize = 256;
// Sizes up to this (bytes) are kept ready: every component, node and handler entry is smaller.
inline constexpr std::size_t kLargestReadySize = 256;

// Tops each size class's free list up to kReadyBlocksPerSize blocks, taking new ones from the
// heap only for what is missing. Called when a level has loaded, before its play starts.
void KeepComponentMemoryReady();

}  // namespace game

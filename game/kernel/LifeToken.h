#pragma once

#include <memory>

namespace game {

// Held by an object whose work outlives a call: a routine that waits, a load callback. The work
// keeps a watcher and checks it before touching the object again, since the object may have
// been freed meanwhile. A copied owner gets a token of its own.
class LifeToken {
public:
    using Watcher = std::weak_ptr<const void>;

    LifeToken() = default;
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }

    Watcher Watch() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace game

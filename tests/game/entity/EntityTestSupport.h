/*
 * Gives the entity tests a component that reports what happens to it in one list of strings shared
 * by the whole process. Probe appends a line and then runs the hook a test has set, so call order,
 * link changes and deletions can be compared with an expected list. The list outlives a single
 * test, so its users have to clear it between tests. PooledProbe is the variant for the reference
 * pool and reports being cleared where a plain Probe reports its deletion.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/entity/EntityComponentBase.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/GameEntityLogic.h"

namespace game::entity_test {

// What the test components did, in order: "<tag>.<event>".
inline std::vector<std::string>& Journal() {
    // A local static of an inline function is one object for all translation units, built on first
    // use.
    static std::vector<std::string> journal;
    return journal;
}

inline std::vector<std::string> JournalOf(const std::string& event) {
    std::vector<std::string> lines;
    for (const std::string& line : Journal()) {
        // The size check keeps the subtraction below from wrapping on short lines. For ".late",
        // the line "First.late" has 10 characters and is compared from offset 5.
        if (line.size() > event.size() &&
            line.compare(line.size() - event.size(), event.size(), event) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A component whose id, priority and needs are set per test and whose callbacks are logged and
// may run a hook.
class Probe : public EntityComponentBase {
public:
    using Hook = std::function<void(Probe&)>;

    Probe() = default;
    Probe(std::string tag, std::int32_t id, std::int32_t priority = EntityComponentPriority::Common)
        : tag_(std::move(tag)), id_(id), priority_(priority) {}
    ~Probe() override {
        if (logDelete_) {
            Journal().push_back(tag_ + ".delete");
        }
    }

    Probe* Configure(std::string tag, std::int32_t id,
                     std::int32_t priority = EntityComponentPriority::Common) {
        tag_ = std::move(tag);
        id_ = id;
        priority_ = priority;
        return this;
    }
    Probe* WithNeeds(bool late, bool fixed) {
        needLate_ = late;
        needFixed_ = fixed;
        return this;
    }

    const std::string& Tag() const { return tag_; }
    std::int32_t ID() const override { return id_; }
    std::int32_t Priority() const override { return priority_; }
    bool NeedLateUpdate() const override { return needLate_; }
    bool NeedFixedUpdate() const override { return needFixed_; }

    void SetOwnerEntity(GameEntityLogic* ownerEntity) override {
        // The old owner has to be read before the base call replaces it. Passing null to a
        // component that has no owner logs nothing.
        if (ownerEntity == nullptr && OwnerEntity() != nullptr) {
            Journal().push_back(tag_ + ".unlink");
        }
        EntityComponentBase::SetOwnerEntity(ownerEntity);
    }
    void OnComponentAttach() override {
        EntityComponentBase::OnComponentAttach();
        Run("attach", onAttach);
    }
    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        Run("detach", onDetach);
    }
    void OnEntityUpdate(float, float) override { Run("update", onUpdate); }
    void OnEntityLateUpdate(float, float) override { Run("late", onLate); }
    void OnEntityFixedUpdate(float, float) override { Run("fixed", onFixed); }

    Hook onAttach, onDetach, onUpdate, onLate, onFixed;

protected:
    // Tag, id and priority survive this, so a probe acquired again needs a new Configure call to
    // change them.
    void Reset() {
        onAttach = onDetach = onUpdate = onLate = onFixed = nullptr;
        needLate_ = needFixed_ = false;
    }
    bool logDelete_ = true;

private:
    void Run(const char* event, const Hook& hook) {
        // The line is written before the hook runs, so whatever the hook causes is logged after
        // it, as in "Self.update" followed by "Self.detach".
        Journal().push_back(tag_ + "." + event);
        if (hook) {
            hook(*this);
        }
    }

    std::string tag_;
    std::int32_t id_ = 0;
    std::int32_t priority_ = EntityComponentPriority::Common;
    bool needLate_ = false;
    bool needFixed_ = false;
};

// The same, taken from the reference pool. Pool records live as long as the process, so their
// destruction is not logged.
class PooledProbe : public Probe {
public:
    PooledProbe() { logDelete_ = false; }
    void Clear() override {
        Journal().push_back(Tag() + ".cleared");
        Reset();
    }
};

}  // namespace game::entity_test

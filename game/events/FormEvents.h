/*
 * Pooled event records that tell listeners a UI form has opened or closed. Create takes a record
 * from the reference pool and fills it, and listeners tell the two kinds apart by Id. The opened
 * event carries the form itself, while the closed one carries only the form's type number.
 */
#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class GameUIFormLogic;

class OnFormOpenedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnFormOpenedEventArgs* Create(game::GameUIFormLogic* openedForm, int openedFormType) {
        auto* e = framework::ReferencePool::Acquire<OnFormOpenedEventArgs>();
        e->openedForm = openedForm;
        e->openedFormType = openedFormType;
        return e;
    }

    // Drops the form pointer so that a cleared record does not refer to a form that may be gone;
    // openedFormType keeps its old value until the next Create overwrites it.
    void Clear() override { openedForm = nullptr; }

    game::GameUIFormLogic* OpenedForm() const { return openedForm; }
    int OpenedFormType() const { return openedFormType; }

private:
    game::GameUIFormLogic* openedForm = nullptr;
    int openedFormType = 0;
};

class OnFormClosedEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnFormClosedEventArgs* Create(int closedFormType) {
        auto* e = framework::ReferencePool::Acquire<OnFormClosedEventArgs>();
        e->closedFormType = closedFormType;
        return e;
    }

    void Clear() override {}

    int ClosedFormType() const { return closedFormType; }

private:
    int closedFormType = 0;
};

}  // namespace game

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::testing {

// Every physics test starts from an empty scene and a fresh physics world.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Instance().Reset();
        PhysicsWorld::Instance().Reset();
    }
    void TearDown() override {
        World::Instance().Reset();
        PhysicsWorld::Instance().Reset();
    }

    // An object with one box collider of the given world size.
    static BoxCollider* MakeBox(const std::string& name, const Vector3& position,
                                const Vector3& size, int layer = 0,
                                const Quaternion& rotation = Quat::Identity()) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPositionAndRotation(position, rotation);
        auto* collider = object->AddComponent<BoxCollider>();
        collider->SetSize(size);
        return collider;
    }

    static std::string NameOf(const BoxCollider* collider) {
        return collider == nullptr ? "" : collider->GetGameObject().Name();
    }
};

}  // namespace engine::testing

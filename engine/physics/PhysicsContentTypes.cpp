/*
 * Describes the stored fields of the two physics components and registers both under their content
 * names. The field tables stand above the registration because a template specialisation must be
 * declared before its first use.
 */
#include "engine/physics/PhysicsContentTypes.h"

#include <tuple>

#include "engine/assets/ContentTypeHelpers.h"
#include "engine/assets/Record.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

template <>
struct RecordFields<BoxCollider> {
    // Each entry pairs a key with a getter and a setter, so access through it uses the setter's
    // checks and change marks instead of the raw field.
    static constexpr auto fields =
        std::make_tuple(Property("center", &BoxCollider::Center, &BoxCollider::SetCenter),
                        Property("size", &BoxCollider::Size, &BoxCollider::SetSize),
                        Property("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetIsTrigger));
};

template <>
struct RecordFields<Rigidbody> {
    static constexpr auto fields = std::make_tuple(
        Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass),
        Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity),
        Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic),
        Property("interpolate", &Rigidbody::Interpolate, &Rigidbody::SetInterpolate),
        Property("maxAngularVelocity", &Rigidbody::MaxAngularVelocity,
                 &Rigidbody::SetMaxAngularVelocity));
};

namespace {

// Both conditions are phrased as what is allowed, so a NaN, for which every comparison is false,
// fails them too. A mass of 0 is refused, an angular limit of 0 accepted.
void ValidateRigidbody(const Json& json, ReadContext& ctx) {
    RequireNumber(
        json, "mass", [](double v) { return v > 0.0; }, "expected a mass above zero", ctx);
    RequireNumber(
        json, "maxAngularVelocity", [](double v) { return v >= 0.0; },
        "expected a limit of zero or more", ctx);
}

}  // namespace

void RegisterPhysicsContentTypes() {
    AddDescribed<BoxCollider>("BoxCollider");
    AddDescribed<Rigidbody>("Rigidbody", &ValidateRigidbody);
}

}  // namespace engine

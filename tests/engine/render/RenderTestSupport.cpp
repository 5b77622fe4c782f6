/*
 * Registers the window environment with GoogleTest during static initialisation; GoogleTest then
 * owns it.
 */
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

[[maybe_unused]] ::testing::Environment* const windowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace
}  // namespace engine::testing

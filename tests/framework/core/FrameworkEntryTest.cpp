#include "framework/core/FrameworkEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace framework {
namespace {

class FirstService : public FrameworkModule {};
class SecondService : public FrameworkModule {
public:
    int Priority() const override { return 5; }
};

// What a cache of service pointers would see each time it is told to refresh.
std::vector<std::pair<bool, bool>>& Seen() {
    static std::vector<std::pair<bool, bool>> seen;
    return seen;
}

void Refresh() {
    Seen().emplace_back(FrameworkEntry::Get<FirstService>() != nullptr,
                        FrameworkEntry::Get<SecondService>() != nullptr);
}

TEST(FrameworkEntryTest, CachesAreToldAfterEveryRegistrationAndEveryFreedService) {
    Seen().clear();
    FrameworkEntry::SetServicesChangedCallback(&Refresh);
    FrameworkEntry::Register(std::make_unique<FirstService>());
    FrameworkEntry::Register(std::make_unique<SecondService>());
    FrameworkEntry::Shutdown();
    FrameworkEntry::SetServicesChangedCallback(nullptr);
    // Freed in reverse: the later service goes first, and each refresh sees what is left.
    const std::vector<std::pair<bool, bool>> expected = {
        {true, false}, {true, true}, {true, false}, {false, false}};
    EXPECT_EQ(Seen(), expected);
}

}  // namespace
}  // namespace framework

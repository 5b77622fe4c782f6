/*
 * Checks that an installed handler receives the addresses in order and that its answer becomes the
 * result of Open.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(UrlOpenerTest, AnInstalledHandlerGetsTheAddressAndAnswersForTheDesktop) {
    std::vector<std::string> opened;
    bool accept = true;
    UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return accept;
    });
    EXPECT_TRUE(UrlOpener::Open("https://a.example/x"));
    accept = false;
    EXPECT_FALSE(UrlOpener::Open("https://b.example/y"));
    // The handler captures locals by reference, so it is removed before they go out of scope.
    UrlOpener::SetHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/x", "https://b.example/y"}));
}

}  // namespace
}  // namespace engine

#pragma once

#include <string>
#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// Where the rating window sends a satisfied player: the game's page in the app store. The
// address is configuration of the build; only an https address is ever opened.
class StoreLinkSetting {
public:
    const std::string& StoreUrl() const { return storeUrl_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("storeUrl", &StoreLinkSetting::storeUrl_));
    }

private:
    std::string storeUrl_;
};

}  // namespace game

#pragma once

#include <string>
#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// The attribution service's credentials. They are configuration supplied by the publisher
// with the build, never committed and never written to a log or the analytics file: this
// record deliberately has no stream output, and nothing may print its fields.
class ReportSetting {
public:
    const std::string& AppsFlyerDevKeyIOS() const { return appsFlyerDevKeyIOS_; }
    const std::string& AppsFlyerDevKeyAndroid() const { return appsFlyerDevKeyAndroid_; }
    const std::string& AppsFlyerIosAppId() const { return appsFlyerIosAppId_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("appsFlyerDevKeyIOS", &ReportSetting::appsFlyerDevKeyIOS_),
            engine::Field("appsFlyerDevKeyAndroid", &ReportSetting::appsFlyerDevKeyAndroid_),
            engine::Field("appsFlyerIosAppId", &ReportSetting::appsFlyerIosAppId_));
    }

private:
    std::string appsFlyerDevKeyIOS_;
    std::string appsFlyerDevKeyAndroid_;
    std::string appsFlyerIosAppId_;
};

}  // namespace game

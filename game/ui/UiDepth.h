#pragma once

#include <string>

namespace framework {
class UIComponent;
}

namespace game {

// The depth layers of the UI, bottom to top. Each is one UI group of the form manager, named
// by the decimal text of its value. The values count up from 1 in this order, so a layer
// added in between moves every later one up by one.
struct UiDepth {
    static constexpr int Lowest = 1;
    static constexpr int Control = 2;
    static constexpr int Common = 3;
    static constexpr int Coin = 4;
    static constexpr int Guide = 5;
    static constexpr int Loading = 6;
    static constexpr int Highest = 7;
    static constexpr int MaxDepthValue = Highest;

    // "1" for Lowest, ..., "7" for Highest.
    static std::string GroupName(int depth) { return std::to_string(depth); }
    // Adds one group per layer (name GroupName(depth), group depth = the value); layers that
    // already have their group are left alone.
    static void AddUIGroups(framework::UIComponent& uiComponent);
};

}  // namespace game

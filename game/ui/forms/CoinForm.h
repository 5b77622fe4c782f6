#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "engine/math/MathTypes.h"
#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class BurstItemAnimator;

// The coin counter at the top of every level. A change of the total makes the number jump;
// a level's coin reward flies into the counter as a burst of coins and is credited when the
// last one lands.
class CoinForm : public GameUIFormLogic {
public:
    using Callback = std::function<void()>;

    CoinForm();
    ~CoinForm() override;

    int FormType() const override;

    // Flies burstCoinCount coins (however many coins the reward is) from burstPoint, a point
    // in the UI's world, into the counter and credits coinCount when the last one lands; then
    // onComplete. Nothing to pay calls onComplete at once. The second currency has no burst
    // of its own: callers pass 0.
    void BurstCoinAndDiamondAnimation(int coinCount, int diamondCount,
                                      const engine::Vector3& burstPoint, Callback onComplete);

    engine::Text* CoinCountText() const { return coinCountText_; }
    float ScaleDownWhenCoinCountChanged() const { return scaleDownWhenCoinCountChanged_; }
    float ScaleDurationWhenCoinCountChanged() const { return scaleDurationWhenCoinCountChanged_; }
    engine::GameObject* BurstCoinTemplate() const { return burstCoinTemplate_; }
    engine::RectTransform* BurstCoinEndPoint() const { return burstCoinEndPoint_; }
    engine::RectTransform* BurstDiamondEndPoint() const { return burstDiamondEndPoint_; }
    int BurstCoinCount() const { return burstCoinCount_; }
    float BurstCoinAnimTime() const { return burstCoinAnimTime_; }
    float BurstCoinSpawnInterval() const { return burstCoinSpawnInterval_; }
    BurstItemAnimator* BurstCoinAnimator() const { return burstCoinAnimator_.get(); }

    static constexpr auto Fields() {
        using S = CoinForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(
                engine::Field("coinCountText", &S::coinCountText_),
                engine::Field("scaleDownWhenCoinCountChanged", &S::scaleDownWhenCoinCountChanged_),
                engine::Field("scaleDurationWhenCoinCountChanged",
                              &S::scaleDurationWhenCoinCountChanged_),
                engine::Field("burstCoinTemplate", &S::burstCoinTemplate_),
                engine::Field("burstCoinEndPoint", &S::burstCoinEndPoint_),
                engine::Field("burstDiamondEndPoint", &S::burstDiamondEndPoint_),
                engine::Field("burstCoinCount", &S::burstCoinCount_),
                engine::Field("burstCoinAnimTime", &S::burstCoinAnimTime_),
                engine::Field("burstCoinSpawnInterval", &S::burstCoinSpawnInterval_),
                engine::Field("burstCoinStartSpawnRange", &S::burstCoinStartSpawnRange_),
                engine::Field("burstCoinStartControlPointRange",
                              &S::burstCoinStartControlPointRange_),
                engine::Field("burstCoinEndRange", &S::burstCoinEndRange_),
                engine::Field("burstCoinEndControlPointRange",
                              &S::burstCoinEndControlPointRange_)));
    }

protected:
    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void OnCoinCountChanged(void* sender, framework::GameEventArgs& e);
    void ShowCoinCount(int count);
    void Unsubscribe();
    // Layout units of this form's canvas to the UI's world (screen pixels).
    float WorldUnitsPerLayoutUnit() const;

    engine::Text* coinCountText_ = nullptr;
    // The scale the number jumps to on a change, and the seconds it takes to grow back to 1.
    float scaleDownWhenCoinCountChanged_ = 0.5f;
    float scaleDurationWhenCoinCountChanged_ = 0.4f;
    engine::GameObject* burstCoinTemplate_ = nullptr;
    engine::RectTransform* burstCoinEndPoint_ = nullptr;
    // Kept for a second currency; nothing flies there.
    engine::RectTransform* burstDiamondEndPoint_ = nullptr;
    int burstCoinCount_ = 10;
    // Seconds each coin flies, and seconds between two coins.
    float burstCoinAnimTime_ = 0.7f;
    float burstCoinSpawnInterval_ = 0.05f;
    // Scatter of the start and end points and push of the control points, in layout units.
    float burstCoinStartSpawnRange_ = 1.0f;
    float burstCoinStartControlPointRange_ = 2.0f;
    float burstCoinEndRange_ = 1.0f;
    float burstCoinEndControlPointRange_ = 2.0f;
    std::unique_ptr<BurstItemAnimator> burstCoinAnimator_;
    engine::TweenHandle scaleTween_;
    bool subscribed_ = false;
};

}  // namespace game

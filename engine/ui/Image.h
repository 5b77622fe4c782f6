#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class SpriteAsset;

enum class ImageType {
    Simple,
    // Only the fillAmount part of the sprite is drawn (progress bars, radial timers).
    Filled,
};

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin values per method: where the filled part starts.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A sprite drawn over the rect, tinted by the graphic's colour.
class Image : public Graphic {
public:
    // The asset path the sprite was loaded from ("Assets/Game/..."), kept for content checks
    // and for loading on demand.
    const std::string& SpritePath() const { return spritePath_; }
    void SetSpritePath(std::string path) { spritePath_ = std::move(path); }
    // Not owned; nullptr draws a plain coloured rect.
    SpriteAsset* Sprite() const { return sprite_; }
    void SetSprite(SpriteAsset* sprite) { sprite_ = sprite; }

    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    ImageFillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) { fillMethod_ = method; }
    // One of the Origin* values of the fill method, as an int.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // Clamped to [0, 1].
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills only.
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Fits the sprite inside the rect without stretching it.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Rounds the corners of the drawn rect by this radius, in reference pixels of the canvas
    // (the rect's own units); 0 keeps them square. A negative radius counts as 0, and no
    // corner is drawn rounder than half the rect's shorter side. A filled image is cut out of
    // the rounded shape of its whole rect, so a progress bar keeps the ends of its track.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius);

private:
    std::string spritePath_;
    SpriteAsset* sprite_ = nullptr;
    ImageType type_ = ImageType::Simple;
    ImageFillMethod fillMethod_ = ImageFillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.0f;
};

}  // namespace engine

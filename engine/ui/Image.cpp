#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetCornerRadius(float radius) {
    // Written so that NaN from bad content lands on square corners as well.
    cornerRadius_ = radius > 0.0f ? radius : 0.0f;
}

}  // namespace engine

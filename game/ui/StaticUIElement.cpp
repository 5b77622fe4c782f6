#include "game/ui/StaticUIElement.h"

namespace game {

void StaticUIElement::OnInit(void* /*userData*/) {
    cacheTransform_ = &GetTransform();
}

}  // namespace game

#include "game/ui/GameUIForm.h"

namespace game {

void GameUIForm::OnOpen(void* /*userData*/) {}

}  // namespace game

#include "game/level/game_controller.h"

void GameController::ResetStatics() {
    level_number = 1;
    collect_required = 0;
    lastLoadedSpriteHandle.reset();
}

void GameController::hide_cart_full_txt() {}

void GameController::TimeUp() {}

void GameController::OnLevelEnded() {}

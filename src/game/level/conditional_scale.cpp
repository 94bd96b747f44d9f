/*
 * Both methods replace the object's local scale, so the last call wins.
 */
#include "game/level/conditional_scale.h"

#include "engine/core/game_object.h"

void ConditionalScale::awake() {
    game_object().set_local_scale(glm::vec3(runtimeScale));
}

void ConditionalScale::ApplyEditorScale() {
    game_object().set_local_scale(glm::vec3(editorScale));
}

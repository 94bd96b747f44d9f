/*
 * Polls the preferences every frame and, when they give a save notice, shows the banner with the
 * translated text, then hides it after kShownSeconds.
 */
#include "game/frontend/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/frontend/translation_control.h"

void SaveNotice::update() {
    // The parts are tested first, so no notice is taken while there is nothing to show it on.
    if (!banner || !text || !hw::PlayerPrefs::Instance().TakeSaveNotice()) return;
    text->text = TranslationControl::TranslatePersistent(kText);
    banner->set_active(true);
    start_routine(HideLater());
}

hw::Routine SaveNotice::HideLater() {
    co_await hw::wait_seconds(kShownSeconds);
    banner->set_active(false);
}

/*
 * Forwards a part's destruction to SkinsControl, which then lowers the address's usage count.
 */
#include "game/cosmetics/skin_prefab_instance.h"

#include "game/cosmetics/skins_control.h"

void SkinPrefabInstance::on_destroy() {
    SkinsControl::NotifyInstanceDestroyed(address, handle);
}

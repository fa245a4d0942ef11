#include "game/app/game.h"

#include "engine/media/sound_manager.h"
#include "game/app/services.h"

int gcGame::playSound (const char* name)
{
    ZCSoundManager* manager = gcServices::getSoundManager ();
    return manager != nullptr ? manager->play ("sounds", name) : -1;
}

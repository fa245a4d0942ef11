/*
 * Ties each option event to a handler of this object. The bindings are made in the base
 * constructor, so they are in place before the constructor body of a derived class runs.
 */
#include "game/app/options_listener.h"

gOptionsListener::gOptionsListener ()
{
    // The handlers are virtual: the thunks reach the overrides.
    listen (EV_OPTION_SOUND_VOLUME, this, thunk<&gOptionsListener::onSoundVolumeChanged>);
    listen (EV_OPTION_MUSIC_VOLUME, this, thunk<&gOptionsListener::onMusicVolumeChanged>);
    listen (EV_OPTION_FULLSCREEN, this, thunk<&gOptionsListener::onFullscreenChanged>);
    listen (EV_OPTION_GAME_CURSOR, this, thunk<&gOptionsListener::onGameCursorChanged>);
    listen (EV_OPTION_CARD_FACES, this, thunk<&gOptionsListener::onCardFacesChanged>);
    listen (EV_OPTION_CARD_BACK, this, thunk<&gOptionsListener::onCardBackChanged>);
}

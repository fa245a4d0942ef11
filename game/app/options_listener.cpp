#include "game/app/options_listener.h"

gOptionsListener::gOptionsListener ()
{
    listen (EV_OPTION_SOUND_VOLUME, this, &gOptionsListener::soundVolume);
    listen (EV_OPTION_MUSIC_VOLUME, this, &gOptionsListener::musicVolume);
    listen (EV_OPTION_FULLSCREEN, this, &gOptionsListener::fullscreen);
    listen (EV_OPTION_GAME_CURSOR, this, &gOptionsListener::gameCursor);
    listen (EV_OPTION_CARD_FACES, this, &gOptionsListener::cardFaces);
    listen (EV_OPTION_CARD_BACK, this, &gOptionsListener::cardBack);
}

void gOptionsListener::soundVolume (void* listener) { static_cast<gOptionsListener*> (listener)->onSoundVolumeChanged (); }
void gOptionsListener::musicVolume (void* listener) { static_cast<gOptionsListener*> (listener)->onMusicVolumeChanged (); }
void gOptionsListener::fullscreen (void* listener) { static_cast<gOptionsListener*> (listener)->onFullscreenChanged (); }
void gOptionsListener::gameCursor (void* listener) { static_cast<gOptionsListener*> (listener)->onGameCursorChanged (); }
void gOptionsListener::cardFaces (void* listener) { static_cast<gOptionsListener*> (listener)->onCardFacesChanged (); }
void gOptionsListener::cardBack (void* listener) { static_cast<gOptionsListener*> (listener)->onCardBackChanged (); }

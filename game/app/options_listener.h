// A listener of the option events (volumes, full screen, cursor, card faces
// and back): six handlers, empty here, that the game object and the deck
// override.
#pragma once

#include "engine/core/notifier.h"

class gOptionsListener : public ZEK::gListener
{
public:
    // Binds the six option events to the handlers below (an id already bound
    // keeps its first handler). Does not register with a bus.
    gOptionsListener ();
    virtual ~gOptionsListener () = default;

    virtual void onSoundVolumeChanged () {}
    virtual void onMusicVolumeChanged () {}
    virtual void onFullscreenChanged () {}
    virtual void onGameCursorChanged () {}
    virtual void onCardFacesChanged () {}
    virtual void onCardBackChanged () {}
};

// What the player sees while the loader thread prepares the game: a
// background, a logo and an animation, with full-screen splash pictures on
// top that fade away one after the other, each after a fixed time or at once
// on a key press. Once every splash is gone the screen also updates and
// draws the main window manager, so that the windows the loader opens
// already show behind it. Made, updated and drawn on the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/loader.h"
#include "engine/core/object_list.h"
#include "engine/media/animation.h"
#include "engine/media/sprite.h"

namespace ZEK
{
class ZC_QUAD;
}

class gcLoadingScreen : public ZEK::ZC_LOADER
{
public:
    // The description in the repository; a missing one ends the process.
    static constexpr const char* kDescription = "data/share/main/other screen_loading.xml";

    // The base with fn, then the description is read and the splash
    // pictures are loaded from their files (before the loader starts).
    explicit gcLoadingScreen (ThreadFunction fn);
    // Gives the backdrop's and the splashes' textures back to the renderer.
    ~gcLoadingScreen () override;

    // Starts the loader thread, then the animation.
    void start () override;
    // Once the loader reached 100 and every splash was dismissed; stays set.
    bool isDone () override;
    void draw () override;
    void update () override;

    // The textures of background, logo and animation.
    void loadResources ();
    void releaseResources ();
    // Dismisses the current splash (a key or button press while loading).
    void skipSplash ();
    // Starts the fade-out of the splash at splashIndex; false when there is none.
    bool startNextSplash ();

    ZEK::G_SPRITE background;
    ZEK::G_SPRITE logo;
    ZEK::G_ANIMATION animation;
    float fadeTime = 0.2f;   // seconds a splash takes to fade out
    float splashTime = 2.0f; // seconds a splash stays
    // One colour behind each splash; without "back_color" it holds no
    // texture of its own and is neither drawn nor released.
    ZEK::G_SPRITE backdrop;
    std::vector<ZEK::ZC_QUAD*> splashes; // owned, in file order
    uint8_t done = 0;
    int32_t splashIndex = 0; // the first splash not yet dismissed
    float splashTimer = 0.0f;
    ZEK::ZC_BASE_LIST fades;

    // The very first update of the program does nothing (its frame time
    // covers the start-up, not a shown frame).
    static inline uint8_t skipFirstUpdate = 1;

private:
    bool allSplashesGone () const { return splashIndex >= int32_t (splashes.size ()); }
    bool hasBackdrop () const { return backdrop.isLoaded (); }
};

/*
 * Puts the windows on screen once loading is done: update and draw reach the window manager only
 * when progress is at least 100 and the lock is free.
 */
#include "game/app/loading_screen.h"

#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"

gcLoadingScreen::gcLoadingScreen (ThreadFunction fn) : ZC_LOADER (fn)
{
    const char name[] = "data/share/main/other screen_loading.xml";
    ZEK::checkXmlLoaded (g_repository->acquireXml (name), name);
    g_repository->releaseByName (name);
}

void gcLoadingScreen::update ()
{
    // A held lock skips this frame rather than blocking the caller; the next frame tries again.
    if (progress < 100 || !lock.try_lock ())
        return;
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->update ();
    lock.unlock ();
}

void gcLoadingScreen::draw ()
{
    if (progress < 100 || !lock.try_lock ())
        return;
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->draw ();
    lock.unlock ();
}

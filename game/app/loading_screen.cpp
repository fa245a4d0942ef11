#include "game/app/loading_screen.h"

#include "engine/ui/window_manager.h"
#include "game/app/services.h"

gcLoadingScreen::gcLoadingScreen (ThreadFunction fn) : ZC_LOADER (fn) {}

void gcLoadingScreen::update ()
{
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

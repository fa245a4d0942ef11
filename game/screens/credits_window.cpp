/*
 * Hides the credits window on its one button, ignoring other control ids.
 */
#include "game/screens/credits_window.h"

#include "engine/ui/window_manager.h"

KT_WINDOW_CREDITS::~KT_WINDOW_CREDITS () = default;

void KT_WINDOW_CREDITS::onButton (int controlId)
{
    if (controlId == kOk)
        ZCWindowManager::hideWindow (*this, false);
}

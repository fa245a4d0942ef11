#include "game/screens/credits_window.h"

#include "engine/ui/window_manager.h"

KT_WINDOW_CREDITS::~KT_WINDOW_CREDITS () = default;

void KT_WINDOW_CREDITS::onButton (int controlId)
{
    if (controlId == 1)
        ZCWindowManager::hideWindow (*this, false);
}

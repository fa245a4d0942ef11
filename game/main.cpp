// The card game's executable: registers the game's main function with the
// framework, which calls it from main.
#include "engine/platform/application.h"

namespace
{
int gameOnTick (intptr_t) { return 1; }
int gameOnFrame (intptr_t) { return 1; }
int gameOnKeyDown (intptr_t) { return 1; }
int gameOnKeyUp (intptr_t) { return 1; }
int gameOnMouseMove (intptr_t) { return 1; }
int gameOnActivate (intptr_t) { return 1; }
int gameOnDeactivate (intptr_t) { return 1; }

int gameOnInit (intptr_t)
{
    g_app->tickRateLimit = 60;
    g_app->drawRateLimit = 60;
    return 1;
}

int gameOnClose (intptr_t)
{
    g_app->running = false;
    return 1;
}

void freeSlot (ZCCallback*& slot)
{
    delete slot;
    slot = nullptr;
}

int gameOnRunEnd (intptr_t)
{
    g_app->shutdown ();
    for (ZCCallback** slot : {&g_onTick, &g_onFrame, &g_onInit, &g_onKeyDown, &g_onKeyUp, &g_onMouseMove,
                              &g_onRunEnd, &g_onClose, &g_onActivate, &g_onDeactivate})
        freeSlot (*slot);
    return 1;
}

ZCCallback* makeSlot (ZCCallback::Function function)
{
    return ZCCallback::create (function, nullptr, 0);
}

int gameMain (intptr_t)
{
    g_app = ZCApplication::instance ();
    g_onTick = makeSlot (gameOnTick);
    g_onFrame = makeSlot (gameOnFrame);
    g_onInit = makeSlot (gameOnInit);
    g_onKeyDown = makeSlot (gameOnKeyDown);
    g_onKeyUp = makeSlot (gameOnKeyUp);
    g_onMouseMove = makeSlot (gameOnMouseMove);
    g_onRunEnd = makeSlot (gameOnRunEnd);
    freeSlot (g_onClose);
    g_onClose = makeSlot (gameOnClose);
    g_onActivate = makeSlot (gameOnActivate);
    g_onDeactivate = makeSlot (gameOnDeactivate);

    if (g_app->init ("") < 0)
        return -100500;
    g_app->run ();
    return 100500;
}

ZCMainRegistrar registrar (gameMain, "", "");
}

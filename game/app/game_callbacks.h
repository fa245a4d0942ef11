// The game's spine: its main function and the callbacks through which the
// application framework drives it: start-up and the loading screen, the
// loader thread's load, the switch to the game, every frame and input event,
// focus changes and the teardown at the end of the run.
#pragma once

#include <cstdint>

class gcLoadingScreen;
namespace ZEK
{
class ZC_LOADER;
}

// 0 while the loading screen runs, 1 once the game runs (only the switch
// changes it).
extern int g_gameState;
// Made by gameOnInit; deleted by the switch.
extern gcLoadingScreen* g_loadingScreen;

// g_onMain: 100500 after a normal run, -100500 when the framework's init fails.
int gameMain (intptr_t);
int gameOnInit (intptr_t);
int gameOnFrame (intptr_t);
int gameOnKeyDown (intptr_t key);
int gameOnKeyUp (intptr_t key);
int gameOnMouseMove (intptr_t);
int gameOnActivate (intptr_t);
int gameOnDeactivate (intptr_t);
int gameOnClose (intptr_t);
int gameOnRunEnd (intptr_t);
// The loader thread's function: 1, or -112 for a failed load.
int gameLoad (ZEK::ZC_LOADER* loader);
// Part of the switch: the current player selected on the main thread, the
// window's title from "windowtitle".
int gameSetWindowTitle ();
// The start-up mounts: the resources folder itself, "data",
// "data/share/main/other", "data/share/image/gui", "data/share/image/title".
void mountStartupGroups ();

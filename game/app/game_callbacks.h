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
// True when the resources folder itself mounted (it holds files of its own).
bool mountStartupGroups ();

// gameMain's callbacks in their slots, the framework's own close callback
// freed first.
void gameInstallCallbacks ();

// The load's work after its first progress, each step under the loader's
// lock when a loader is given: the game object's init, its menu and
// gameplay resources, the main windows refreshed. Null on success, else the
// name of the step that failed.
const char* gameLoadResources (ZEK::ZC_LOADER* loader);
// The first screen: the level of the command line's "level" (its result),
// else the main menu (true).
bool gameShowFirstScreen (ZEK::ZC_LOADER* loader);
// The current player selected again, on the calling thread, so that its
// options apply there.
void gameSelectPlayer ();

// The edition's "url_file", then its "exe_file", each opened with open as
// the program folder joined with the text. An empty text opens nothing; an
// absolute one, or one with a ".." component, opens nothing and is named on
// stderr.
void gameRunExitActions (bool (*open) (const char* target));

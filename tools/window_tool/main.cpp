// window_tool: shows a GUI headless (or on OpenGL with --gl), drives it by a
// script of input and frame lines and prints what happened.
//
//   window_tool gui DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]...
//                   [--strings RESOURCE] [--set NAME] [--gl]
//   window_tool window DIR (DESCRIPTION | --file PATH) SCRIPT [the options of gui]
//   window_tool pages DIR LAYOUT SCRIPT [--gui DESCRIPTION] [--mount GROUP]... [--gl]
//   window_tool pages DIR - SCRIPT --pack FOLDER [--mount GROUP]... [--gl]
//   window_tool manager DIR LIST SCRIPT [--mount GROUP]... [--strings RESOURCE] [--gl]
//   window_tool tutorial DIR SCRIPT [--scenario RES] [--list RES] [--player RES] [--gl]
//   window_tool hud DIR SCRIPT [--edition NAME] [--list RESOURCE] [--gl]
//   window_tool game DIR SCRIPT [--level PATH] [--seed N] [--gl]
//
// DIR is the folder that holds Resources/.
#include "engine/os/events.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/game_verb.h"
#include "tools/window_tool/gui_verb.h"
#include "tools/window_tool/hud_verb.h"
#include "tools/window_tool/manager_verb.h"
#include "tools/window_tool/pages_verb.h"
#include "tools/window_tool/tutorial_verb.h"
#include "tools/window_tool/window_verb.h"

namespace
{
const char kUsage[] =
    "usage: window_tool gui DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]... [--strings RESOURCE]\n"
    "                       [--set NAME] [--gl]\n"
    "       window_tool window DIR (DESCRIPTION | --file PATH) SCRIPT [the options of gui]\n"
    "       window_tool pages DIR LAYOUT SCRIPT [--gui DESCRIPTION] [--mount GROUP]... [--gl]\n"
    "       window_tool pages DIR - SCRIPT --pack FOLDER [--mount GROUP]... [--gl]\n"
    "       window_tool manager DIR LIST SCRIPT [--mount GROUP]... [--strings RESOURCE] [--gl]\n"
    "       window_tool tutorial DIR SCRIPT [--scenario RES] [--list RES] [--player RES] [--gl]\n"
    "       window_tool hud DIR SCRIPT [--edition NAME] [--list RESOURCE] [--gl]\n"
    "       window_tool game DIR SCRIPT [--level PATH] [--seed N] [--gl]\n";
}

int main (int argc, char** argv)
{
    // The scripts own the pointer and the keys: with --gl on a shared
    // display, the real pointer's events would land between their lines.
    os::setSystemInputIgnored (true);
    return ZEK::runToolVerb (argc, argv, kUsage,
                             {{"gui", runGui}, {"window", runWindow}, {"pages", runPages}, {"manager", runManager},
                              {"tutorial", runTutorial}, {"hud", runHud}, {"game", runGame}});
}

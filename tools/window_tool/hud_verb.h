// window_tool hud DIR SCRIPT [--edition NAME] [--list RESOURCE] [--gl]
#pragma once

// argv holds the arguments after the verb. 0, 1 (a bad script line, or data
// that does not load), 2 (usage) or 3 (no OpenGL context); a broken list
// ends the tool with status 255.
int runHud (int argc, char** argv);

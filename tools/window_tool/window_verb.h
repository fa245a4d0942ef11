// window_tool window DIR (DESCRIPTION | --file PATH) SCRIPT [--mount GROUP]...
//                    [--strings RESOURCE] [--set NAME] [--gl]
#pragma once

// argv holds the arguments after the verb. 0, 1 (a bad script line or data
// that does not load), 2 (usage) or 3 (no OpenGL context).
int runWindow (int argc, char** argv);

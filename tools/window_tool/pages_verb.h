// window_tool pages DIR LAYOUT SCRIPT [--gui DESCRIPTION] [--mount GROUP]... [--gl]
// window_tool pages DIR - SCRIPT --pack FOLDER [--mount GROUP]... [--gl]
#pragma once

// argv holds the arguments after the verb. 0, 1 (a bad script line or data
// that does not load), 2 (usage) or 3 (no OpenGL context).
int runPages (int argc, char** argv);

// window_tool game DIR SCRIPT [--level PATH] [--gl]
#pragma once

// argv holds the arguments after the verb. 0, 1 (a bad script line or a
// failed start-up step, named on stderr), 2 (usage) or 3 (no OpenGL
// context); a missing description ends the tool with status 255.
int runGame (int argc, char** argv);

// window_tool manager DIR LIST SCRIPT [--mount GROUP]... [--strings RESOURCE] [--gl]
#pragma once

// argv holds the arguments after the verb. 0, 1 (a bad script line or data
// that does not load), 2 (usage) or 3 (no OpenGL context); a missing or
// broken list or description ends the tool with status 255.
int runManager (int argc, char** argv);

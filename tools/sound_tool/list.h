// sound_tool list: the groups and entries of a sound description, and with
// --load the kind of sound each entry gets in the running game.
#pragma once

// argv holds the arguments after the verb: the exit status.
int runList (int argc, char** argv);

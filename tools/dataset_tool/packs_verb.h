// dataset_tool packs: the level-pack catalogue loaded as the game loads it.
#pragma once

// args: DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition
// NAME]. Exit 0, 1 when the set-up fails, 2 usage; a missing pack
// description or level file ends the tool as it ends the game (the
// resource named on stderr).
int runPacks (int argc, char** argv);

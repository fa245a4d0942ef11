// dataset_tool settings: the game's start-up settings as the services record
// reads them on DIR (taken from where the tool started), for a desktop of
// W x H (--desktop; else the display's size, else 1024 x 768).
//
// The main repository and the four start-up groups are mounted, then the
// services' init ("game.plist") and resource list run; stdout then holds,
// each a kind and TAB-separated key=value fields (flags 0/1):
//   settings lang edition chain first_run fullscreen player_hash
//   folder path                        the user-data folder
//   mounted name                       each list folder that mounted, in list order
//   language folder
//   face id file                       the card-faces table, ids ascending
//   display width height left_right top_bottom
//   bar sprite hot_spot x y width height   the side-bar draws in order (tile|line)
//
// Exit 0; 1 when init or the resource list answers false (stdout empty,
// stderr names the step); 2 usage. A missing ears.xml ends the process as it
// ends the game.
#pragma once

int runSettings (int argc, char** argv);

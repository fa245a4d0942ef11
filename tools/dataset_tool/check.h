// dataset_tool check: every description of a Resources folder, loaded and
// acquired as the game will.
//
// The folder is mounted as the game mounts it at start-up (the main
// repository, "data", "data/share/main/other", "data/share/image/gui",
// "data/share/image/title", the language folder of game.plist, the resource
// list, then Pack01, Pack02, ... up to the first missing one, each with its
// own list, loaded by the level-pack catalogue once its files are found).
// Every description is acquired before an engine reader sees it, so a
// missing one is reported instead of ending the run; textures decode on
// a recording device, sounds on OpenAL's null backend (ALSOFT_DRIVERS=null
// unless set).
//
// stdout:
//   ok KIND N                   per kind without a problem, in the order
//                               settings, edition, group, string, font,
//                               sprite, faces, sound, effect, gameplay,
//                               player, pack, level, gui, window, dialog,
//                               trophy, store, leaderboard, tutorial, hud,
//                               gamewindow, screens, shop, options,
//                               trophygrid, layout; N the items checked (for
//                               tutorial, the steps; for hud, the distinct
//                               windows; for gamewindow, the distinct
//                               descriptions made; for screens, the menu
//                               screens found; for shop, options and
//                               trophygrid, the windows checked; for
//                               layout, the screens laid out).
//                               A kind with a problem has no ok line.
//   missing NAME                a resource the data set names but lacks
//   bad NAME: REASON            a resource that breaks a rule
//   dataset: N resources, E problems
//                               N distinct resources and groups looked at
#pragma once

// args: DIR (the folder that holds Resources/). Exit 0 without a problem, 1
// with one (or when DIR holds no Resources folder: nothing is made there),
// 2 usage.
int runCheck (int argc, char** argv);

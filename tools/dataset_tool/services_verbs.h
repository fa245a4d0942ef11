// dataset_tool trophies, store and services: the game's service descriptions
// read the way the game reads them, with what they answer to the calls the
// game makes.
//
// DIR is mounted as `check` mounts it (the main repository, the start-up
// groups, game.plist's language folder and the resource list; no packs),
// archives opened with the engine's password or --password TEXT, and the
// edition is game.plist's or --edition NAME. DIR is taken from where the tool
// started.
//
// stdout: one line per record, its kind, then TAB-separated key=value fields
// in a fixed order, each value as it stands (C locale; flags 0/1; floats
// %.9g). The ad networks' settings beyond "name" may hold provider keys and
// are never printed.
//
// Exit 0; 1 when the set-up fails or a description is missing or unreadable
// (stderr names it); 2 usage.
#pragma once

// trophies DIR [EVENT|reset]...
//   The edition's "trophies" description:
//     trophy index name gc_id desc bonus conditions open closed
//     condition trophy name type op value   (type and op as codes)
//   EVENT is TROPHY=TYPE:VALUE[:NAME] (TYPE bool, float, int or uint; VALUE
//   read as a condition's "value" of that type):
//     update trophy ratio result got         (ratio of the first condition, - for none)
//   reset: every trophy not got again; prints "reset".
int runTrophies (int argc, char** argv);

// store DIR [NAME:COUNT|store.ITEM.PROP]...
//   "data/share/main/other shop_items.xml", every item in pre-order:
//     item at depth name price value endless annotation image   (depth 1: top level)
//   NAME:COUNT: find name count at   (at: the found item's position, - for none)
//   store.ITEM.PROP (any text beginning with "store"): the HUD link lookup:
//     link path found text
int runStore (int argc, char** argv);

// services DIR [--ads RESOURCE] [NAME]...
//   leaderboard name id   per entry in name order, when the edition names a file
//   id name id            per NAME
//   --ads: network index name id per child, then the manager loads them
//   ads registered request
//   gamecenter authenticated
int runServices (int argc, char** argv);

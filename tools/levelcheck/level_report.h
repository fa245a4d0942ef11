// What levelcheck reports about a level, shared with the data-set checker and
// its preview: the data rules the game relies on, and the printed state of a
// laid-out board.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/testing/board_driver.h"

// Every breach of the data rules of a "level" element, one text each (no
// "warning: " prefix); empty for a sound level.
std::vector<std::string> levelWarnings (const pugi::xml_node& level);

// The "level", "card", "stock", "pile", "label" and "state" lines of the
// board the driver laid out from level.
void printLevelState (FILE* out, gcBoardDriver& driver, const pugi::xml_node& level, bool chain);

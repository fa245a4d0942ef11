// What levelcheck reports about a level, shared with the data-set checker and
// its preview: the data rules the game relies on, the printed state of a
// laid-out board, and the lines of a level the gameplay plays.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/testing/board_driver.h"
#include "game/testing/gameplay_driver.h"

// Every breach of the data rules of a "level" element, one text each (no
// "warning: " prefix); empty for a sound level.
std::vector<std::string> levelWarnings (const pugi::xml_node& level);

// The "level", "card", "stock", "pile", "label" and "state" lines of the
// board laid out from level; ended: the stock ran out with no pass left.
void printLevelState (FILE* out, gcBoard& board, const pugi::xml_node& level, bool chain, bool ended);
// The same lines of the board the driver laid out.
void printLevelState (FILE* out, gcBoardDriver& driver, const pugi::xml_node& level, bool chain);

// After the n-th move (from 1), which ran frames frames: "step n=N frames=F
// score=S actions=A mult=M money=P paused=C move=MOVE", the level's
// properties, the current player's money ("-" without a player) and the
// gameplay's pause count.
void printGameplayStep (FILE* out, int n, int frames, gcGameplay& gameplay, const gGameplayMove& move);
// "player KEY=VALUE ..." with every counter of the current player in key
// order (no line without a player), then "history POINTS:TYPE,..." with
// the gameplay's score history, "-" for no bonus ("history -" when empty).
void printGameplayResult (FILE* out, gcGameplay& gameplay);

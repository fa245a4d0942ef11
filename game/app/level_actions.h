// The level's actions: what the HUD, the windows' data and the scripts ask
// of the gameplay by text ("level_pause", "level_open NAME"), and the game's
// own code by id. One table holds each action's text, whether a word follows
// it, and the gameplay operation that carries it out; the router, the game's
// own calls and the data check all read it.
#pragma once

#include <string>
#include <string_view>

class gcGameplay;

enum class gLevelAction
{
    useJoker,
    useShuffle,
    takeFromAddDeck,
    closeLevels,
    closeMainMenu,
    pause,
    resume,
    restart,
    blockInput,
    unblockInput,
    nextLevel,
    undo,
    open,   // takes the name of the window to show
    count,
};

struct gLevelActionEntry
{
    gLevelAction id;
    const char* name;
    // One word follows the name after a blank: "level_open NAME".
    bool takesArgument;
    // argument: the word after the name; empty for an action that takes none.
    void (*run) (gcGameplay& gameplay, const std::string& argument);
};

// The entry of that id (not count).
const gLevelActionEntry& levelAction (gLevelAction id);
// The entry whose name is exactly name, or null.
const gLevelActionEntry* findLevelAction (std::string_view name);
// The entry a text asks for, as the gameplay reads it: the name alone, or
// the name, blanks and one word (argument) for an action that takes one.
// Null for any other text: the gameplay ignores it.
const gLevelActionEntry* parseLevelAction (const std::string& text, std::string& argument);

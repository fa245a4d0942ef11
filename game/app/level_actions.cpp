/*
 * Finds level actions by id or by text in one constant table and leaves running them to the
 * caller, through the entry's run pointer. parseLevelAction isolates the name, looks it up with
 * findLevelAction and then checks that an argument is present exactly when the entry wants one.
 * Lookup by id indexes the table directly, so the table must keep the enum's order, which is
 * checked at compile time.
 */
#include "game/app/level_actions.h"

#include <cstddef>
#include <deque>
#include <iterator>

#include "engine/data/strings.h"
#include "game/app/gameplay.h"

namespace
{
// In the order of gLevelAction.
constexpr gLevelActionEntry kActions[] = {
    {gLevelAction::useJoker, "level_use_joker", false, [] (gcGameplay& g, const std::string&) { g.useJoker (); }},
    {gLevelAction::useShuffle, "level_use_shuffle", false, [] (gcGameplay& g, const std::string&) { g.useShuffle (); }},
    {gLevelAction::takeFromAddDeck, "level_take_from_add_deck", false,
     [] (gcGameplay& g, const std::string&) { g.takeFromAddDeck (); }},
    {gLevelAction::closeLevels, "level_close_levels", false, [] (gcGameplay& g, const std::string&) { g.closeToLevels (); }},
    {gLevelAction::closeMainMenu, "level_close_main_menu", false,
     [] (gcGameplay& g, const std::string&) { g.closeToMainMenu (); }},
    {gLevelAction::pause, "level_pause", false, [] (gcGameplay& g, const std::string&) { g.pause (); }},
    {gLevelAction::resume, "level_resume", false, [] (gcGameplay& g, const std::string&) { g.resume (); }},
    {gLevelAction::restart, "level_restart", false, [] (gcGameplay& g, const std::string&) { g.restart (); }},
    {gLevelAction::blockInput, "level_block_input", false, [] (gcGameplay& g, const std::string&) { g.blockInput (); }},
    {gLevelAction::unblockInput, "level_unblock_input", false, [] (gcGameplay& g, const std::string&) { g.unblockInput (); }},
    {gLevelAction::nextLevel, "level_next_level", false, [] (gcGameplay& g, const std::string&) { g.nextLevel (); }},
    {gLevelAction::undo, "level_undo", false, [] (gcGameplay& g, const std::string&) { g.undo (); }},
    {gLevelAction::open, "level_open", true, [] (gcGameplay& g, const std::string& name) { g.openWindow (name); }},
};

constexpr bool inIdOrder ()
{
    for (size_t i = 0; i < std::size (kActions); ++i)
        if (static_cast<size_t> (kActions[i].id) != i)
            return false;
    // The loop catches swapped entries; the size check catches an id added to the enum without an
    // entry.
    return std::size (kActions) == static_cast<size_t> (gLevelAction::count);
}
static_assert (inIdOrder (), "one entry for every level action, in the order of the ids");
}

const gLevelActionEntry& levelAction (gLevelAction id)
{
    return kActions[static_cast<size_t> (id)];
}

const gLevelActionEntry* findLevelAction (std::string_view name)
{
    for (const gLevelActionEntry& entry : kActions)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

const gLevelActionEntry* parseLevelAction (const std::string& text, std::string& argument)
{
    // Cleared first, so the argument is empty on every refusal and for actions that take none.
    argument.clear ();
    const size_t blank = text.find (' ');
    // Without a blank, find gives npos and substr keeps the whole text.
    const gLevelActionEntry* entry = findLevelAction (std::string_view (text).substr (0, blank));
    // "level_open" alone and "level_pause now" are both refused here.
    if (entry == nullptr || entry->takesArgument != (blank != std::string::npos))
        return nullptr;
    if (!entry->takesArgument)
        return entry;
    const std::deque<std::string> words = ZEK::splitString (text, ' ', true);
    // "level_open map extra" splits into three words and is refused.
    if (words.size () != 2)
        return nullptr;
    argument = words[1];
    return entry;
}

// The services' descriptions, read by the services' own readers:
//   - trophy: each edition's trophy file holds the game's trophies once
//     each, every one with a single nameless condition that its event can
//     meet (an int ">=" of a non-zero count; a flag met by true alone for
//     the two "all levels" trophies), both images and its name and
//     description keys;
//   - store: shop_items.xml sells the four boosters; along a chain of tiers
//     of one name "value" rises and an endless tier comes last; every item's
//     image, name and annotation key exist;
//   - leaderboard: each edition's leaderboard file gives "money" and
//     "score" an id.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/services/leaderboards.h"
#include "engine/services/store_items.h"
#include "engine/services/trophies.h"
#include "tools/common/headless/game_files.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kStringTable[] = "strings.xml";
const char kShopItems[] = "data/share/main/other shop_items.xml";

// The trophies the game feeds with events; the two "all levels" ones take a
// flag, every other one a count.
const char* const kTrophies[] = {
    "trophy_reshuffle_01",           "trophy_reshuffle_02",           "trophy_reshuffle_03",
    "trophy_joker_01",               "trophy_joker_02",               "trophy_joker_03",
    "trophy_slots",                  "trophy_mulligan",               "trophy_scores_max_01",
    "trophy_scores_max_02",          "trophy_scores_max_03",          "trophy_scores_01",
    "trophy_scores_02",              "trophy_scores_03",              "trophy_levels_all_normalmode",
    "trophy_levels_all_hardmode",    "trophy_packs_normalmode_01",    "trophy_packs_normalmode_02",
    "trophy_packs_normalmode_03",    "trophy_packs_hardmode_01",      "trophy_packs_hardmode_02",
    "trophy_packs_hardmode_03",      "trophy_packs_max_normalmode_01", "trophy_packs_max_normalmode_02",
    "trophy_packs_max_normalmode_03", "trophy_packs_max_hardmode_01",  "trophy_packs_max_hardmode_02",
    "trophy_packs_max_hardmode_03"};
const char* const kFlagTrophies[] = {"trophy_levels_all_normalmode", "trophy_levels_all_hardmode"};

// What the shop must sell: the boosters the game buys by name.
const char* const kBoosters[] = {"player_joker_amount", "player_shuffle_amount", "player_undo_amount",
                                 "player_slots_amount"};
const char* const kLeaderboards[] = {"money", "score"};

// strings.xml's keys; none when it does not read (the string kind reports that).
struct Keys
{
    std::set<std::string> keys;
    bool have = false;

    void require (CheckState& state, const char* kind, const std::string& resource, const std::string& what,
                  const std::string& key) const
    {
        if (have && !keys.count (key))
            state.report.bad (kind, resource, what + ": \"" + key + "\" is no key of " + kStringTable);
    }
};

Keys readKeys (CheckEngine& engine)
{
    Keys keys;
    keys.have = readStringKeys (engine, keys.keys);
    return keys;
}

// Each texture once, acquired as the windows will; problems go to kind.
void requireTexture (CheckEngine& engine, CheckState& state, std::set<std::string>& seen, const char* kind,
                     const std::string& name, const std::string& owner)
{
    if (!name.empty () && !seen.insert (name).second)
        return;
    engine.acquireTexture (state.report, kind, name, owner);
}

// The distinct resources the editions name under key; an edition naming none
// is a problem of kind.
std::vector<std::string> editionFiles (CheckState& state, const char* kind, std::string CheckEdition::*file)
{
    std::vector<std::string> names;
    for (const CheckEdition& edition : state.editions)
    {
        const std::string& name = edition.*file;
        if (name.empty ())
            state.report.bad (kind, dataset::kEditions, "edition \"" + edition.name + "\" names no " + kind + " file");
        else if (std::find (names.begin (), names.end (), name) == names.end ())
            names.push_back (name);
    }
    return names;
}

bool isFlagTrophy (const std::string& name)
{
    for (const char* flag : kFlagTrophies)
        if (name == flag)
            return true;
    return false;
}

// The one condition of a trophy, as its event will be judged.
void checkCondition (CheckState& state, const std::string& file, const ZEK::G_TROPHY& trophy,
                     const pugi::xml_node& element)
{
    const std::string what = "trophy \"" + trophy.name + "\"";
    if (trophy.conditions.size () != 1)
    {
        state.report.bad ("trophy", file,
                          what + " has " + std::to_string (trophy.conditions.size ())
                              + " complete conditions, not 1: it can never be got");
        return;
    }
    const ZEK::G_TROPHY_CONDITION& condition = trophy.conditions[0];
    if (!condition.name.empty ())
    {
        state.report.bad ("trophy", file, what + ": the condition is named \"" + condition.name
                                              + "\", so the game's nameless event never meets it");
        return;
    }
    // The reader takes an unknown type or operator silently for another one:
    // the texts themselves must be the intended ones.
    pugi::xml_node node = element.child ("condition");
    while (node && !(node.attribute ("value_type") && node.attribute ("value") && node.attribute ("operator")))
        node = node.next_sibling ();
    const std::string type = node.attribute ("value_type").value ();
    const std::string op = node.attribute ("operator").value ();
    if (isFlagTrophy (trophy.name))
    {
        ZEK::G_TROPHY_CONDITION yes, no;
        yes.boolValue = true;
        const bool metByTrueAlone = ZEK::G_TROPHY::evaluateCondition (condition, yes) >= 1.0f
                                    && ZEK::G_TROPHY::evaluateCondition (condition, no) < 1.0f;
        if (type != "bool" || !metByTrueAlone)
            state.report.bad ("trophy", file, what + ": not a bool condition met by true alone");
    }
    else if (type != "int" || op != ">=" || condition.intValue == 0)
        state.report.bad ("trophy", file, what + ": not an int \">=\" condition of a non-zero count");
}

void checkTrophyFile (CheckEngine& engine, CheckState& state, const Keys& keys, std::set<std::string>& textures,
                      const std::string& file)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "trophy", file, dataset::kEditions);
    if (!document)
        return;
    const pugi::xml_node root = document->document_element ();
    ZCTrophyList list;
    if (!list.load (root))
    {
        state.report.bad ("trophy", file, "no trophies");
        return;
    }
    std::map<std::string, int> seen;
    size_t index = 0;
    for (pugi::xml_node element : root.children ())
    {
        if (element.type () != pugi::node_element)
            continue;
        const ZEK::G_TROPHY& trophy = *list.trophies[index++];
        state.report.count ("trophy");
        const std::string what = "trophy \"" + trophy.name + "\"";
        if (++seen[trophy.name] == 2)
            state.report.bad ("trophy", file, what + " is declared more than once");
        if (std::find (std::begin (kTrophies), std::end (kTrophies), trophy.name) == std::end (kTrophies))
            state.report.bad ("trophy", file, what + " is none the game knows");
        checkCondition (state, file, trophy, element);
        keys.require (state, "trophy", file, what, trophy.name);
        keys.require (state, "trophy", file, what, trophy.desc);
        // The textures the attributes name and those the image descriptions
        // end up with (a FILE child replaces the attribute's).
        requireTexture (engine, state, textures, "trophy", element.attribute ("image_open").value (), file);
        requireTexture (engine, state, textures, "trophy", element.attribute ("image_close").value (), file);
        requireTexture (engine, state, textures, "trophy", trophy.openImage.textureName, file);
        requireTexture (engine, state, textures, "trophy", trophy.closedImage.textureName, file);
    }
    for (const char* name : kTrophies)
        if (!seen.count (name))
            state.report.bad ("trophy", file, std::string ("no trophy \"") + name + "\"");
}

// One item, its image and keys, then its tiers: a sub-item of the same name
// is the next tier, which must serve counts beyond this one's (an endless
// one serves all that remain, whatever its value).
void checkItem (CheckEngine& engine, CheckState& state, const Keys& keys, std::set<std::string>& textures,
                const ZCStoreItem& item)
{
    state.report.count ("store");
    const std::string what = "item \"" + item.getName () + "\"";
    keys.require (state, "store", kShopItems, what, item.getName ());
    keys.require (state, "store", kShopItems, what, item.getAnnotation ());
    requireTexture (engine, state, textures, "store", item.getImage (), kShopItems);
    const bool endless = item.lookup ("endless").asBool ();
    for (const ZCStoreItem* tier : item.subItems)
    {
        if (tier->getName () != item.getName ())
            continue;
        if (endless)
            state.report.bad ("store", kShopItems, what + ": a tier under an endless one is never reached");
        else if (!tier->lookup ("endless").asBool () && tier->getValue () <= item.getValue ())
            state.report.bad ("store", kShopItems,
                              what + ": the value " + std::to_string (tier->getValue ()) + " of a tier does not rise above "
                                  + std::to_string (item.getValue ()));
    }
    for (const ZCStoreItem* sub : item.subItems)
        checkItem (engine, state, keys, textures, *sub);
}

void checkLeaderboardFile (CheckEngine& engine, CheckState& state, const std::string& file)
{
    // Acquired first, so that the reader, which ends the program on a
    // missing or broken file, only sees one that reads.
    if (!engine.acquireXml (state.report, "leaderboard", file, dataset::kEditions))
        return;
    ZCLeaderboards table;
    table.load (file);
    state.report.count ("leaderboard", static_cast<int> (table.ids.size ()));
    for (const char* name : kLeaderboards)
        if (table.getId (name).empty ())
            state.report.bad ("leaderboard", file, std::string ("no leaderboard \"") + name + "\" with an id");
}
}

void checkTrophies (CheckEngine& engine, CheckState& state)
{
    const Keys keys = readKeys (engine);
    std::set<std::string> textures;
    for (const std::string& file : editionFiles (state, "trophy", &CheckEdition::trophies))
        checkTrophyFile (engine, state, keys, textures, file);
}

void checkStore (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "store", kShopItems);
    if (!document)
        return;
    ZCStoreItemList list;
    if (!list.load (document->document_element ()))
    {
        state.report.bad ("store", kShopItems, "no items");
        return;
    }
    const Keys keys = readKeys (engine);
    std::set<std::string> textures;
    for (const ZCStoreItem* item : list.items)
        checkItem (engine, state, keys, textures, *item);
    for (const char* booster : kBoosters)
    {
        bool sold = false;
        for (const ZCStoreItem* item : list.items)
            sold = sold || item->getName () == booster;
        if (!sold)
            state.report.bad ("store", kShopItems, std::string ("no item \"") + booster + "\"");
    }
}

void checkLeaderboards (CheckEngine& engine, CheckState& state)
{
    for (const std::string& file : editionFiles (state, "leaderboard", &CheckEdition::leaderboard))
        checkLeaderboardFile (engine, state, file);
}

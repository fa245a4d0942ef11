#include "tools/dataset_tool/check.h"

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>

#include <pugixml.hpp>

#include "engine/data/variant.h"
#include "game/screens/level_pages.h"
#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/check_state.h"
#include "tools/common/headless/game_files.h"

namespace
{
using dataset::kEditions;
using dataset::kResourceList;
using dataset::kSettings;
using dataset::kStartGroups;

const char* kindName (const ZEK::gAny& value)
{
    if (value.type () == typeid (std::string))
        return "text";
    if (value.type () == typeid (bool))
        return "bool";
    if (value.type () == typeid (int) || value.type () == typeid (unsigned))
        return "int";
    if (value.type () == typeid (float) || value.type () == typeid (double))
        return "real";
    if (value.type () == typeid (ZEK::gPlist::Dictionary))
        return "dict";
    return "other";
}

// Every key of keys present in dict with its kind; a problem of kind for
// each that is not, on resource (what names the dictionary in front).
bool checkKeys (CheckState& state, const char* kind, const std::string& resource, const std::string& what,
                const ZEK::gPlist& dict, std::initializer_list<std::pair<const char*, const char*>> keys)
{
    bool sound = true;
    for (const auto& [key, expected] : keys)
    {
        const ZEK::gAny* value = dict.get (key);
        if (!value)
            state.report.bad (kind, resource, what + "no key \"" + key + "\"");
        else if (std::string (kindName (*value)) != expected)
            state.report.bad (kind, resource,
                              what + "\"" + key + "\" is " + kindName (*value) + ", not " + expected);
        else
            continue;
        sound = false;
    }
    return sound;
}

std::string text (const ZEK::gPlist& dict, const char* key)
{
    const ZEK::gAny* value = dict.get (key);
    return value && value->type () == typeid (std::string) ? ZEK::gAnyCast<std::string> (*value) : std::string ();
}

bool flag (const ZEK::gPlist& dict, const char* key)
{
    const ZEK::gAny* value = dict.get (key);
    return value && value->type () == typeid (bool) && ZEK::gAnyCast<bool> (*value);
}

// Mounts one group as the game does; a problem of kind when it is missing.
bool mount (CheckEngine& engine, CheckState& state, const char* kind, const std::string& name,
            const std::string& listedIn)
{
    const std::string shown = name.empty () ? "Resources" : name;
    state.report.touch (shown);
    const int result = engine.repository->load (name.c_str ());
    // A folder without files of its own (such as "data") mounts nothing, as
    // in the game; only a missing one is a fault.
    if (result == 1 || (result == -1 && !name.empty () && engine.isFolder (name)))
    {
        state.report.count ("group");
        return true;
    }
    if (result == -110)
        state.report.bad (kind, listedIn, shown + " is mounted already");
    else
        state.report.missing (kind, shown);
    return false;
}

// The "resource_list" children's values, each mounted.
void mountList (CheckEngine& engine, CheckState& state, const pugi::xml_node& list, const std::string& listName)
{
    for (pugi::xml_node child : list.children ())
        if (pugi::xml_attribute value = child.attribute ("value"))
            mount (engine, state, "group", value.as_string (), listName);
}

std::string packFolder (int number)
{
    char folder[32];
    std::snprintf (folder, sizeof folder, "Pack%02d", number);
    return folder;
}

// A document looked at and given back at once; false after a "missing" or
// "bad" problem of kind.
bool readable (CheckEngine& engine, CheckState& state, const char* kind, const std::string& name)
{
    state.report.touch (name);
    if (!engine.exists (name))
    {
        state.report.missing (kind, name);
        return false;
    }
    pugi::xml_document* document = engine.repository->acquireXml (name.c_str ());
    if (!document)
    {
        state.report.bad (kind, name, "cannot be read or is not XML");
        return false;
    }
    engine.repository->release (document);
    return true;
}

// What the catalogue will read of one pack, looked up with the pack mounted
// for the while: its description, the folders it lists and its level files.
// The catalogue ends the program on a description or level file it cannot
// read, so false for any of those; a listed folder that is missing or
// mounted already is a problem but no danger.
bool lookUpPack (CheckEngine& engine, CheckState& state, const std::string& folder)
{
    if (!mount (engine, state, "pack", folder, folder))
        return false;
    bool sound = true;
    const std::string descriptionName = folder + " Description.xml";
    if (readable (engine, state, "pack", descriptionName))
    {
        pugi::xml_document* description = engine.repository->acquireXml (descriptionName.c_str ());
        const pugi::xml_node root = description->document_element ();
        for (pugi::xml_node child : root.child ("resource_list").children ())
        {
            const pugi::xml_attribute value = child.attribute ("value");
            if (child.type () != pugi::node_element || !value)
                continue;
            const std::string group = value.as_string ();
            state.report.touch (group);
            // The catalogue unmounts what it mounted when it is cleared: an
            // empty name would take the resources folder itself.
            if (group.empty ())
                state.report.bad ("group", descriptionName, "a resource_list entry names no folder");
            else if (engine.repository->findGroup (group.c_str ()))
                state.report.bad ("group", descriptionName, group + " is mounted already");
            else if (engine.existsOnDisk (group))
                state.report.count ("group");
            else
                state.report.missing ("group", group);
        }
        for (pugi::xml_node level : root.child ("pack").child ("levels").children ())
        {
            const std::string file = level.attribute ("file").as_string ();
            if (level.type () == pugi::node_element && !file.empty ())
                sound = readable (engine, state, "level", folder + " " + file) && sound;
        }
        engine.repository->release (description);
    }
    else
        sound = false;
    engine.repository->collectGarbage ();
    engine.repository->unload (folder.c_str ());
    engine.repository->collectGarbage ();
    return sound;
}
}

void checkSettings (CheckEngine& engine, CheckState& state)
{
    unsigned size = 0;
    state.report.touch (kSettings);
    const char* bytes = static_cast<const char*> (engine.repository->acquireData (kSettings, &size));
    if (!bytes)
    {
        state.report.missing ("settings", kSettings);
        return;
    }
    ZEK::gPlist settings;
    bool parsed = false;
    try
    {
        parsed = settings.loadFromBuffer (bytes, size);
    }
    catch (const std::exception&)
    {
    }
    engine.repository->release (const_cast<char*> (bytes));
    if (!parsed)
    {
        state.report.bad ("settings", kSettings, "not a property list with a dictionary root");
        return;
    }
    state.report.count ("settings");
    checkKeys (state, "settings", kSettings, "", settings, {{"lang", "text"}, {"edition", "text"}, {"fullscreen", "bool"}});
    state.language = text (settings, "lang");
    state.edition = text (settings, "edition");
    if (!state.language.empty () && !engine.existsOnDisk ("data/" + state.language))
        state.report.missing ("settings", "data/" + state.language);
}

void checkEditions (CheckEngine& engine, CheckState& state)
{
    state.report.touch (kEditions);
    ZCConfig config;
    if (!config.load (kEditions, nullptr))
    {
        if (engine.exists (kEditions))
            state.report.bad ("edition", kEditions, "not a property list with a dictionary root");
        else
            state.report.missing ("edition", kEditions);
        return;
    }
    for (const auto& [name, value] : config.all.dict)
    {
        const std::string what = "edition \"" + name + "\": ";
        state.report.count ("edition");
        if (value.type () != typeid (ZEK::gPlist::Dictionary))
        {
            state.report.bad ("edition", kEditions, what + "not a dictionary");
            continue;
        }
        const ZEK::gPlist edition = config.all.getDict (name.c_str ());
        checkKeys (state, "edition", kEditions, what, edition,
                   {{"company", "text"},
                    {"product", "text"},
                    {"chain", "bool"},
                    {"bowling", "bool"},
                    {"default_player", "bool"},
                    {"gameplay_settings", "text"},
                    {"player", "text"},
                    {"scenes", "text"},
                    {"tutorial", "text"}});
        // The files it names are looked for by the gameplay and player
        // checks, once each, after every group is mounted.
        state.editions.push_back (
            {name, flag (edition, "chain"), text (edition, "gameplay_settings"), text (edition, "player"),
             text (edition, "scenes"), text (edition, "trophies"), text (edition, "leaderboard"),
             text (edition, "tutorial"), text (edition, "gameplay_windows")});
    }
    if (!state.edition.empty () && !config.selectSection (state.edition.c_str ()))
        state.report.bad ("edition", kEditions, "no edition \"" + state.edition + "\", which " + kSettings + " selects");
}

void checkGroups (CheckEngine& engine, CheckState& state)
{
    // The main repository and the start-up groups are mounted before the
    // settings are read (runCheck); here come the language, the resource
    // list and the packs.
    if (!state.language.empty ())
        mount (engine, state, "group", "data/" + state.language, kSettings);
    if (pugi::xml_document* list = engine.acquireXml (state.report, "group", kResourceList))
        mountList (engine, state, list->document_element (), kResourceList);

    int number = 1;
    bool loadable = true;
    for (; engine.existsOnDisk (packFolder (number)); ++number)
        if (!lookUpPack (engine, state, packFolder (number)))
        {
            loadable = false;
            state.report.bad ("pack", packFolder (number), "the game ends when it loads this pack");
        }
    if (number == 1)
        state.report.missing ("pack", packFolder (1));
    if (!loadable)
        return; // the packs' own checks have nothing to look at

    state.catalogue.load ();
    for (gcPack* loaded : state.catalogue.packs)
    {
        CheckPack pack;
        pack.folder = loaded->getFolder ();
        pack.name = loaded->getName ();
        for (const gPackLevel& level : loaded->levels)
            pack.levels.push_back (level.file);
        pack.scoreToWin = loaded->scoreToWin;
        pack.scoreToWinMobile = loaded->scoreToWinMobile;
        pack.cells = static_cast<int> (loaded->getLevelPages ()->getItems ().size ());
        state.packs.push_back (pack);
    }
}

int runCheck (int argc, char** argv)
{
    if (argc != 1)
        return ZEK::toolUsage ("usage: dataset_tool check DIR\n");
    CheckEngine engine;
    std::string why;
    if (!engine.open (argv[0], why))
        return ZEK::toolFail ("dataset_tool", argv[0], why);

    CheckState state;
    try
    {
        mount (engine, state, "group", "", "");
        for (const char* group : kStartGroups)
            mount (engine, state, "group", group, "");
        checkSettings (engine, state);
        checkEditions (engine, state);
        checkGroups (engine, state);
        checkFonts (engine, state);
        checkSprites (engine, state);
        checkLoading (engine, state);
        checkFaces (engine, state);
        checkSounds (engine, state);
        checkEffects (engine, state);
        checkGameplay (engine, state);
        checkPlayer (engine, state);
        checkLevels (engine, state); // counts the special cards the packs need
        checkPacks (engine, state);
        checkStrings (engine, state);
        checkGui (engine, state);
        checkWindows (engine, state);
        checkDialogs (engine, state);
        checkTrophies (engine, state);
        checkStore (engine, state);
        checkLeaderboards (engine, state);
        checkTutorials (engine, state);
        checkHud (engine, state);
        checkGameWindows (engine, state);
        checkTrophyGrids (engine, state);
        checkLayout (engine, state);
        state.fonts.releaseTextures ();
    }
    catch (const std::exception& e)
    {
        // A reader gave up on data it could not take (out of memory, a bad
        // cast): what was found so far, then the failure.
        state.report.print (stdout);
        return ZEK::toolFail ("dataset_tool", argv[0], std::string ("the check stopped: ") + e.what ());
    }

    state.report.print (stdout);
    return state.report.problemCount () == 0 ? ZEK::kToolSuccess : ZEK::kToolFailure;
}

// The trophy lists among the editions' window lists: each description of
// the type KT_WINDOW_TROPHY is made a trophy list by the game's registry,
// and the grid layout its "gPages" names holds one cell per trophy of the
// edition's trophy file, each "name_tr" a trophy. N of `ok trophygrid N` is
// the trophy-list descriptions checked.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/services/trophies.h"
#include "engine/ui/window_manager.h"
#include "game/screens/trophy_windows.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "trophygrid";
const char kType[] = "KT_WINDOW_TROPHY";

// The trophies' names in file order; false when the file does not read
// (the trophy kind reports it).
bool trophyNames (CheckEngine& engine, const std::string& file, std::vector<std::string>& names)
{
    pugi::xml_document* document = engine.holdXml (file);
    ZCTrophyList list;
    if (!document || !list.load (document->document_element ()))
        return false;
    for (const ZEK::G_TROPHY* trophy : list.trophies)
        names.push_back (trophy->name);
    return true;
}

void checkLayout (CheckState& state, const std::string& file, const pugi::xml_node& layout,
                  const std::vector<std::string>& trophies, const std::string& trophyFile)
{
    const std::set<std::string> known (trophies.begin (), trophies.end ());
    std::set<std::string> shown;
    int index = 0;
    for (pugi::xml_node cell : layout.children ())
    {
        if (cell.type () != pugi::node_element)
            continue;
        const std::string where = "cell " + std::to_string (++index);
        const pugi::xml_attribute name = cell.attribute ("name_tr");
        if (!name)
            state.report.bad (kKind, file, where + " has no \"name_tr\"");
        else if (!known.count (name.value ()))
            state.report.bad (kKind, file, where + ": \"" + name.value () + "\" is no trophy of " + trophyFile);
        else if (!shown.insert (name.value ()).second)
            state.report.bad (kKind, file, where + ": a second cell of \"" + name.value () + "\"");
    }
    for (const std::string& trophy : trophies)
        if (!shown.count (trophy))
            state.report.bad (kKind, file, "no cell of the trophy \"" + trophy + "\"");
}

void checkDescription (CheckEngine& engine, CheckState& state, const std::string& description,
                       const pugi::xml_node& root, const std::vector<std::string>& trophies,
                       const std::string& trophyFile)
{
    const std::unique_ptr<ZCWindow> made (ZCWindowManager::createByType (kType));
    if (!dynamic_cast<gcWindow_Trophy*> (made.get ()))
        state.report.bad (kKind, description, std::string ("the type \"") + kType + "\" makes no trophy list");
    const pugi::xml_node grid = root.child ("gPages");
    const std::string file = grid.attribute ("file").as_string ();
    if (file.empty ())
    {
        state.report.bad (kKind, description, grid ? "\"gPages\" names no \"file\"" : "no \"gPages\"");
        return;
    }
    state.report.touch (file);
    if (pugi::xml_document* layout = engine.acquireXml (state.report, kKind, file, description))
        checkLayout (state, file, layout->document_element (), trophies, trophyFile);
}
}

void checkTrophyGrids (CheckEngine& engine, CheckState& state)
{
    std::set<std::pair<std::string, std::string>> pairs; // (window list, trophy file) looked at
    std::set<std::string> counted;
    for (const CheckEdition& edition : state.editions)
    {
        std::vector<std::string> trophies;
        if (edition.scenes.empty () || !pairs.insert ({edition.scenes, edition.trophies}).second ||
            !trophyNames (engine, edition.trophies, trophies))
            continue;
        pugi::xml_document* list = engine.holdXml (edition.scenes);
        if (!list)
            continue; // the gamewindow kind reports it
        for (pugi::xml_node item : list->document_element ().children ())
        {
            const std::string name = item.attribute ("file").as_string ();
            pugi::xml_document* description = name.empty () ? nullptr : engine.holdXml (name);
            if (!description)
                continue;
            const pugi::xml_node root = description->document_element ();
            if (std::string (root.attribute ("_type").as_string ()) != kType)
                continue;
            if (counted.insert (name).second)
                state.report.count (kKind);
            checkDescription (engine, state, name, root, trophies, edition.trophies);
        }
    }
}

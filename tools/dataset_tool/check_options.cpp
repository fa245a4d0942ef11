// The options window among the windows the gamewindow kind makes: its two
// lists, which the window reads on its own, must be there (their absence
// would end the run); the faces list offers exactly the card-faces table's
// ids, the backs list at most the sheets' back styles; each list fits one
// page, since both are drawn whole. N of `ok options N` is the windows checked.
#include <set>
#include <string>

#include <pugixml.hpp>

#include "game/screens/options_window.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "options";
const char kType[] = "KT_WINDOW_OPTIONS";
// The back styles of a faces sheet.
constexpr size_t kBackStyles = 13;

// The list elements the window reads: the first "gPages", and the element
// right after it when it is one too.
std::vector<pugi::xml_node> listElements (const pugi::xml_node& root)
{
    std::vector<pugi::xml_node> lists;
    const pugi::xml_node faces = root.child ("gPages");
    if (!faces)
        return lists;
    lists.push_back (faces);
    if (const pugi::xml_node next = faces.next_sibling (); std::string (next.name ()) == "gPages")
        lists.push_back (next);
    return lists;
}

void checkList (CheckState& state, const std::string& description, const gOptionsPages* list, const char* what)
{
    if (!list)
    {
        state.report.bad (kKind, description, std::string ("no ") + what + " list");
        return;
    }
    if (list->getPageCount () != 1)
        state.report.bad (kKind, description,
                          std::string ("the ") + what + " list has " + std::to_string (list->getPageCount ()) +
                              " pages, not one");
    for (const ZCPagesItem* item : list->getItems ())
        if (!static_cast<const gOptionsPagesItem*> (item)->checkbox)
            state.report.bad (kKind, description,
                              std::string ("item ") + std::to_string (item->id) + " of the " + what +
                                  " list has no \"checkbox\"");
}
}

bool canLoadOptions (CheckEngine& engine, CheckState& state, const std::string& description,
                     const pugi::xml_node& root)
{
    if (std::string (root.attribute ("_type").as_string ()) != kType)
        return true;
    bool ok = true;
    for (const pugi::xml_node& list : listElements (root))
        if (const pugi::xml_attribute file = list.attribute ("file"))
        {
            state.report.touch (file.value ());
            ok = engine.acquireXml (state.report, kKind, file.value (), description) && ok;
        }
    return ok;
}

void checkOptions (CheckState& state, const std::string& description, ZCWindow& window)
{
    auto* options = dynamic_cast<KT_WINDOW_OPTIONS*> (&window);
    if (!options)
        return;
    state.report.count (kKind);
    checkList (state, description, options->facesPages.get (), "faces");
    checkList (state, description, options->backsPages.get (), "backs");
    if (const gOptionsPages* faces = options->facesPages.get ())
    {
        std::set<int> ids;
        for (size_t i = 0; i < faces->getItems ().size (); ++i)
            ids.insert (int (i));
        if (ids != state.faceIds)
            state.report.bad (kKind, description,
                              "the faces list has " + std::to_string (ids.size ()) +
                                  " items, not one for each id of the card-faces table");
    }
    if (const gOptionsPages* backs = options->backsPages.get (); backs && backs->getItems ().size () > kBackStyles)
        state.report.bad (kKind, description,
                          "the backs list has " + std::to_string (backs->getItems ().size ()) + " items, more than the " +
                              std::to_string (kBackStyles) + " back styles");
}

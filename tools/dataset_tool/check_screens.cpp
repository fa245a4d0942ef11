// The menu screens among the windows the gamewindow kind makes: each one the
// game opens by name must be made, of the class the game casts it to, with
// the elements its class looks up by id of the class it looks for; its data
// texts used as formats must take the arguments given; the grids it loads
// on its own ("gPages" inline, "gPagesScore" from a file) must read.
// N of `ok screens N` is the screens found.
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/list_box.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"
#include "engine/ui/simple_window.h"
#include "engine/ui/window.h"
#include "game/screens/confirm_ex_window.h"
#include "game/screens/credits_window.h"
#include "game/screens/game_mode_window.h"
#include "game/screens/help_window.h"
#include "game/screens/level_window.h"
#include "game/screens/pack_window.h"
#include "game/screens/players_window.h"
#include "game/screens/title_window.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "screens";

// What findById must give for an element: the first three ask for one widget class each, ANY only
// that some object has the id.
enum Need
{
    BUTTON,
    LABEL,
    LIST,
    ANY,
};

// One lookup by id. In format, each letter is one argument, so "d" asks for a text that takes a
// single %d; null skips the text check altogether.
struct Element
{
    int id;
    Need need;
    const char* format; // the kinds its localised text must take; null: not a format
};

struct Screen
{
    const char* name;
    const char* type;              // the class, for the report
    // Points at an instantiation of is, which lets a table of plain data carry a class test for
    // each row.
    bool (*isOfClass) (ZCWindow&);
    std::vector<Element> elements;
    const char* grid;              // "gPages", "gPagesScore" or null
};

// A class derived from T passes too, since the cast looks at the object's real type.
template <class T>
bool is (ZCWindow& window)
{
    return dynamic_cast<T*> (&window) != nullptr;
}

// Appends the ids to its own copy of more, so the other elements come first: buttons ({1}, {{2,
// ANY, nullptr}}) gives 2, then 1. Problems are reported in that order.
std::vector<Element> buttons (std::initializer_list<int> ids, std::vector<Element> more = {})
{
    for (int id : ids)
        more.push_back ({id, BUTTON, nullptr});
    return more;
}

// Built on the first call and constant from then on, so the pointers findScreen hands out stay
// good for the rest of the run.
const std::vector<Screen>& screens ()
{
    static const std::vector<Screen> table = {
        {"title", "KT_WINDOW_TITLE", &is<KT_WINDOW_TITLE>, buttons ({1, 2, 3, 4, 5, 6, 7, 8}), nullptr},
        {"title_top", "KT_WINDOW_TITLE_TOP", &is<KT_WINDOW_TITLE_TOP>, {{1, ANY, nullptr}}, nullptr},
        {"title_logo", "G_WINDOW_SIMPLE", &is<ZCWindow_Simple>, {}, nullptr},
        {"mode_select", "KT_WINDOW_GAME_MODE", &is<KT_WINDOW_GAME_MODE>,
         buttons ({1, 2, 3}, {{4, LABEL, "d"}, {5, LABEL, "d"}}), nullptr},
        {"mode_select_pack_lock", "G_WINDOW_CONFIRM", &is<ZCWindow_Confirm>, {{2, LABEL, nullptr}}, nullptr},
        {"pack_lock", "G_WINDOW_CONFIRM", &is<ZCWindow_Confirm>, {{2, LABEL, nullptr}}, nullptr},
        {"packs", "KT_WINDOW_PACK", &is<gcWindow_Pack>, buttons ({1}, {{2, ANY, nullptr}, {3, ANY, nullptr}}),
         "gPages"},
        {"levels", "KT_WINDOW_LEVEL", &is<KT_WINDOW_LEVEL>, buttons ({1}, {{2, LABEL, nullptr}, {4, LABEL, nullptr}}),
         "gPagesScore"},
        {"player_list", "KT_WINDOW_PLAYERS", &is<KT_WINDOW_PLAYERS>, buttons ({5, 6, 8}, {{4, LIST, nullptr}}),
         nullptr},
        {"player_confirm_delete", "KT_WINDOW_CONFIRM_EX", &is<KT_WINDOW_CONFIRM_EX>, {{2, LABEL, "s"}}, nullptr},
        {"help", "KT_WINDOW_HELP", &is<KT_WINDOW_HELP>, buttons ({2, 3, 4}), "gPages"},
        {"credits", "KT_WINDOW_CREDITS", &is<KT_WINDOW_CREDITS>, buttons ({1}), nullptr},
    };
    return table;
}

// Null means the table has no such screen; check then passes over the window without a word, as
// other kinds of window come through it too.
const Screen* findScreen (const std::string& name)
{
    for (const Screen& screen : screens ())
        if (name == screen.name)
            return &screen;
    return nullptr;
}

const char* needName (Need need)
{
    switch (need)
    {
    case BUTTON:
        return "BUTTON5";
    case LABEL:
        return "WLABEL";
    case LIST:
        return "LISTBOX";
    case ANY:
        break;
    }
    return "element";
}

// A null object fails every need, because dynamic_cast of null is null and ANY tests for null
// itself. The caller can therefore pass on findById's result untested.
bool meets (ZEK::ZC_GUI_OBJECT* object, Need need)
{
    switch (need)
    {
    case BUTTON:
        return dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (object) != nullptr;
    case LABEL:
        return dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object) != nullptr;
    case LIST:
        return dynamic_cast<ZEK::ZC_GUI_LISTBOX*> (object) != nullptr;
    case ANY:
        break;
    }
    return object != nullptr;
}

// Spells out a kinds string for the report: "d" becomes "%d", "ds" would become "%d, %s", and an
// empty string "no argument".
std::string formatTakes (const char* kinds)
{
    std::string takes;
    for (const char* kind = kinds; *kind; ++kind)
        takes += std::string (takes.empty () ? "" : ", ") + "%" + *kind;
    return takes.empty () ? "no argument" : takes;
}

// The grid's page-number widget: "gui", when not 0, names a page number.
void checkPageNumber (CheckState& state, const std::string& description, ZCWindow& window,
                      const pugi::xml_node& grid)
{
    // A grid without "gui" reads as 0 and needs no page number; with "gui" 7, object 7 of the
    // window must be there and be one.
    const int id = ZEK::stringToInt (grid.attribute ("gui").as_string ("0"));
    if (id != 0 && !dynamic_cast<ZCGUI_PageNumber*> (window.getGui ()->findById (id)))
        state.report.bad (kKind, description,
                          "the grid's \"gui\" " + std::to_string (id) + " is no PAGE_NUMBER of the window");
}

// A score sheet's cells: each names its level and shows it in labels 1 to 3.
void checkScoreSheet (CheckState& state, const std::string& file, const pugi::xml_node& layout)
{
    ZCPages sheet;
    sheet.load (layout, nullptr);
    if (sheet.getItems ().empty ())
        state.report.bad (kKind, file, "the score sheet has no cell");
    // Counts elements only, to stay in step with the sheet's items: a comment between two cells
    // must not shift the pairing. Reports number cells from 1, so index 0 is "cell 1".
    size_t index = 0;
    for (pugi::xml_node cell : layout.children ())
    {
        if (cell.type () != pugi::node_element)
            continue;
        const std::string where = "cell " + std::to_string (index + 1);
        // A missing "level" reads as 0 and so fails here as well.
        if (ZEK::stringToInt (cell.attribute ("level").as_string ("0")) < 1)
            state.report.bad (kKind, file, where + " has no \"level\" of 1 or more");
        // When the sheet has fewer items than the layout has elements, item is null and the cell
        // is reported as lacking all three labels.
        ZCPagesItem* item = index < sheet.getItems ().size () ? sheet.getItems ()[index] : nullptr;
        for (int id = 1; id <= 3; ++id)
            if (!item || !item->gui || !dynamic_cast<ZEK::ZC_GUI_WLABEL*> (item->gui->findById (id)))
                state.report.bad (kKind, file, where + " has no WLABEL " + std::to_string (id));
        ++index;
    }
}
}

ScreenCheck::ScreenCheck (CheckState& state, const ZCTextTable* texts) : state (state), texts (texts) {}

// Belongs before the window is loaded: false means a layout file it needs did not read. Faults
// inside a score sheet are reported but still give true, since they do not stop the load.
bool ScreenCheck::canLoad (CheckEngine& engine, const std::string& description, const pugi::xml_node& root)
{
    // A grid the window reads from a layout file of its own: without that
    // file the read would end the run. The grid's own kind reports it.
    if (const pugi::xml_attribute layout = root.child ("gPages").attribute ("file"))
        if (!engine.holdXml (layout.value ()))
            return false;
    const pugi::xml_node grid = root.child ("gPagesScore");
    if (!grid)
        return true;
    const std::string file = grid.attribute ("file").as_string ();
    state.report.touch (file);
    // An empty name never reaches acquireXml, which is why that case alone is reported by hand
    // below.
    pugi::xml_document* layout = file.empty () ? nullptr : engine.acquireXml (state.report, kKind, file, description);
    if (!layout)
    {
        if (file.empty ())
            state.report.bad (kKind, description, "\"gPagesScore\" names no \"file\"");
        return false;
    }
    checkScoreSheet (state, file, layout->document_element ());
    return true;
}

void ScreenCheck::check (const std::string& description, const pugi::xml_node& root, ZCWindow& window)
{
    const Screen* screen = findScreen (window.getName ());
    // Only the first window of a name is counted and checked. The name is noted before the class
    // test, so a screen of the wrong class is not reported again by finish as never made.
    if (!screen || !found.insert (screen->name).second)
        return;
    state.report.count (kKind);
    if (!screen->isOfClass (window))
    {
        state.report.bad (kKind, description,
                          std::string ("the window \"") + screen->name + "\" is no " + screen->type);
        // The element ids belong to the expected class; looking them up in another one would only
        // add misleading problems.
        return;
    }
    for (const Element& element : screen->elements)
    {
        ZEK::ZC_GUI_OBJECT* object = window.getGui ()->findById (element.id);
        if (!meets (object, element.need))
        {
            state.report.bad (kKind, description,
                              std::string ("no ") + needName (element.need) + " " + std::to_string (element.id));
            // Without the right object there is no text to test.
            continue;
        }
        // Null for buttons, lists and other objects, so a format is only ever tested on a label's
        // text.
        auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object);
        if (element.format && label && !ZEK::formatMatches (label->getText ().c_str (), element.format))
            state.report.bad (kKind, description,
                              "the text of label " + std::to_string (element.id) + " does not take "
                                  + formatTakes (element.format));
    }
    // For "gPagesScore" only its presence is tested here, as canLoad has already gone through the
    // sheet; a "gPages" grid also has its page number checked.
    if (screen->grid)
    {
        const pugi::xml_node grid = root.child (screen->grid);
        if (!grid)
            state.report.bad (kKind, description, std::string ("no \"") + screen->grid + "\"");
        else if (std::string (screen->grid) == "gPages")
            checkPageNumber (state, description, window, grid);
    }
    if (std::string (screen->name) == "title_top")
    {
        for (const char* key : {"font_big", "font_med"})
        {
            const pugi::xml_attribute font = root.child ("settings").attribute (key);
            // Leaving the setting out is fine; only a font that is named must be known.
            if (font && !state.fonts.find (font.value ()))
                state.report.bad (kKind, description,
                                  std::string ("the setting \"") + key + "\" (\"" + font.value () + "\") is no font");
        }
        const struct
        {
            const char* key;
            // Empty here means the text must take no argument, unlike the null of Element, which
            // means no test. Without a text table both greetings are skipped.
            const char* kinds;
        } greetings[] = {{"label_hello_player", ""}, {"label_hello_player_with_name", "s"}};
        for (const auto& greeting : greetings)
            if (texts && !ZEK::formatMatches (texts->getWideText (greeting.key).c_str (), greeting.kinds))
                state.report.bad (kKind, description,
                                  std::string ("the text \"") + greeting.key + "\" does not take "
                                      + formatTakes (greeting.kinds));
    }
}

// Must run after the last check, since it reports each table entry whose name has not been noted
// by then. No window exists to describe, so the screen's own name stands as the resource.
void ScreenCheck::finish ()
{
    for (const Screen& screen : screens ())
        if (!found.count (screen.name))
            state.report.bad (kKind, screen.name,
                              std::string ("no window list makes the screen \"") + screen.name + "\"");
}

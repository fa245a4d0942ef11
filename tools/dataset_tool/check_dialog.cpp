// The windows of the editions' window lists ("scenes") whose type the engine
// knows, each made by a window manager with the tools' factory as the game's
// manager will make it:
//   - a confirm window ("G_WINDOW_CONFIRM") needs a label 2 and clickable 3
//     and 4;
//   - an edit box ("G_WINDOW_EDITBOX") needs a line box 2, a button 3, a
//     clickable 4 and a label 5;
//   - a simple window ("G_WINDOW_SIMPLE") needs nothing more.
// Clickable: a button, a check box or a toggle. Types that only the game
// knows are left to the game's own checks. A missing list or description is
// reported here, never given to the manager, which would end the program.
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/label.h"
#include "engine/ui/line_box.h"
#include "engine/ui/window_manager.h"
#include "tools/common/headless/tool_windows.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
template <class T>
bool has (ZCWindow& window, int id)
{
    return dynamic_cast<T*> (window.getGui ()->findById (id)) != nullptr;
}

bool clickable (ZCWindow& window, int id)
{
    return has<ZEK::ZC_GUI_BUTTON5> (window, id) || has<ZEK::ZC_GUI_CHECKBOX_INTERFACE> (window, id);
}

// What the type lacks; empty when nothing.
std::string missingControls (const std::string& type, ZCWindow& window)
{
    std::string lacks;
    auto need = [&] (bool present, const char* what) {
        if (!present)
            lacks += std::string (lacks.empty () ? "" : ", ") + what;
    };
    if (type == "G_WINDOW_CONFIRM")
    {
        need (has<ZEK::ZC_GUI_WLABEL> (window, 2), "label 2");
        need (clickable (window, 3), "clickable 3");
        need (clickable (window, 4), "clickable 4");
    }
    else if (type == "G_WINDOW_EDITBOX")
    {
        need (has<ZEK::ZC_GUI_LINEBOX> (window, 2), "line box 2");
        need (has<ZEK::ZC_GUI_BUTTON5> (window, 3), "button 3");
        need (clickable (window, 4), "clickable 4");
        need (has<ZEK::ZC_GUI_WLABEL> (window, 5), "label 5");
    }
    return lacks;
}

bool engineKnows (const std::string& type)
{
    return type == "G_WINDOW_CONFIRM" || type == "G_WINDOW_EDITBOX" || type == "G_WINDOW_SIMPLE";
}
}

void checkDialogs (CheckEngine& engine, CheckState& state)
{
    std::set<std::string> lists;
    for (const CheckEdition& edition : state.editions)
        if (!edition.scenes.empty ())
            lists.insert (edition.scenes);
    ZCWindowManager manager (&toolCreateWindow, nullptr);
    std::set<std::string> checked;
    for (const std::string& listName : lists)
    {
        state.report.touch (listName);
        pugi::xml_document* list = engine.acquireXml (state.report, "dialog", listName);
        if (!list)
            continue;
        for (pugi::xml_node item : list->document_element ().children ())
        {
            const pugi::xml_attribute file = item.attribute ("file");
            if (item.type () != pugi::node_element || !file || !checked.insert (file.value ()).second)
                continue;
            const std::string name = file.value ();
            state.report.touch (name);
            pugi::xml_document* description = engine.acquireXml (state.report, "dialog", name);
            if (!description)
                continue;
            const std::string type = description->document_element ().attribute ("_type").value ();
            if (!engineKnows (type))
                continue;
            state.report.count ("dialog");
            ZCWindow* window = manager.loadWindow (name);
            if (!window)
            {
                state.report.bad ("dialog", name, "no window of type \"" + type + "\" is made of it");
                continue;
            }
            const std::string lacks = missingControls (type, *window);
            if (!lacks.empty ())
                state.report.bad ("dialog", name, "a " + type + " without " + lacks);
        }
    }
}

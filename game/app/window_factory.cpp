#include "game/app/window_factory.h"

#include <cstring>

#include "engine/ui/editbox_window.h"
#include "engine/ui/simple_window.h"
#include "game/screens/finish_panel.h"
#include "game/screens/pause_window.h"

namespace
{
// The game's classes that the creator registry makes register here, beside
// the factory that gcServices::init references: every program that links
// the services links their registrations too, whatever else it names.
struct Registrar
{
    Registrar () {}
};
const Registrar registrar;

template <class Window>
ZCWindow* make ()
{
    return new Window;
}

struct Row
{
    const char* type;
    ZCWindow* (*create) ();
};

const Row kRows[] = {
    {"G_WINDOW_EDITBOX", &make<ZCWindow_Editbox>},
    {"G_WINDOW_SIMPLE", &make<ZCWindow_Simple>},
    {"KT_WINDOW_PAUSE", &make<KT_WINDOW_PAUSE>},
    {"KT_FINISH_PANEL", &make<KT_FINISH_PANEL>},
    {"KT_WINDOW_LEVEL_SCORE", &make<KT_WINDOW_LEVEL_SCORE>},
};
}

ZCWindow* gameCreateWindow (pugi::xml_document* description)
{
    if (!description)
        return nullptr;
    const pugi::xml_node root = description->document_element ();
    const pugi::xml_attribute type = root.attribute ("_type");
    if (!type || !root.attribute ("_name"))
        return nullptr;
    for (const Row& row : kRows)
        if (std::strcmp (type.value (), row.type) == 0)
        {
            ZCWindow* window = row.create ();
            window->load (root);
            return window;
        }
    return nullptr;
}

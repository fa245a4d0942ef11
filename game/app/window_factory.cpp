#include "game/app/window_factory.h"

#include <cstring>

#include "engine/ui/editbox_window.h"
#include "engine/ui/simple_window.h"

ZCWindow* gameCreateWindow (pugi::xml_document* description)
{
    if (!description)
        return nullptr;
    const pugi::xml_node root = description->document_element ();
    const pugi::xml_attribute type = root.attribute ("_type");
    if (!type || !root.attribute ("_name"))
        return nullptr;
    ZCWindow* window = nullptr;
    if (std::strcmp (type.value (), "G_WINDOW_EDITBOX") == 0)
        window = new ZCWindow_Editbox;
    else if (std::strcmp (type.value (), "G_WINDOW_SIMPLE") == 0)
        window = new ZCWindow_Simple;
    if (window)
        window->load (root);
    return window;
}

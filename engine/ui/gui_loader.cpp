#include "engine/ui/gui_loader.h"

#include <cstring>
#include <string>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace ZEK
{
namespace
{
// Builds a widget from its own keys (the required attributes are there);
// null when it cannot be made.
using GuiReader = ZC_GUI_OBJECT* (*) (const pugi::xml_node& element);

struct GuiReaderRow
{
    const char* tag;
    const char* required[7]; // attributes without which there is no element; null-ended
    GuiReader read;
};

ZC_GUI_OBJECT* readLabel (const pugi::xml_node& element)
{
    auto* label = new ZC_GUI_WLABEL (guiId (element), element.attribute ("FONT").value (),
                                     element.attribute ("FONT_TEXTURE").value (),
                                     pugi::as_wide (element.attribute ("TEXT").value ()));
    if (pugi::xml_attribute lineHeight = element.attribute ("LINE_HEIGHT"))
        label->setLineHeight (int (stringToUint (lineHeight.value ())));
    if (pugi::xml_attribute hotSpot = element.attribute ("HOT_SPOT"))
        label->setHotSpot (stringToInt (hotSpot.value ()));
    if (pugi::xml_attribute color = element.attribute ("FONT_COLOR"))
        label->setFontColor (parseHexColor (color.value ()).argb);
    return label;
}

ZC_GUI_OBJECT* readImage (const pugi::xml_node& element)
{
    return new ZC_GUI_IMAGE (element);
}

ZC_GUI_OBJECT* readButton (const pugi::xml_node& element)
{
    auto* button = new ZC_GUI_BUTTON5 (guiId (element), element.attribute ("TEXTURE").value ());
    const pugi::xml_attribute enable = element.attribute ("ENABLE");
    if (enable && !guiBool (enable.value ()))
        button->disable ();
    return button;
}

ZC_GUI_OBJECT* readCheckBox (const pugi::xml_node& element)
{
    return new ZC_GUI_CHECKBOX5 (guiId (element), element.attribute ("TEXTURE").value ());
}

ZC_GUI_OBJECT* readToggle (const pugi::xml_node& element)
{
    return new ZC_GUI_CHECKBOX_IOS (guiId (element), element.attribute ("TX_PANEL").value (),
                                    element.attribute ("TX_BTN").value ());
}

ZC_GUI_OBJECT* readSimpleSlider (const pugi::xml_node& element)
{
    return new ZC_GUI_SIMPLE_SLIDER (guiId (element), element.attribute ("PROGRESS").value (),
                                     element.attribute ("RUNNER").value ());
}

float floatOr (const pugi::xml_node& element, const char* name, float fallback)
{
    const pugi::xml_attribute attribute = element.attribute (name);
    return attribute ? stringToFloat (attribute.value ()) : fallback;
}

ZC_GUI_OBJECT* readSlider13 (const pugi::xml_node& element)
{
    auto* slider = new ZC_GUI_SLIDER13 (
        guiId (element), element.attribute ("TEXTURE").value (), ZS_VECTOR2f (element.attribute ("START").value ()),
        ZS_VECTOR2f (element.attribute ("END").value ()), floatOr (element, "RADIUS", 20.0f),
        floatOr (element, "BTN_DISTANCE", 1.5f), floatOr (element, "MIN", 0.0f), floatOr (element, "MAX", 100.0f),
        floatOr (element, "STEP", 5.0f), floatOr (element, "VALUE", 0.0f));
    // A script names what the owner runs on a change; the owner gives it its
    // function. A later one replaces an earlier one.
    for (pugi::xml_node script : element.child ("SCRIPTS").children ())
        if (std::strcmp (script.attribute ("EVENT").value (), "VALUE_CHANGED") == 0)
        {
            delete slider->valueChanged;
            slider->valueChanged =
                ZCCallback::create (nullptr, script.child_value (), reinterpret_cast<intptr_t> (slider));
        }
    return slider;
}

ZC_GUI_OBJECT* readProgressBar (const pugi::xml_node& element)
{
    auto* bar = new ZC_GUI_PROGRESS_BAR;
    if (bar->load (element))
        return bar;
    delete bar;
    return nullptr;
}

// The widget tags, what each requires and who reads it; tags are compared
// exactly. A tag without a row is skipped like an unknown one. The last row
// ends the table.
const GuiReaderRow kReaders[] = {
    {"WLABEL", {"ID", "FONT", "FONT_TEXTURE", nullptr}, readLabel},
    {"IMAGE", {"ID", nullptr}, readImage},
    {"BUTTON5", {"ID", "TEXTURE", nullptr}, readButton},
    {"CHECKBOX", {"ID", "TEXTURE", nullptr}, readCheckBox},
    {"CHECKBOX_IOS", {"ID", "TX_PANEL", "TX_BTN", nullptr}, readToggle},
    {"SIMPLESLIDER", {"ID", "PROGRESS", "RUNNER", nullptr}, readSimpleSlider},
    {"SLIDER13", {"ID", "TEXTURE", "START", "END", nullptr}, readSlider13},
    {"PROGRESS_BAR", {nullptr}, readProgressBar}, // its own load wants "ID"
    {nullptr, {nullptr}, nullptr},
};

const GuiReaderRow* findReader (const char* tag)
{
    for (const GuiReaderRow* row = kReaders; row->tag; ++row)
        if (std::strcmp (row->tag, tag) == 0)
            return row;
    return nullptr;
}

pugi::xml_node elementList (const pugi::xml_node& gui, const char* setName)
{
    if (!setName)
        return gui;
    for (pugi::xml_node set = gui.first_child (); set; set = set.next_sibling ())
        if (std::strcmp (set.attribute ("NAME").value (), setName) == 0)
            return set;
    return gui.first_child ();
}
}

int guiId (const pugi::xml_node& element)
{
    return stringToInt (element.attribute ("ID").value ());
}

bool guiBool (const char* text)
{
    if (!text)
        return false;
    const char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

ZC_GUI_OBJECT* createGuiObject (const pugi::xml_node& element)
{
    if (element.type () != pugi::node_element)
        return nullptr;
    const GuiReaderRow* row = findReader (element.name ());
    if (!row)
        return nullptr;
    for (const char* const* key = row->required; *key; ++key)
        if (!element.attribute (*key))
            return nullptr;
    ZC_GUI_OBJECT* object = row->read (element);
    if (object)
        readGuiCommon (object, element);
    return object;
}

void readGuiCommon (ZC_GUI_OBJECT* object, const pugi::xml_node& element)
{
    if (!object)
        return;
    if (pugi::xml_node transform = element.child ("TRANSFORM"))
        object->transform->parse (transform.child_value ());
    if (pugi::xml_node size = element.child ("SIZE"))
    {
        ZS_POINTi value;
        value.parse (size.child_value ());
        object->setSize (value.x, value.y);
    }
    if (pugi::xml_node position = element.child ("POSITION"))
    {
        ZS_POINTi value;
        value.parse (position.child_value ());
        object->setPosition (float (value.x), float (value.y), 0.0f);
    }
    if (pugi::xml_node context = element.child ("CONTEXT"))
        for (pugi::xml_node child = context.first_child (); child; child = child.next_sibling ())
            if (ZC_GUI_OBJECT* nested = createGuiObject (child))
                object->addChild (nested);
    // The flags recurse: set after the nested elements exist, so that a
    // hidden element hides them too (levels are drawn without looking at parents).
    if (pugi::xml_attribute enable = element.attribute ("ENABLE"))
        object->setEnabled (guiBool (enable.value ()));
    if (pugi::xml_attribute visible = element.attribute ("VISIBLE"))
        object->setVisible (guiBool (visible.value ()));
}

void localizeGui (ZC_GUI_OBJECT* root, const ZCTextTable* table)
{
    if (!root || !table)
        return;
    if (root->type == GUI_TYPE_WLABEL)
        if (auto* label = dynamic_cast<ZC_GUI_WLABEL*> (root))
        {
            // getText hands back the key itself when the table lacks it.
            const std::string key = pugi::as_utf8 (label->getText ());
            label->setText (pugi::as_wide (table->getText (key.c_str ())));
        }
    for (ZC_GUI_OBJECT* child : root->children)
        localizeGui (child, table);
}

void loadGui (ZC_GUI_CONTAINER* container, const pugi::xml_node& gui, const char* setName)
{
    if (!container)
        return;
    // What the container held is not used again.
    for (ZC_GUI_OBJECT* old : container->root->children)
        delete old;
    container->clear ();
    const pugi::xml_node list = elementList (gui, setName);
    for (pugi::xml_node element = list.first_child (); element; element = element.next_sibling ())
        if (ZC_GUI_OBJECT* object = createGuiObject (element))
            container->addObject (object);
    container->rebuildLevels ();
}
}

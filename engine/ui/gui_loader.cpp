/*
 * Turns a GUI description in XML into a tree of widgets. loadGui empties the container, picks one
 * list of elements and hands each to createGuiObject, which looks up the tag, checks the required
 * attributes and lets the matching reader build the widget. readGuiCommon then applies the shared
 * keys and calls createGuiObject again for nested elements, so a child is complete before its
 * parent's flags are set. An element that cannot be made is left out while its siblings still
 * load. localizeGui is a separate pass over a finished tree.
 */
#include "engine/ui/gui_loader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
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
#include "engine/ui/line_box.h"
#include "engine/ui/list_box.h"
#include "engine/ui/page_number.h"
#include "engine/ui/panel.h"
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
    // LISTBOX fills all seven places with six names and the closing null, so a row with a seventh
    // name needs a larger array.
    const char* required[7]; // attributes without which there is no element; null-ended
    GuiReader read;
};

ZC_GUI_OBJECT* readLabel (const pugi::xml_node& element)
{
    auto* label = new ZC_GUI_WLABEL (guiId (element), element.attribute ("FONT").value (),
                                     element.attribute ("FONT_TEXTURE").value (),
                                     pugi::as_wide (element.attribute ("TEXT").value ()));
    // Each optional key is applied only when present; otherwise the label keeps the value its
    // constructor gave it.
    if (pugi::xml_attribute lineHeight = element.attribute ("LINE_HEIGHT"))
        label->setLineHeight (int (stringToUint (lineHeight.value ())));
    if (pugi::xml_attribute hotSpot = element.attribute ("HOT_SPOT"))
        label->setHotSpot (stringToInt (hotSpot.value ()));
    // One hexadecimal number here, whereas list and line boxes take four decimal ones.
    if (pugi::xml_attribute color = element.attribute ("FONT_COLOR"))
        label->setFontColor (parseHexColor (color.value ()).argb);
    if (pugi::xml_attribute color = element.attribute ("FONT_COLOR_DISABLED"))
        label->setDisabledFontColor (parseHexColor (color.value ()).argb);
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
    // Only a false value acts here. readGuiCommon reads the same key afterwards and sets the
    // enabled flag itself.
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

// "a r g b" in decimal, alpha first (list and line boxes); fallback when
// there are fewer than four numbers.
unsigned decimalColour (const char* text, unsigned fallback)
{
    // The colour starts as the fallback, so a text that is too short leaves it standing: "255 255
    // 0 0" gives 0xFFFF0000, while "255 255" gives the fallback.
    ZS_COLORb colour (fallback);
    colour.parse (text);
    return colour.argb;
}

ZC_GUI_OBJECT* readPanel (const pugi::xml_node& element)
{
    auto* panel = new ZC_GUI_PANEL (guiId (element), element.attribute ("TEXTURE").value ());
    if (pugi::xml_attribute movable = element.attribute ("MOVABLE"))
        panel->movable = guiBool (movable.value ());
    // The owner gives the "GRAB" script a function to hear of drags; the last one wins.
    for (pugi::xml_node script : element.child ("SCRIPTS").children ())
        if (std::strcmp (script.attribute ("EVENT").value (), "GRAB") == 0 && *script.child_value ())
            panel->setDragCallback (ZCCallback::create (nullptr, script.child_value (), intptr_t (panel)));
    return panel;
}

ZC_GUI_OBJECT* readPanel9 (const pugi::xml_node& element)
{
    auto* panel = new ZC_GUI_PANEL9 (guiId (element));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // The keys count from one, row before column: r = 0 and c = 2 read "TX_1_3". A missing
            // key leaves that piece with an empty name.
            const std::string key = "TX_" + std::to_string (r + 1) + "_" + std::to_string (c + 1);
            panel->textureNames[r][c] = element.attribute (key.c_str ()).value ();
        }
    if (pugi::xml_attribute movable = element.attribute ("MOVABLE"))
        panel->movable = guiBool (movable.value ());
    return panel;
}

ZC_GUI_OBJECT* readListBox (const pugi::xml_node& element)
{
    auto* list = new ZC_GUI_LISTBOX (guiId (element), element.attribute ("LIST_TEXTURE").value (),
                                     element.attribute ("PANEL_TEXTURE").value (),
                                     element.attribute ("SLIDER12_TEXTURE").value (), element.attribute ("FONT").value (),
                                     element.attribute ("FONT_TEXTURE").value ());
    list->sliderButtonDistance = stringToFloat (element.attribute ("SLIDER_BTN_DIST").value ());
    // The limit first, so that the described rows keep to it too.
    if (pugi::xml_attribute maxRow = element.attribute ("MAX_ROW"))
        list->maxItems = stringToUint (maxRow.value ());
    // Any element counts as a row, whatever its tag; comments and loose text between the rows are
    // nodes too and are passed over.
    for (pugi::xml_node item : element.child ("ITEMS").children ())
        if (item.type () == pugi::node_element)
            list->addItem (item.child_value ());
    // Capped before the conversion, since a larger unsigned value would turn negative as an int:
    // 4294967295 becomes 2147483647 and not -1.
    if (pugi::xml_attribute count = element.attribute ("VISIBLE_COUNT"))
        list->setVisibleCount (int (std::min (stringToUint (count.value ()), unsigned (INT_MAX))));
    if (pugi::xml_attribute margin = element.attribute ("LEFT_MARGIN"))
        list->setLeftMargin (stringToInt (margin.value ()));
    if (pugi::xml_attribute margin = element.attribute ("UPPER_MARGIN"))
        list->setUpperMargin (stringToInt (margin.value ()));
    // The list's present colour is the fallback, so an incomplete value changes nothing.
    if (pugi::xml_attribute colour = element.attribute ("FONT_COLOR"))
        list->setFontColor (decimalColour (colour.value (), list->normalColour));
    if (pugi::xml_attribute colour = element.attribute ("FONT_SELECTED_COLOR"))
        list->setSelectedColor (decimalColour (colour.value (), list->selectedColour));
    const pugi::xml_attribute rowTexture = element.attribute ("ROW_TEXTURE");
    const pugi::xml_attribute drawCount = element.attribute ("DRAW_COUNT");
    // The row texture needs its draw count; either key alone is ignored.
    if (rowTexture && drawCount)
        list->setRowTexture (rowTexture.value (), stringToInt (drawCount.value ()));
    return list;
}

ZC_GUI_OBJECT* readLineBox (const pugi::xml_node& element)
{
    auto* box = new ZC_GUI_LINEBOX (guiId (element), element.attribute ("TEXTURE").value (),
                                    element.attribute ("FONT").value (), element.attribute ("FONT_TEXTURE").value ());
    if (pugi::xml_attribute length = element.attribute ("MAXLEN"))
        box->setMaxLength (stringToInt (length.value ()));
    if (pugi::xml_attribute pixels = element.attribute ("MAXLENPIX"))
        box->setMaxPixelWidth (stringToInt (pixels.value ()));
    if (pugi::xml_attribute blink = element.attribute ("CARRY_BLINK_TIME"))
        box->setBlinkTime (stringToFloat (blink.value ()));
    // Parsed straight into the box's own colour, in the decimal form described above
    // decimalColour.
    if (pugi::xml_attribute colour = element.attribute ("FONT_COLOR"))
        box->textColour.parse (colour.value ());
    if (pugi::xml_attribute alignment = element.attribute ("ALIGNMENT"))
    {
        const std::string value = alignment.value ();
        // Compared exactly: any value other than RIGHT or CENTER, even "right", gives HS_ML.
        // Without the attribute the box keeps its own alignment.
        box->setAlignment (value == "RIGHT" ? HS_MR : value == "CENTER" ? HS_MID : HS_ML);
    }
    if (pugi::xml_node area = element.child ("INPUT_AREA"))
    {
        std::deque<std::string> parts = splitString (area.child_value (), ' ', true);
        // Repeated spaces produce empty parts. Without this, "10  5 200 30" would count five parts
        // and shift the numbers after the first.
        std::erase (parts, std::string ());
        // Fewer than four numbers leave the input area as it was; extra ones are ignored.
        if (parts.size () >= 4)
            box->setInputArea (stringToFloat (parts[0]), stringToFloat (parts[1]), stringToFloat (parts[2]),
                               stringToFloat (parts[3]));
    }
    // Both wait for the font and the input area of the first restore.
    if (pugi::xml_attribute text = element.attribute ("TEXT"))
        box->setText (pugi::as_wide (text.value ()));
    return box;
}

// The previous and the next button of a page number: the first two
// elements of its "BUTTONS"; a missing one is left out.
ZC_GUI_OBJECT* readPageNumber (const pugi::xml_node& element)
{
    auto* widget = new ZCGUI_PageNumber (guiId (element), element.attribute ("FILE").value ());
    ZC_GUI_BUTTON5* buttons[2] = {};
    pugi::xml_node node = element.child ("BUTTONS").first_child ();
    for (ZC_GUI_BUTTON5*& button : buttons)
    {
        // Line breaks and comments between the buttons may be nodes of their own and must not use
        // up one of the two places.
        while (node && node.type () != pugi::node_element)
            node = node.next_sibling ();
        if (!node)
            break;
        // Built directly and not through createGuiObject, so the table's required attributes are
        // not checked and only ID, TEXTURE and TRANSFORM are read.
        button = new ZC_GUI_BUTTON5 (guiId (node), node.attribute ("TEXTURE").value ());
        if (pugi::xml_node transform = node.child ("TRANSFORM"))
            button->transform->parse (transform.child_value ());
        // Steps past the element just used; otherwise both places would get a button from the same
        // one.
        node = node.next_sibling ();
    }
    // Either pointer may still be null here. With a single element it becomes the previous button.
    widget->setButtons (buttons[0], buttons[1]);
    return widget;
}

ZC_GUI_OBJECT* readSimpleSlider (const pugi::xml_node& element)
{
    return new ZC_GUI_SIMPLE_SLIDER (guiId (element), element.attribute ("PROGRESS").value (),
                                     element.attribute ("RUNNER").value ());
}

float floatOr (const pugi::xml_node& element, const char* name, float fallback)
{
    // The fallback stands in for an absent attribute only; one that is present but empty still
    // goes through stringToFloat.
    const pugi::xml_attribute attribute = element.attribute (name);
    return attribute ? stringToFloat (attribute.value ()) : fallback;
}

ZC_GUI_OBJECT* readSlider13 (const pugi::xml_node& element)
{
    // START and END are guaranteed by the table. The rest may be absent: with no optional keys the
    // range is 0 to 100 in steps of 5, starting at 0.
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
            // The callback being replaced is freed here, since the slider's pointer is overwritten
            // next.
            delete slider->valueChanged;
            slider->valueChanged =
                ZCCallback::create (nullptr, script.child_value (), reinterpret_cast<intptr_t> (slider));
        }
    return slider;
}

ZC_GUI_OBJECT* readProgressBar (const pugi::xml_node& element)
{
    auto* bar = new ZC_GUI_PROGRESS_BAR;
    // The bar checks its own keys, so a failure shows only after construction. It is deleted and
    // null returned, and the element is then skipped like one lacking a required attribute.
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
    {"PANEL", {"ID", "TEXTURE", nullptr}, readPanel},
    {"PANEL9", {"ID", nullptr}, readPanel9},
    {"LISTBOX", {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE", nullptr}, readListBox},
    {"LINEBOX", {"ID", "TEXTURE", "FONT", "FONT_TEXTURE", nullptr}, readLineBox},
    {"PAGE_NUMBER", {"ID", nullptr}, readPageNumber},
    {"SIMPLESLIDER", {"ID", "PROGRESS", "RUNNER", nullptr}, readSimpleSlider},
    {"SLIDER13", {"ID", "TEXTURE", "START", "END", nullptr}, readSlider13},
    {"PROGRESS_BAR", {nullptr}, readProgressBar}, // its own load wants "ID"
    {nullptr, {nullptr}, nullptr},
};

const GuiReaderRow* findReader (const char* tag)
{
    // Stops at the row whose tag is null, so that row must stay last in the table.
    for (const GuiReaderRow* row = kReaders; row->tag; ++row)
        if (std::strcmp (row->tag, tag) == 0)
            return row;
    return nullptr;
}

// Chooses whose children are the widgets. Without a set name it is gui itself; otherwise it is the
// child whose NAME matches, or the first child when none does.
pugi::xml_node elementList (const pugi::xml_node& gui, const char* setName)
{
    if (!setName)
        return gui;
    // pugixml returns an empty string for a missing attribute, so a set without NAME can be
    // compared as it is.
    for (pugi::xml_node set = gui.first_child (); set; set = set.next_sibling ())
        if (std::strcmp (set.attribute ("NAME").value (), setName) == 0)
            return set;
    // With no children at all this is a null node, and the caller's loop simply finds nothing to
    // build.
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
    // Only the first character decides: "1", "true" and "Yes" are true, while "0", "on" and an
    // empty text are false.
    const char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

ZC_GUI_OBJECT* createGuiObject (const pugi::xml_node& element)
{
    // Whitespace, text and comments arrive here as well, because the callers pass on every child
    // node.
    if (element.type () != pugi::node_element)
        return nullptr;
    const GuiReaderRow* row = findReader (element.name ());
    if (!row)
        return nullptr;
    // Tests presence, not content: an attribute with an empty value passes.
    for (const char* const* key = row->required; *key; ++key)
        if (!element.attribute (*key))
            return nullptr;
    // The reader handles only the keys of its own kind; null means there is nothing to finish
    // below.
    ZC_GUI_OBJECT* object = row->read (element);
    if (object)
        readGuiCommon (object, element);
    return object;
}

void readGuiCommon (ZC_GUI_OBJECT* object, const pugi::xml_node& element)
{
    if (!object)
        return;
    // The order is fixed here, whatever the file's order: a POSITION is applied after a TRANSFORM
    // even when it is written first.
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
        // Positions are read as whole numbers, and the depth is set to zero.
        object->setPosition (float (value.x), float (value.y), 0.0f);
    }
    // The recursion: each nested element passes through createGuiObject and comes back with its
    // own children and flags set. One that yields null is not added.
    if (pugi::xml_node context = element.child ("CONTEXT"))
        for (pugi::xml_node child = context.first_child (); child; child = child.next_sibling ())
            if (ZC_GUI_OBJECT* nested = createGuiObject (child))
                object->addChild (nested);
    // The flags recurse: set after the nested elements exist, so that a
    // hidden element hides them too (levels are drawn without looking at parents).
    if (pugi::xml_attribute enable = element.attribute ("ENABLE"))
        object->setEnabled (guiBool (enable.value ()));
    // Applied after the nested elements have read their own keys, so the outer value wins over
    // theirs. Without the attribute they keep what they set.
    if (pugi::xml_attribute visible = element.attribute ("VISIBLE"))
        object->setVisible (guiBool (visible.value ()));
    if (pugi::xml_attribute when = element.attribute ("SHOW_WHEN"))
    {
        const std::string value = when.value ();
        // Matched exactly; any other value means the widget is shown always.
        object->showWhen = value == "ENABLED"    ? GUI_SHOW_ENABLED
                           : value == "DISABLED" ? GUI_SHOW_DISABLED
                                                 : GUI_SHOW_ALWAYS;
    }
}

void localizeGui (ZC_GUI_OBJECT* root, const ZCTextTable* table)
{
    if (!root || !table)
        return;
    // Here the label's text serves as the key into the table, so the GUI file holds keys where
    // translated text is wanted.
    if (root->type == GUI_TYPE_WLABEL)
        if (auto* label = dynamic_cast<ZC_GUI_WLABEL*> (root))
        {
            // getText hands back the key itself when the table lacks it.
            const std::string key = pugi::as_utf8 (label->getText ());
            // The table works with narrow strings and the label with wide ones, hence a conversion
            // each way. A text without an entry survives unchanged.
            label->setText (pugi::as_wide (table->getText (key.c_str ())));
        }
    // Children are visited whatever the parent's type, since labels may sit inside panels or other
    // labels.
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
    // Until this call the root still lists the widgets just deleted, so nothing may walk the
    // container in between.
    container->clear ();
    const pugi::xml_node list = elementList (gui, setName);
    for (pugi::xml_node element = list.first_child (); element; element = element.next_sibling ())
        if (ZC_GUI_OBJECT* object = createGuiObject (element))
            container->addObject (object);
    // Once, after the last element has been added, so that the drawing levels cover the whole new
    // tree.
    container->rebuildLevels ();
}
}

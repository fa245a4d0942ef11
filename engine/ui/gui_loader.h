// GUI descriptions in XML: building a container's tree from a description,
// one element by its tag, the keys every element shares, and the
// localisation of the labels in a tree.
#pragma once

#include <pugixml.hpp>

class ZCTextTable;

namespace ZEK
{
class ZC_GUI_CONTAINER;
class ZC_GUI_OBJECT;

// Builds the elements of gui (a window's "GUI" child or another owner's
// node) into container, which is cleared first (the elements it held are
// deleted). With setName null the children of gui are the elements; else the
// children of gui's first child whose "NAME" equals setName, or of its first
// child when none does. Elements of unknown tags, and those a reader refuses,
// are skipped. Ends with rebuildLevels.
void loadGui (ZC_GUI_CONTAINER* container, const pugi::xml_node& gui, const char* setName);

// One element by its tag, with its common keys applied; null for a tag
// without a reader, a missing required attribute or a refusing reader.
ZC_GUI_OBJECT* createGuiObject (const pugi::xml_node& element);

// The keys every element shares, in order: "TRANSFORM", "SIZE", "POSITION",
// "CONTEXT" (children), then "ENABLE", "VISIBLE" (attributes), which reach
// the nested elements too, and "SHOW_WHEN" ("ENABLED" or "DISABLED": the
// element alone draws only in that state; anything else, always). Absent
// keys change nothing.
void readGuiCommon (ZC_GUI_OBJECT* object, const pugi::xml_node& element);

// Every label of the tree (the object first, then its children in order)
// gets the table's text for its current text as key (the key itself when the
// table has none). Nothing unless both are given.
void localizeGui (ZC_GUI_OBJECT* root, const ZCTextTable* table);

// The element's "ID" as a decimal int (C locale, 32-bit).
int guiId (const pugi::xml_node& element);

// A description bool: true when the text begins with '1', 't', 'T', 'y' or 'Y'.
bool guiBool (const char* text);
}

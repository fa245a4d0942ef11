/*
 * Builds a table of keys and texts from XML nodes and looks texts up by linear search. load
 * settles the column numbers and finds the first Row, readRows turns it and its siblings into heap
 * entries, and the getters scan those in load order, so the earlier of two equal keys wins. The
 * destructor and clear free the entries.
 */
#include "engine/data/text_table.h"

#include <cstring>

ZCTextTable::~ZCTextTable ()
{
    clear ();
}

void ZCTextTable::load (pugi::xml_node document, uint32_t keyColumnArg, uint32_t valueColumnArg)
{
    keyColumn = keyColumnArg != 0 ? keyColumnArg : 1;
    valueColumn = valueColumnArg != 0 ? valueColumnArg : 2;
    pugi::xml_node firstRow = document.child ("Workbook").child ("Worksheet").child ("Table").child ("Row");
    if (firstRow)
        readRows (firstRow);
}

void ZCTextTable::readRows (pugi::xml_node firstRow)
{
    uint32_t index = 0;
    for (pugi::xml_node row = firstRow; row; row = row.next_sibling ())
    {
        ZS_TEXT_ROW* text = new ZS_TEXT_ROW;
        text->index = ++index;
        uint32_t cellNumber = 0;
        for (pugi::xml_node cell = row.first_child (); cell; cell = cell.next_sibling ())
        {
            // Counted before the comparisons, so columns start at 1; if both columns are equal,
            // one cell fills both fields.
            ++cellNumber;
            // The cell's text is the text of its first child (the data element).
            if (cellNumber == keyColumn)
                text->key = cell.first_child ().first_child ().value ();
            if (cellNumber == valueColumn)
                text->value = cell.first_child ().first_child ().value ();
        }
        rows.push_back (text);
        count = static_cast<uint32_t> (rows.size ());
    }
}

const char* ZCTextTable::getText (const char* key) const
{
    if (key == nullptr)
        return key;
    // Sizes are compared first, so memcmp stays within both texts and "ab" cannot match "abc".
    size_t length = std::strlen (key);
    for (const ZS_TEXT_ROW* row : rows)
        if (row->key.size () == length && std::memcmp (row->key.data (), key, length) == 0)
            return row->value.c_str ();
    return key;
}

std::wstring ZCTextTable::getWideText (const char* key) const
{
    const char* text = getText (key);
    // Text is null only for a null key.
    return text != nullptr ? pugi::as_wide (text) : std::wstring ();
}

std::wstring ZCTextTable::getWideText (const std::string& key) const
{
    return getWideText (key.c_str ());
}

void ZCTextTable::clear ()
{
    for (ZS_TEXT_ROW* row : rows)
        delete row;
    rows.clear ();
    count = 0;
}

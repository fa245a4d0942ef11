// The program's user-visible texts for one language: pairs of a key and a
// text read from a spreadsheet saved as XML (Workbook / Worksheet / Table /
// Row / cell / data). A key the table lacks is its own text, so a missing
// translation shows its key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

struct ZS_TEXT_ROW
{
    uint32_t index = 0;                   // the row's number from 1 within its load
    std::string key = "Value not loaded"; // kept when the row has no key cell
    std::string value = "Value not loaded";
};

class ZCTextTable
{
public:
    ZCTextTable () = default;
    ~ZCTextTable ();
    ZCTextTable (const ZCTextTable&) = delete;
    ZCTextTable& operator= (const ZCTextTable&) = delete;

    // Appends the rows of the first table of the first worksheet of document
    // (a document node) behind the rows held. A column of 0 means the
    // default: cell 1 for the key, cell 2 for the text. A document without
    // that path adds nothing.
    void load (pugi::xml_node document, uint32_t keyColumn, uint32_t valueColumn);
    // Appends firstRow and each following sibling as rows numbered from 1.
    void readRows (pugi::xml_node firstRow);
    // The text (UTF-8) of the first row whose key is key, or key itself (the
    // same pointer: a caller that passed a temporary's text copies it).
    const char* getText (const char* key) const;
    // getText as wide text (UTF-32).
    std::wstring getWideText (const char* key) const;
    std::wstring getWideText (const std::string& key) const;
    void clear ();

    std::vector<ZS_TEXT_ROW*> rows; // owned, in load order
    uint32_t count = 0;
    uint32_t keyColumn = 1;
    uint32_t valueColumn = 2;
};

/*
 * Checks a key-to-text table filled from a spreadsheet in XML form. A small workbook held as a
 * string is parsed afresh for each test, loaded into the table with a choice of key and value
 * columns, and then queried by key for narrow or wide text. The workbook contains the awkward rows
 * on purpose: a repeated key, a row with one cell, cells without text, a character outside the
 * 16-bit range and a second worksheet.
 */
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "engine/data/text_table.h"

namespace
{
// A spreadsheet saved as XML, as an office program writes it (namespaces,
// attributes and a header row included).
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Styles><Style ss:ID="Default"/></Styles>
 <Worksheet ss:Name="Texts">
  <Table ss:ExpandedColumnCount="3">
   <Column ss:Width="80"/>
   <Row><Cell><Data ss:Type="String">KEY</Data></Cell><Cell><Data ss:Type="String">English</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">play</Data></Cell><Cell><Data ss:Type="String">Play</Data></Cell><Cell><Data ss:Type="String">third</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">lonely</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">blank</Data></Cell><Cell ss:StyleID="Default"/></Row>
   <Row><Cell><Data ss:Type="String">play</Data></Cell><Cell><Data ss:Type="String">Second play</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">smile</Data></Cell><Cell><Data ss:Type="String">Hi &#x1F600;!</Data></Cell></Row>
   <Row><Cell><Data ss:Type="String">empty data</Data></Cell><Cell><Data ss:Type="String"></Data></Cell></Row>
  </Table>
 </Worksheet>
 <Worksheet ss:Name="Other"><Table><Row><Cell><Data>other</Data></Cell><Cell><Data>Not read</Data></Cell></Row></Table></Worksheet>
</Workbook>
)";

class TextTableTest : public testing::Test
{
protected:
    // The assertion is fatal, so a sheet that does not parse stops the test before its body runs.
    void SetUp () override { ASSERT_TRUE (document.load_string (kSheet)); }
    pugi::xml_document document;
    ZCTextTable table;
};

TEST_F (TextTableTest, LooksUpTheFirstRowWithTheKey)
{
    // Column 0 stands for the default: the checks below show it becomes 1 for the key and 2 for
    // the value, counted from 1.
    table.load (document, 0, 0);
    EXPECT_EQ (table.count, 7u);
    EXPECT_EQ (table.keyColumn, 1u);
    EXPECT_EQ (table.valueColumn, 2u);

    struct Case { const char* key; const char* text; };
    const Case cases[] = {
        {"KEY", "English"},                // the header row is a row like the others
        {"play", "Play"},                  // the first of two rows with that key
        {"lonely", "Value not loaded"},    // a row with one cell
        {"blank", ""},                     // a cell without data
        {"empty data", ""},
        {"smile", "Hi \xf0\x9f\x98\x80!"},
        {"other", "other"},                // only the first worksheet is read
        {"pla", "pla"},
        {"", ""},
    };
    // Two fallbacks differ here: a key that is not found comes back as the text, while a row that
    // is found but has no value cell gives the fixed "Value not loaded".
    for (const Case& c : cases)
        EXPECT_STREQ (table.getText (c.key), c.text) << c.key;
    // rows counts from 0 but index from 1, so the third row is rows[2] with index 3.
    EXPECT_EQ (table.rows[2]->index, 3u);
    EXPECT_EQ (table.rows[2]->key, "lonely");
}

TEST_F (TextTableTest, AnAbsentKeyIsReturnedItself)
{
    table.load (document, 0, 0);
    const char* key = "no such key";
    // EXPECT_EQ on two char pointers compares addresses, so this proves that no copy is returned.
    // The caller's key must therefore live as long as the result is used.
    EXPECT_EQ (table.getText (key), key) << "the same pointer";
    EXPECT_EQ (table.getWideText (std::string ("no such key")), L"no such key");
}

TEST_F (TextTableTest, WideTextIsUtf32)
{
    table.load (document, 0, 0);
    std::wstring wide = table.getWideText ("smile");
    // H, i, the space, the face and the exclamation mark make five, with the face at position 3.
    ASSERT_EQ (wide.size (), 5u);
    EXPECT_EQ (static_cast<uint32_t> (wide[3]), 0x1F600u) << "a 4-byte UTF-8 character is one wide character";
    EXPECT_EQ (table.getWideText (std::string ("play")), L"Play");
}

TEST_F (TextTableTest, LoadsAppendAndOtherColumnsCanBeChosen)
{
    table.load (document, 0, 0);
    table.load (document, 0, 0);
    EXPECT_EQ (table.count, 14u);
    // The first load fills rows 0 to 6, so rows[7] is the first row of the second load.
    EXPECT_EQ (table.rows[7]->index, 1u) << "numbered from 1 within each load";
    EXPECT_STREQ (table.getText ("play"), "Play");

    table.clear ();
    EXPECT_EQ (table.count, 0u);
    // With column 2 as key and 3 as value, "Play" finds "third". The header row has only two
    // cells, so "English" has no value.
    table.load (document, 2, 3);
    EXPECT_STREQ (table.getText ("Play"), "third");
    EXPECT_STREQ (table.getText ("English"), "Value not loaded");

    pugi::xml_document other;
    // This document lacks the Worksheet level; the one loaded after it is entirely empty.
    other.load_string ("<Workbook><Table><Row><Cell><Data>a</Data></Cell></Row></Table></Workbook>");
    ZCTextTable empty;
    empty.load (other, 0, 0);
    empty.load (pugi::xml_document (), 0, 0);
    EXPECT_EQ (empty.count, 0u) << "without the Workbook/Worksheet/Table path nothing is added";
}
}

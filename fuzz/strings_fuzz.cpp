// Any bytes as the localisation spreadsheet (strings.xml), read by the text
// table as the game reads it (key in cell 1, text in cell 2), and once more
// with other columns behind the rows held. Then every row's key is looked
// up as UTF-8 and as wide text, with keys the table lacks, and every text is
// used as the game uses a text from data: checked by formatMatches against
// the argument lists the game passes, and formatted with those arguments
// when it matches. A text that passes the check must format without reading
// an argument it was not given; one that does not is never formatted.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/data/text_table.h"

namespace
{
// Rows looked up and formatted per input: enough for every branch, little
// work per input.
constexpr size_t kMaxRows = 64;

void formatAs (const std::wstring& text)
{
    std::wstring out;
    const wchar_t* format = text.c_str ();
    if (ZEK::formatMatches (format, ""))
        ZEK::formatWString (out, format);
    if (ZEK::formatMatches (format, "d"))
        ZEK::formatWString (out, format, INT_MIN);
    if (ZEK::formatMatches (format, "s"))
        ZEK::formatWString (out, format, L"Tester");
    if (ZEK::formatMatches (format, "u"))
        ZEK::formatWString (out, format, UINT_MAX);
    if (ZEK::formatMatches (format, "f"))
        ZEK::formatWString (out, format, -1.0e300);
    if (ZEK::formatMatches (format, "sd"))
        ZEK::formatWString (out, format, L"", 42);
    if (ZEK::formatMatches (format, "dd"))
        ZEK::formatWString (out, format, 1, INT_MAX);
    wchar_t small[8];
    if (ZEK::formatMatches (format, "d"))
        ZEK::formatWBuffer (small, int (sizeof small / sizeof small[0]), format, 12345);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer (data, size))
        return 0;
    ZCTextTable table;
    table.load (document, 0, 0);
    const uint32_t first = table.count;
    table.load (document, 2, 1);
    if (table.rows.size () < first)
        std::abort ();

    size_t done = 0;
    for (const ZS_TEXT_ROW* row : table.rows)
    {
        if (++done > kMaxRows)
            break;
        const char* text = table.getText (row->key.c_str ());
        if (text == nullptr)
            std::abort ();
        const std::wstring wide = table.getWideText (row->key);
        formatAs (wide);
        formatAs (table.getWideText (row->value));
    }
    formatAs (table.getWideText ("no such key \xC3\xA9"));
    formatAs (table.getWideText (std::string ()));
    table.clear ();
    if (!table.rows.empty ())
        std::abort ();
    return 0;
}

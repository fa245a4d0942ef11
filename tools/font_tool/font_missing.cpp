/*
 * Looks each character up in the font's glyph table; the set drops repeats and keeps the codes
 * sorted.
 */
#include "tools/font_tool/font_missing.h"

#include "engine/media/font.h"

std::set<unsigned> missingGlyphs (const ZCFont& font, const std::wstring& text)
{
    std::set<unsigned> absent;
    for (wchar_t c : text)
        if (c != L'\t' && c != L'\n' && c != L'\r' && !font.glyphs.count (unsigned (c)))
            absent.insert (unsigned (c));
    return absent;
}

// Which characters of a text a bitmap font cannot draw: shared by
// `font_tool missing` and the data-set checker.
#pragma once

#include <set>
#include <string>

class ZCFont;

// The code points of text without a glyph in font, once each, ascending.
// Tab, line feed and carriage return are layout, never drawn, and are left out.
std::set<unsigned> missingGlyphs (const ZCFont& font, const std::wstring& text);

// For the list and line boxes: the widget fixture with a bitmap font of the
// letters, digits, ' ', '%', '?' and the caret '|', and a reading of what
// was drawn back into characters.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/gui_loader.h"
#include "tests/media/font_fixture.h"
#include "tests/ui/widget_fixture.h"

class TextBoxes : public Buttons
{
protected:
    static constexpr const char* kFont = "box_font.xml";
    static constexpr const char* kPage = "box_font.png";
    static constexpr int kPageWidth = 1024;
    static constexpr int kAdvance = 10;     // every glyph but these two
    static constexpr int kWideAdvance = 20; // 'w' and 'W'
    static constexpr int kCaretAdvance = 2; // '|'

    // One drawn quad: its character ('#' for anything that is no glyph),
    // top-left corner and colour.
    struct Drawn
    {
        wchar_t c;
        float x, y;
        uint32_t colour;
    };

    static inline std::map<int, wchar_t> glyphAt; // a glyph's x on the page -> its character

    void SetUp () override
    {
        // Each glyph has a cell of its own, none at x = 0, so that a quad's
        // texture coordinate tells which glyph it shows.
        std::vector<fonttest::Glyph> glyphs;
        std::wstring chars = L" %?|";
        for (wchar_t c = L'a'; c <= L'z'; ++c)
            chars += {c, wchar_t (c - L'a' + L'A')};
        for (wchar_t c = L'0'; c <= L'9'; ++c)
            chars += c;
        glyphAt.clear ();
        int x = 0;
        for (wchar_t c : chars)
        {
            x += 12;
            const int advance = c == L'|' ? kCaretAdvance : (c == L'w' || c == L'W') ? kWideAdvance : kAdvance;
            glyphs.push_back ({unsigned (c), x, 0, 9, 18, 0, 0, advance});
            glyphAt[x] = c;
        }
        addText (kFont, fonttest::bmfont (glyphs));
        addPicture (kPage, kPageWidth, 20);
        Buttons::SetUp ();
    }

    // What the container draws now, quad by quad.
    std::vector<Drawn> drawn ()
    {
        container->draw ();
        std::vector<Drawn> out;
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        device ().clearLog ();
        for (size_t i = 0; i + 3 < v.size (); i += 4)
        {
            const auto found = glyphAt.find (int (std::lround (v[i].u * kPageWidth)));
            out.push_back ({found == glyphAt.end () ? L'#' : found->second, v[i].x, v[i].y, v[i].color});
        }
        return out;
    }

    // The characters of drawn (), '#' for the other quads.
    std::wstring drawnText ()
    {
        std::wstring out;
        for (const Drawn& d : drawn ())
            out += d.c;
        return out;
    }
};

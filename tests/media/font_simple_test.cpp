// The simple font: the '?' stand-in drawn and measured alike, line widths at
// a scaled quad, alignment offsets and line-by-line drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/quad.h"
#include "engine/media/simple_font.h"
#include "tests/media/font_fixture.h"

using fonttest::bmfont;
using fonttest::kGlyphs;
using fonttest::DrawnQuad;

namespace
{
// The simple font divides by the texture's own size: a 64 x 32 texture.
constexpr int kTextureWidth = 64, kTextureHeight = 32;
}

TEST_F (Fonts, SimpleMissingCharacterIsDrawnAndMeasuredAsQuestionMark)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    parse (bmfont (kGlyphs));
    // The requested size of 10 is expected to come out as 600, so a small request does not shrink
    // the buffer.
    ZCSimpleFont font (document.document_element (), texture, 10);
    EXPECT_EQ (font.bufferSize, 600);
    EXPECT_EQ (font.glyphCount, 5);

    // drawChar returns how far the pen moves: the 7 of the '?' glyph, the same number
    // getCharAdvance gives for the missing character below.
    EXPECT_EQ (font.drawChar (L'z', 3, 4), 7);
    std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 1u);
    EXPECT_FLOAT_EQ (q[0].x0, 3);
    EXPECT_FLOAT_EQ (q[0].x2 - q[0].x0, 6) << "the '?' glyph";
    // The '?' glyph starts at 40 on the page, and the divisor is the texture's own width: 40 / 64
    // = 0.625.
    EXPECT_FLOAT_EQ (q[0].u0, 40.0f / kTextureWidth);
    EXPECT_EQ (font.getCharAdvance (L'z'), 7);
    // 'A' advances 10 and the substituted '?' 7. The line feed ends the measurement, so the four
    // B's add nothing.
    EXPECT_EQ (font.getLineWidth (L"Az\nBBBB"), 17);

    // Right-aligned, the line ends at x exactly as drawn.
    font.alignment = ZEK::HS_UR;
    font.drawText (100, 0, L"Az");
    q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    // The line starts at 100 - 17 = 83. The '?' then stands at 93, and its advance of 7 ends at
    // 100.
    EXPECT_FLOAT_EQ (q[0].x0, 100 - 17);
    EXPECT_FLOAT_EQ (q[1].x0 + 7, 100);
}

TEST_F (Fonts, SimpleWithoutQuestionMarkAMissingCharacterIsSkipped)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    // Dropping the last entry removes '?' only while it stays last in kGlyphs; a glyph appended
    // there would defeat this test.
    std::vector<fonttest::Glyph> glyphs (kGlyphs.begin (), kGlyphs.end () - 1); // no '?'
    parse (bmfont (glyphs));
    ZCSimpleFont font (document.document_element (), texture, 600);
    EXPECT_EQ (font.drawChar (L'z', 0, 0), 0);
    EXPECT_EQ (font.getCharAdvance (L'z'), 0);
    // The skipped 'z' adds no width: 10 + 0 + 12 = 22.
    EXPECT_EQ (font.getLineWidth (L"AzB"), 22);
    font.drawText (0, 0, L"AzB");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[1].x0, 10);
}

TEST_F (Fonts, SimpleLineWidthScalesWithTheQuad)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    parse (bmfont (kGlyphs));
    ZCSimpleFont font (document.document_element (), texture, 600);
    font.characterSpacing = 1;
    font.glyphQuad->transform->setScale (2, 2, 1);
    // Spacing is scaled together with the advance and is also counted after the last character: 11
    // * 2 + 13 * 2 = 48.
    EXPECT_EQ (font.getLineWidth (L"AB"), (10 + 1) * 2 + (12 + 1) * 2);
    // Only the first line is measured, and here it is empty.
    EXPECT_EQ (font.getLineWidth (L"\nAB"), 0);

    font.drawText (0, 0, L"AB");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[1].x0, 22) << "drawn as measured";
    EXPECT_FLOAT_EQ (q[0].x2 - q[0].x0, 18);
}

TEST_F (Fonts, SimpleAlignmentOffsets)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    parse (bmfont (kGlyphs));
    ZCSimpleFont font (document.document_element (), texture, 600);
    // "AB\nC": the first line 22 wide, two lines of 20.
    struct Case
    {
        int alignment, x, y;
    };
    // The alignment's remainder by 3 picks x: nothing, half or all of the first line's 22. For 3
    // to 5, y is minus half the block, 2 * 20 / 2 = 20; for 6 to 8 it is that half less one. 9 and
    // -1 lie outside the range and give no offset.
    const Case cases[] = {
        {0, 0, 0},   {1, -11, 20},   {2, -22, 0},   {3, 0, -20}, {4, -11, -20},
        {5, -22, -20}, {6, 0, 19}, {7, -11, 19}, {8, -22, 19}, {9, 0, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.alignment);
        font.alignment = c.alignment;
        EXPECT_EQ (font.alignOffsetX (L"AB\nC"), c.x);
        EXPECT_EQ (font.alignOffsetY (L"AB\nC"), c.y);
    }
}

TEST_F (Fonts, SimpleDrawsLineByLineAlignedPerLine)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    parse (bmfont (kGlyphs));
    ZCSimpleFont font (document.document_element (), texture, 600);
    font.alignment = ZEK::HS_MID;
    font.lineSpacing = 3;
    font.setColor (0xFF112233u);
    // The fractions are dropped before layout, so the expected positions below count from 100 and
    // 50.
    font.print (100.7f, 50.9f, L"%s", L"AB\nC");
    std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 3u);
    EXPECT_FLOAT_EQ (q[0].x0, 100 - 11);
    // The vertical offset is half of two line heights and leaves lineSpacing out: 40 / 2 = 20, not
    // 43 / 2.
    EXPECT_FLOAT_EQ (q[0].y0, 50 - 20);
    EXPECT_FLOAT_EQ (q[1].x0, 100 - 11 + 10);
    // Each line is centred by its own width: "C" advances 8, so it starts 4 to the left of the
    // point.
    EXPECT_FLOAT_EQ (q[2].x0, 100 - 4);
    // Spacing does count between lines: the second is 20 + 3 = 23 below the first.
    EXPECT_FLOAT_EQ (q[2].y0, 50 - 20 + 23);
    EXPECT_EQ (q[2].color, 0xFF112233u);

    const std::wstring tooLong (600, L'A'); // the buffer holds 599 and the terminator
    font.print (0, 0, L"%s", tooLong.c_str ());
    EXPECT_TRUE (drawnQuads ().empty ());
}

TEST_F (Fonts, SimpleDocumentWithoutGlyphsDrawsNothing)
{
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    parse (R"(<font><common lineHeight="20"/><chars count="0"/></font>)");
    ZCSimpleFont font (document.document_element (), texture, 600);
    // The constructor has no return value, so load is called again to see its result for a
    // document without glyphs.
    EXPECT_EQ (font.load (document.document_element (), texture), -1);
    EXPECT_EQ (font.drawChar (L'A', 0, 0), 0);
    EXPECT_EQ (font.getLineWidth (L"A"), 0);
    font.drawText (0, 0, L"AB");
    EXPECT_TRUE (drawnQuads ().empty ());
}

TEST_F (Fonts, SimpleHugeMetricsFromTheDocumentAreKeptInRange)
{
    // Metrics at int's ends once overflowed the layout's sums (line height
    // times lines, advances along a line).
    ZS_TEXTURE* texture = pageTexture (kTextureWidth, kTextureHeight);
    const int big = 2147483647;
    // The vertical offset is int's lowest value, written -big - 1 because 2147483648 does not fit
    // an int.
    parse (bmfont ({{'A', 0, 0, big, big, big, -big - 1, big}}, {}, R"(lineHeight="2147483647" scaleW="64" scaleH="32")"));
    ZCSimpleFont font (document.document_element (), texture, 600);
    EXPECT_EQ (font.lineHeight, 65536);
    EXPECT_EQ (font.getCharAdvance (L'A'), 65536);
    EXPECT_EQ (font.getLineWidth (L"AAAA"), 4 * 65536);
    for (int alignment : {ZEK::HS_MID, ZEK::HS_DR})
    {
        font.alignment = alignment;
        // Three lines of 65536 make 196608. The middle alignment moves up by half, 98304, and the
        // lower right one gives 98304 - 1 = 98303.
        EXPECT_EQ (font.alignOffsetY (L"A\nA\nA"), alignment == ZEK::HS_MID ? -3 * 65536 / 2 : 3 * 65536 / 2 - 1);
        // Starting at int's maximum makes the pen's own position part of the range check, not just
        // the metrics.
        font.drawText (big, big, L"AAAA\nAAAA\nAAAA");
    }
    // Two alignments times twelve A's make 24 quads: nothing is dropped for being far out, and
    // line feeds draw none.
    EXPECT_EQ (drawnQuads ().size (), 24u);
}

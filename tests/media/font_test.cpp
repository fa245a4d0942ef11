// The general font: layout on the hot spot, kerning, glyphs that are missing,
// the buffer limit, texts that are not formats, and what a BMFont document
// may leave out or repeat.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/media/font.h"
#include "tests/media/font_fixture.h"

using fonttest::bmfont;
using fonttest::kGlyphs;
using fonttest::DrawnQuad;

TEST_F (Fonts, HotSpotAlignsTheBlockAndEachLine)
{
    // Lines "AB" (22 wide) and "C" (8 wide), 20 high each.
    struct Case
    {
        int hotSpot;
        float line1X, line2X, topY;
    };
    // Each line is aligned by its own width, so the two x offsets differ: 11 and 4 when centred,
    // 22 and 8 at the right. The block's height is 2 * 20 = 40, of which the centre takes half and
    // the bottom all.
    const Case cases[] = {
        {4, 100 - 11, 100 - 4, 50 - 20}, // centred on the point
        {0, 100, 100, 50},               // top-left
        {2, 100 - 22, 100 - 8, 50},      // top-right
        {8, 100 - 22, 100 - 8, 50 - 40}, // bottom-right
    };
    ZCFont font;
    loadFont (font, bmfont (kGlyphs));
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.hotSpot);
        font.setHotSpot (c.hotSpot);
        font.print (100, 50, L"%s", L"AB\nC");
        const std::vector<DrawnQuad> q = drawnQuads ();
        ASSERT_EQ (q.size (), 3u);
        EXPECT_FLOAT_EQ (q[0].x0, c.line1X);
        EXPECT_FLOAT_EQ (q[0].y0, c.topY);
        EXPECT_FLOAT_EQ (q[1].x0, c.line1X + 10);
        EXPECT_FLOAT_EQ (q[2].x0, c.line2X);
        EXPECT_FLOAT_EQ (q[2].y0, c.topY + 20);
        // The quad has the glyph's size, 7 by 18, not its advance of 8 or the line height of 20.
        EXPECT_FLOAT_EQ (q[2].x2 - q[2].x0, 7);
        EXPECT_FLOAT_EQ (q[2].y2 - q[2].y0, 18);
    }
    EXPECT_EQ (font.getTextWidth (L"AB\nC"), 22) << "stops at the line feed";
}

TEST_F (Fonts, KerningAppliesAfterItsFirstCharacterOnly)
{
    ZCFont font;
    // A kerning entry is first character, second character, amount: 'V' directly after 'A' moves 2
    // to the left.
    loadFont (font, bmfont (kGlyphs, {{65, 86, -2}}));
    font.setHotSpot (ZEK::HS_UL);

    font.print (0, 0, L"AV");
    std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[1].x0, 10 - 2);

    // The same two letters reversed are a different pair, so the plain advance of 10 remains.
    font.print (0, 0, L"VA");
    q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[1].x0, 10);

    // 10 - 2 + 10 = 18, so measuring and drawing agree on where the text ends.
    EXPECT_EQ (font.getTextWidth (L"AV"), 18) << "kerning is measured";

    // A pair never spans a line feed.
    font.print (0, 0, L"A\nV");
    q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[1].x0, 0);

    // Pairs in any order; a repeated pair replaces the earlier one.
    ZCFont unordered;
    // The list is sorted by neither character, and (66, 65) comes twice with 3 and then 4. "BA"
    // must use the later amount: 12 + 4 = 16. "CA" has no pair and keeps C's advance of 8.
    loadFont (unordered, bmfont (kGlyphs, {{86, 65, 1}, {66, 65, 3}, {65, 65, -1}, {66, 65, 4}}));
    unordered.setHotSpot (ZEK::HS_UL);
    const struct
    {
        const wchar_t* text;
        float secondX;
    } pairs[] = {{L"BA", 12 + 4}, {L"VA", 10 + 1}, {L"AA", 10 - 1}, {L"CA", 8}};
    for (const auto& pair : pairs)
    {
        unordered.print (0, 0, pair.text);
        q = drawnQuads ();
        ASSERT_EQ (q.size (), 2u);
        EXPECT_FLOAT_EQ (q[1].x0, pair.secondX) << char (pair.text[0]);
    }
}

TEST_F (Fonts, KerningMovesThePenForTheRestOfTheLine)
{
    // The data set's fonts as built, and one of known pairs with offsets.
    struct Face
    {
        const char* name;
        std::string xml;
    };
    // Every glyph here has an offset other than 0, so a quad's left edge never coincides with the
    // pen. A layout that mixed up the two would still pass with kGlyphs-like glyphs without
    // offsets.
    std::vector<Face> faces = {
        {"inline", fonttest::bmfont ({{65, 0, 0, 9, 18, -1, 0, 10}, {66, 10, 0, 11, 18, 2, 0, 12}, {86, 30, 0, 9, 18, 1, 0, 10}},
                                     {{65, 86, -2}, {86, 65, -3}, {66, 65, 4}})},
    };
    for (const char* name : {"font_small", "font_med"})
    {
        pugi::xml_document file;
        const std::string path = std::string (ZC_DATASET_FONTS) + "/" + name + ".xml";
        ASSERT_TRUE (file.load_file (path.c_str ())) << path;
        // The parsed file is written back to a string so that the data set's fonts take the same
        // way through loadFont as the inline one.
        std::ostringstream xml;
        file.save (xml);
        faces.push_back ({name, xml.str ()});
    }
    const std::vector<const wchar_t*> texts = {L"Yes", L"Locked", L"The Green Table", L"AVAV", L"BAzVA", L"LTyAV"};

    for (const Face& face : faces)
    {
        SCOPED_TRACE (face.name);
        ZCFont font;
        loadFont (font, face.xml);
        int kernedPairs = 0;
        for (const wchar_t* text : texts)
        {
            SCOPED_TRACE (::testing::PrintToString (std::wstring (text)));
            // Characters without a glyph produce no quad, so this list keeps quad i and character
            // i in step. It also makes the letters on either side of a skipped one neighbours, as
            // kerning expects: in "BAzVA" the inline font pairs A with V.
            std::vector<wchar_t> drawn; // the characters that have a glyph
            for (const wchar_t* p = text; *p; ++p)
                if (font.findGlyph (unsigned (*p)))
                    drawn.push_back (*p);
            if (drawn.empty ())
                continue; // the inline font has none of this text's letters
            auto glyph = [&] (size_t i) { return font.findGlyph (unsigned (drawn[i])); };
            // Where the pen stood before the first glyph and after the last.
            auto penStart = [&] (const std::vector<DrawnQuad>& q) { return q[0].x0 - float (glyph (0)->xoffset); };
            // The end is the pen after the last advance, not the right edge of the last quad; the
            // two differ whenever the advance is not offset plus width.
            auto penEnd = [&] (const std::vector<DrawnQuad>& q) {
                const ZS_FONT_GLYPH* last = glyph (q.size () - 1);
                return q.back ().x0 - float (last->xoffset) + float (last->xadvance);
            };

            font.setHotSpot (ZEK::HS_UL);
            font.print (0, 0, L"%s", text);
            std::vector<DrawnQuad> q = drawnQuads ();
            ASSERT_EQ (q.size (), drawn.size ());
            EXPECT_FLOAT_EQ (penStart (q), 0.0f);
            for (size_t i = 0; i + 1 < q.size (); ++i)
            {
                // A pair is stored on its second glyph and looked up by the character before it.
                const int kerning = glyph (i + 1)->kerningAfter (int (drawn[i]));
                kernedPairs += kerning != 0;
                // A quad's x is the pen plus its own offset, so the step between two quads takes
                // in both offsets. For the inline "AV": 10 - 2 + 1 - (-1) = 10.
                EXPECT_FLOAT_EQ (q[i + 1].x0 - q[i].x0,
                                 float (glyph (i)->xadvance + kerning + glyph (i + 1)->xoffset - glyph (i)->xoffset))
                    << "after " << char (drawn[i]);
            }
            // Drawn from x = 0 at the upper left, the final pen position is itself the width.
            EXPECT_FLOAT_EQ (float (font.getTextWidth (text)), penEnd (q));

            // Centred: the pen's start and end lie either side of the point.
            font.setHotSpot (ZEK::HS_MID);
            font.print (100, 50, L"%s", text);
            q = drawnQuads ();
            ASSERT_EQ (q.size (), drawn.size ());
            // The half pixel leaves room for an odd width split into whole pixels: 17 as 8 and 9
            // has its middle at 100.5.
            EXPECT_NEAR ((penStart (q) + penEnd (q)) / 2, 100.0f, 0.5f);
        }
        // Without this count the kerning checks could pass on texts that never meet a pair. The
        // inline font alone gives 7: three in "AVAV", three in "BAzVA" and one in "LTyAV".
        EXPECT_GE (kernedPairs, 4) << "the texts meet the font's pairs";
    }
}

TEST_F (Fonts, CharacterWithoutGlyphDrawsNothingAndKeepsThePen)
{
    ZCFont font;
    loadFont (font, bmfont (kGlyphs, {{65, 86, -2}}));
    font.setHotSpot (ZEK::HS_UL);
    // The pair (A, V) has to apply across the undrawn z: 10 - 2 = 8. Had z become the previous
    // character, V would stand at 10.
    font.print (0, 0, L"AzV");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u) << "one quad fewer, no stray one";
    EXPECT_FLOAT_EQ (q[1].x0, 8) << "pen and previous character unchanged by z";
    EXPECT_EQ (font.getTextWidth (L"AzV"), 18);
}

TEST_F (Fonts, GlyphAboveBasicPlaneIsFoundDirectly)
{
    std::vector<fonttest::Glyph> glyphs = kGlyphs;
    glyphs.push_back ({0x1F600, 50, 0, 16, 16, 1, 2, 18});
    ZCFont font;
    loadFont (font, bmfont (glyphs));
    font.setHotSpot (ZEK::HS_UL);
    // The character is a single element of the wide string here, so three characters give three
    // quads; a surrogate pair would be looked up as two unknown ones.
    font.print (0, 0, L"A\U0001F600B");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 3u);
    // The pen stands at 10 after A and the glyph's own offset adds 1. The next quad counts from
    // the pen again, so only the advance of 18 carries over.
    EXPECT_FLOAT_EQ (q[1].x0, 10 + 1);
    EXPECT_FLOAT_EQ (q[2].x0, 10 + 18);
}

TEST_F (Fonts, BufferHoldsExactlyItsCapacity)
{
    ZCFont font;
    loadFont (font, bmfont (kGlyphs), 600);
    // All 600 places are for characters, with the terminator on top; the simple font's 600 include
    // it.
    const std::wstring fits (600, L'A');
    font.print (0, 0, L"%s", fits.c_str ());
    EXPECT_EQ (drawnQuads ().size (), 600u);

    const std::wstring tooLong (601, L'A');
    font.print (0, 0, L"%s", tooLong.c_str ());
    EXPECT_TRUE (drawnQuads ().empty ()) << "a text that does not fit prints nothing, not a cut one";
    // The same limit has to hold when the long text is itself the format.
    font.print (0, 0, tooLong.c_str ());
    EXPECT_TRUE (drawnQuads ().empty ());

    font.print (0, 0, L"%s", L"");
    EXPECT_TRUE (drawnQuads ().empty ());
}

TEST_F (Fonts, TextPassedThroughPercentSIsDrawnLiterally)
{
    // Glyphs for '%', 'd' and 's' are added so that each literal character shows up as a quad;
    // without them a correct result would draw nothing and prove nothing.
    std::vector<fonttest::Glyph> glyphs = kGlyphs;
    glyphs.push_back ({'%', 60, 0, 8, 18, 0, 0, 9});
    glyphs.push_back ({'d', 70, 0, 8, 18, 0, 0, 9});
    glyphs.push_back ({'s', 80, 0, 8, 18, 0, 0, 9});
    ZCFont font;
    loadFont (font, bmfont (glyphs));
    // The argument has five characters, three of them '%'. Were it read as a format again, its %d
    // and %s would ask for arguments that were not passed.
    font.print (0, 0, L"%s", L"%d%s%");
    EXPECT_EQ (drawnQuads ().size (), 5u);
    // A format of the code's own still formats.
    font.print (0, 0, L"%d%s", 12, L"AB");
    EXPECT_EQ (drawnQuads ().size (), 2u) << "digits have no glyph here";
}

TEST_F (Fonts, ColourAndParentTransformApplyToTheWholeText)
{
    ZCFont font;
    loadFont (font, bmfont (kGlyphs));
    font.setHotSpot (ZEK::HS_UL);
    ZS_TRANSFORM parent;
    // The parent's position is added to the point given to print: 1000 + 5 and 2000 + 6.
    parent.setPosition (1000, 2000, 0);
    font.setParentTransform (&parent);
    font.setColor (0x8000FF00u);
    font.print (5, 6, L"AB");
    std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[0].x0, 1005);
    EXPECT_FLOAT_EQ (q[0].y0, 2006);
    EXPECT_EQ (q[0].color, 0x8000FF00u);
    EXPECT_EQ (q[1].color, 0x8000FF00u);

    // A colour given as floats must come back as the same packed value, so the conversion may not
    // lose a step in any channel.
    font.setColor (ZEK::ZS_COLORf (0xFF0000FFu));
    unsigned argb = 0;
    EXPECT_EQ (*font.getColor (&argb), 0xFF0000FFu);
    font.clear ();
    EXPECT_EQ (*font.getColor (&argb), 0xFFFFFFFFu) << "clear restores white";
    EXPECT_EQ (font.hotSpot, ZEK::HS_MID);
    font.print (0, 0, L"AB");
    EXPECT_TRUE (drawnQuads ().empty ()) << "a cleared font prints nothing";
}

TEST_F (Fonts, ReadsNegativeValuesAndPageCoordinates)
{
    ZCFont font;
    // A lies at 64, 32 on the page and is 16 by 24 in size, with both offsets negative.
    loadFont (font, bmfont ({{65, 64, 32, 16, 24, -3, -2, 10}, {86, 0, 0, 8, 8, 0, 0, 9}}, {{65, 86, -5}}));
    EXPECT_EQ (font.face, "Test Sans");
    EXPECT_EQ (font.getLineHeight (), 20);
    font.setHotSpot (ZEK::HS_UL);
    font.print (0, 0, L"AV");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    EXPECT_FLOAT_EQ (q[0].x0, -3);
    EXPECT_FLOAT_EQ (q[0].y0, -2);
    // The far corner is offset plus size: -3 + 16 = 13 across and -2 + 24 = 22 down.
    EXPECT_FLOAT_EQ (q[0].x2, 13);
    EXPECT_FLOAT_EQ (q[0].y2, 22);
    EXPECT_FLOAT_EQ (q[0].u0, 64.0f / 256);
    EXPECT_FLOAT_EQ (q[0].v0, 32.0f / 128);
    // Texture coordinates divide by the document's page size, 256 by 128, and take no part of the
    // offsets: 64 + 16 = 80 and 32 + 24 = 56.
    EXPECT_FLOAT_EQ (q[0].u2, 80.0f / 256);
    EXPECT_FLOAT_EQ (q[0].v2, 56.0f / 128);
    // A's offset of -3 shifts only its own quad. The pen still moves by the full advance of 10,
    // less the kerning of 5.
    EXPECT_FLOAT_EQ (q[1].x0, 10 - 5);
}

TEST_F (Fonts, ToleratesLeftOutRepeatedAndDanglingEntries)
{
    // The second A has no width, offsets or advance; the pair (A, Z) has no
    // glyph Z to be stored on; "common" has no lineHeight.
    ZCFont font;
    loadFont (font, R"(<font><common scaleW="64" scaleH="64"/>
        <chars>
          <char id="65" x="0" y="0" width="9" height="9" xadvance="10"/>
          <char id="66" x="10" y="0" width="9" height="9" xadvance="11"/>
          <char id="65" x="32" y="0" height="4"/>
        </chars>
        <kernings><kerning first="65" second="90" amount="-3"/><kerning first="66" second="65" amount="4"/></kernings>
      </font>)");
    // The repeated id replaces its entry rather than adding a third.
    EXPECT_EQ (font.glyphs.size (), 2u);
    EXPECT_EQ (font.getLineHeight (), 0);
    EXPECT_EQ (font.getTextWidth (L"AB"), 11) << "the later A (advance 0) won";
    font.setHotSpot (ZEK::HS_UL);
    font.print (0, 0, L"BA");
    const std::vector<DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    // The pair (B, A) is found on the A that replaced the first one: 11 + 4 = 15.
    EXPECT_FLOAT_EQ (q[1].x0, 11 + 4);
    EXPECT_FLOAT_EQ (q[1].x2, q[1].x0) << "width left out reads 0";
    // The later A's x of 32 on a page 64 wide gives 0.5, a second sign that its values are the
    // ones in use.
    EXPECT_FLOAT_EQ (q[1].u0, 0.5f);
}

TEST_F (Fonts, LoadRefusesMissingInputsAndPageSize)
{
    ZCFont font;
    loadFont (font, bmfont (kGlyphs));
    EXPECT_FALSE (font.load (nullptr, renderer->getDefaultTexture (), 600));
    EXPECT_FALSE (font.load (&document, nullptr, 600));
    EXPECT_TRUE (font.loaded) << "a refused load leaves the font as it was";

    // Texture coordinates divide by the page size: without one the font
    // stays unloaded.
    for (const char* common : {R"(lineHeight="20" scaleW="0" scaleH="128")", R"(lineHeight="20" scaleW="256")"})
    {
        SCOPED_TRACE (common);
        // A new font for each case, so that a load that succeeded earlier cannot hide a refusal.
        ZCFont bad;
        parse (bmfont (kGlyphs, {}, common));
        EXPECT_FALSE (bad.load (&document, renderer->getDefaultTexture (), 600));
        EXPECT_FALSE (bad.loaded);
        bad.print (0, 0, L"AB");
        EXPECT_TRUE (drawnQuads ().empty ());
        EXPECT_EQ (bad.getTextWidth (L"AB"), 0);
    }
    ZCFont unloaded;
    unloaded.print (0, 0, L"AB");
    EXPECT_TRUE (drawnQuads ().empty ());
}

TEST_F (Fonts, ReserveStaysWithinSixteenBitIndices)
{
    ZCFont font;
    // The request is far above the limit and must be cut down to it, not refused.
    font.reserve (100000);
    // One place more than kMaxChars is kept for the terminator, and it gets its four vertices as
    // well.
    EXPECT_EQ (font.textBuffer.size (), size_t (ZCFont::kMaxChars) + 1);
    EXPECT_EQ (font.vertexBuffer.size (), font.textBuffer.size () * 4);
    // The last index is the highest that 16 bits can hold. At four vertices a quad that is the end
    // of quad 16384, as 16384 * 4 = 65536; one more quad would wrap round to vertex 0.
    EXPECT_EQ (font.indexBuffer.back (), 65535);
    // Six indices make a quad, so entry 6 opens the second one, whose vertices start at 4.
    EXPECT_EQ (font.indexBuffer[6], 4);
}

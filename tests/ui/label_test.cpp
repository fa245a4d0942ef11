/*
 * Checks how labels, images and progress values turn their settings into drawn quads, texture
 * references and numbers. The Labels fixture writes a font and pictures and mounts them; a test
 * then gets its elements from the loader through build or loadGui, or constructs them directly.
 * The drawing tests restore an element, draw it and read back what the device recorded, while the
 * resource tests compare reference counts around restore, release and destruction. Labels must be
 * restored before they draw, since construction reads no font and takes no texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/animation.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_base.h"
#include "tests/media/font_fixture.h"

namespace
{
using ZEK::ZC_GUI_IMAGE;
using ZEK::ZC_GUI_OBJECT;
using ZEK::ZC_GUI_WLABEL;

const char* const kFont = "label_font.xml";
const char* const kPage = "label_page.png";

// A, B, C, V, ? of the font tests, and what a text with conversions needs.
std::vector<fonttest::Glyph> labelGlyphs ()
{
    std::vector<fonttest::Glyph> glyphs = fonttest::kGlyphs;
    // The six characters share the same numbers, so a test can count their quads but not tell them
    // apart by shape. The list is a copy, which leaves the shared kGlyphs unchanged.
    for (unsigned c : {'5', '0', '%', ' ', 'd', 's'})
        glyphs.push_back ({c, 60, 0, 6, 18, 0, 0, 7});
    return glyphs;
}
}

class Labels : public Fonts
{
protected:
    // Kept in the fixture so that the parsed XML outlives the call that loads it. Each load_string
    // replaces the previous tree, so nodes of an earlier description must not be used afterwards.
    pugi::xml_document description;

    void SetUp () override
    {
        Fonts::SetUp ();
        addText (kFont, fonttest::bmfont (labelGlyphs ()));
        addPicture (kPage, 64, 32);
        addPicture ("image32x16.png", 32, 16);
        addPicture ("image64x16.png", 64, 16);
        // Mounting comes after the files are written. A test that changes the files later deletes
        // g_repository and mounts again.
        mountMain ();
    }

    // The element of xml built as the loader builds it (null when refused).
    ZC_GUI_OBJECT* build (const std::string& xml)
    {
        // A bad parse is recorded without stopping, because a fatal assertion cannot be used in a
        // method that returns a value. The caller owns the returned element.
        EXPECT_TRUE (description.load_string (xml.c_str ())) << xml;
        return ZEK::createGuiObject (description.document_element ());
    }

    std::unique_ptr<ZC_GUI_WLABEL> label (const std::wstring& text)
    {
        return std::make_unique<ZC_GUI_WLABEL> (1, kFont, kPage, text);
    }
};

TEST_F (Labels, TheFirstRestoreReadsTheFontAndLaterOnesSwapOnlyTheTexture)
{
    std::unique_ptr<ZC_GUI_WLABEL> l = label (L"AB");
    EXPECT_EQ (l->type, ZEK::GUI_TYPE_WLABEL);
    EXPECT_EQ (refCount (kPage), 0) << "construction acquires nothing";
    l->draw ();
    EXPECT_TRUE (drawnQuads ().empty ());

    l->restoreResources ();
    EXPECT_TRUE (l->fontLoaded);
    EXPECT_TRUE (l->font.loaded);
    EXPECT_EQ (refCount (kPage), 1);
    EXPECT_EQ (refCount (kFont), 0) << "the description goes back once read";
    EXPECT_NE (l->font.getTexture (), renderer->getDefaultTexture ());
    l->draw ();
    EXPECT_EQ (drawnQuads ().size (), 2u);

    // The second release must do nothing: the label has already given back its one reference.
    l->releaseResources ();
    l->releaseResources ();
    EXPECT_EQ (refCount (kPage), 0);
    EXPECT_EQ (l->font.getTexture (), renderer->getDefaultTexture ());

    // The description's data are collected; a later restore does not read it again.
    g_repository->collectGarbage ();
    l->restoreResources ();
    l->restoreResources (); // holding: no second reference
    EXPECT_EQ (refCount (kPage), 1);
    // The description's entry stays unloaded after the restore, yet the draw below still gives two
    // quads, so the glyphs come from the label's own font and not from the file.
    EXPECT_FALSE (g_repository->findEntry (kFont)->loaded);
    l->draw ();
    EXPECT_EQ (drawnQuads ().size (), 2u);

    // drawnQuads reports only what was drawn since it was last read; otherwise the two quads from
    // above would still be counted here.
    l->setVisible (false);
    l->draw ();
    EXPECT_TRUE (drawnQuads ().empty ());

    l.reset ();
    EXPECT_EQ (refCount (kPage), 0) << "the destructor gives the texture back";
    EXPECT_EQ (refCount (kFont), 0);
}

TEST_F (Labels, WithoutItsDescriptionALabelHoldsNothingAndTriesAgain)
{
    const char* const later = "label_later.xml";
    // Makes sure that no file of an earlier run is left; remove accepts a missing one.
    std::filesystem::remove (resourcesDir () + later);
    delete g_repository;
    mountMain ();

    auto l = std::make_unique<ZC_GUI_WLABEL> (1, later, kPage, L"AB");
    // Two failed attempts in a row: if each kept the page it had asked for, the count below would
    // be 2 instead of 0.
    l->restoreResources ();
    l->restoreResources ();
    EXPECT_FALSE (l->fontLoaded);
    EXPECT_EQ (refCount (kPage), 0) << "no reference is left that nobody would return";
    l->draw ();
    EXPECT_TRUE (drawnQuads ().empty ());

    // The description appears: the next restore takes both.
    addText (later, fonttest::bmfont (labelGlyphs ()));
    // The label lives on while the repository is replaced. It holds no reference at this point, as
    // checked above, so nothing of the old repository has to be given back.
    delete g_repository;
    mountMain ();
    l->restoreResources ();
    EXPECT_TRUE (l->fontLoaded);
    EXPECT_EQ (refCount (kPage), 1);
    l->draw ();
    EXPECT_EQ (drawnQuads ().size (), 2u);
    l.reset ();
    EXPECT_EQ (refCount (kPage), 0);
}

TEST_F (Labels, ATextIsDrawnLiterallyNeverAsAFormat)
{
    std::unique_ptr<ZC_GUI_WLABEL> l = label (L"50% %d %s");
    l->restoreResources ();
    l->draw ();
    // The text has nine characters, and the two spaces count because they have a glyph like the
    // others. Formatting would have consumed %d and %s and changed the number.
    EXPECT_EQ (drawnQuads ().size (), 9u);
    // The UTF-8 form too.
    l->setText (std::string ("%s%%"));
    l->draw ();
    // Four characters, four quads: a formatter would have folded %% into one.
    EXPECT_EQ (drawnQuads ().size (), 4u);
}

TEST_F (Labels, EveryTextIsDrawnWhole)
{
    const std::wstring longer (40, L'A');
    // Longer than the text at construction, before and after the first restore.
    std::unique_ptr<ZC_GUI_WLABEL> before = label (L"AB");
    before->setText (longer);
    before->restoreResources ();
    before->draw ();
    EXPECT_EQ (drawnQuads ().size (), 40u);

    std::unique_ptr<ZC_GUI_WLABEL> after = label (L"ABC");
    after->restoreResources ();
    after->setText (longer);
    after->draw ();
    EXPECT_EQ (drawnQuads ().size (), 40u);
    // Taken while the buffer still has room for 40 characters, so the check at the end shows that
    // the two letters of BC do not shrink it.
    const size_t room = after->font.textBuffer.size ();
    after->setText (std::string ("BC"));
    EXPECT_EQ (after->getText (), L"BC");
    after->draw ();
    EXPECT_EQ (drawnQuads ().size (), 2u);
    EXPECT_EQ (after->font.textBuffer.size (), room) << "a shorter text keeps the buffers";
}

TEST_F (Labels, AlphaReplacesOnlyTheAlphaByte)
{
    struct Case
    {
        float alpha;
        unsigned color;
    };
    // The top byte is alpha: 0.5 * 255 = 127.5 is rounded up to 0x80, 1.5 is clamped to 0xFF and
    // -1 to 0x00. The lower three bytes keep 00FF00 in each case.
    for (const Case& c : {Case {0.5f, 0x8000FF00u}, Case {1.5f, 0xFF00FF00u}, Case {-1.0f, 0x0000FF00u}})
    {
        std::unique_ptr<ZC_GUI_WLABEL> l = label (L"A");
        l->restoreResources ();
        l->setFontColor (0xFF00FF00u);
        l->setAlpha (c.alpha);
        unsigned color = 0;
        EXPECT_EQ (*l->font.getColor (&color), c.color) << c.alpha;
        l->draw ();
        const std::vector<fonttest::DrawnQuad> q = drawnQuads ();
        ASSERT_EQ (q.size (), 1u);
        EXPECT_EQ (q[0].color, c.color) << c.alpha;
    }
}

TEST_F (Labels, ADescriptionGivesTextLineHeightHotSpotAndColour)
{
    struct Case
    {
        std::string attributes;
        std::wstring text;
        int lineHeight;
        int hotSpot;
        unsigned color;
    };
    const std::string common = std::string ("ID=\"7\" FONT=\"") + kFont + "\" FONT_TEXTURE=\"" + kPage + "\" ";
    // LINE_HEIGHT 0 and a missing one both give the font's 20, while 33 is taken as written.
    // Without HOT_SPOT the text is centred, without FONT_COLOR it is opaque white, and a colour is
    // written as eight hex digits with alpha first.
    const std::vector<Case> cases = {
        {"TEXT=\"Größe ✓\" LINE_HEIGHT=\"0\"", L"Größe ✓", 20, ZEK::HS_MID, 0xFFFFFFFFu}, // the font's line height
        {"TEXT=\"AB\" LINE_HEIGHT=\"33\" HOT_SPOT=\"0\" FONT_COLOR=\"FF00FF00\"", L"AB", 33, ZEK::HS_UL, 0xFF00FF00u},
        {"", L"", 20, ZEK::HS_MID, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ZC_GUI_OBJECT> object (
            build ("<WLABEL " + common + c.attributes + "><POSITION>100 50</POSITION></WLABEL>"));
        auto* l = dynamic_cast<ZC_GUI_WLABEL*> (object.get ());
        ASSERT_NE (l, nullptr) << c.attributes;
        EXPECT_EQ (l->getId (), 7);
        EXPECT_EQ (l->getText (), c.text) << c.attributes;
        l->restoreResources ();
        EXPECT_EQ (l->font.getLineHeight (), c.lineHeight) << c.attributes;
        EXPECT_EQ (l->font.hotSpot, c.hotSpot) << c.attributes;
        unsigned color = 0;
        EXPECT_EQ (*l->font.getColor (&color), c.color) << c.attributes;
    }

    // The hot spot places the text around the element's position.
    std::unique_ptr<ZC_GUI_OBJECT> l (
        build ("<WLABEL " + common + "TEXT=\"AB\" HOT_SPOT=\"8\"><POSITION>100 50</POSITION></WLABEL>"));
    l->restoreResources ();
    l->draw ();
    const std::vector<fonttest::DrawnQuad> q = drawnQuads ();
    ASSERT_EQ (q.size (), 2u);
    // Hot spot 8 moves the text left by its whole width of 22 and up by the line height of 20, so
    // A starts at (78, 30). B's right edge is then at 78 + 10 + 11 = 99.
    EXPECT_FLOAT_EQ (q[0].x0, 100.0f - 22.0f);
    EXPECT_FLOAT_EQ (q[0].y0, 50.0f - 20.0f);
    EXPECT_FLOAT_EQ (q[1].x2, 100.0f - 22.0f + 10.0f + 11.0f);
}

TEST_F (Labels, AnImageIsAnchoredOnItsHotSpot)
{
    // A 32 x 16 picture at (100, 50): where its top-left corner lands.
    struct Case
    {
        std::string attribute, child;
        float x0, y0;
    };
    // HS_DR subtracts the whole size, 100 - 32 = 68 and 50 - 16 = 34, and HS_UL subtracts nothing.
    // The middle subtracts half, 100 - 16 = 84 and 50 - 8 = 42; it serves both a missing hot spot
    // and the unknown name 'bottom'.
    const std::vector<Case> cases = {
        {"HOT_SPOT=\"HS_DR\"", "", 68, 34},
        {"HOT_SPOT=\"HS_UL\"", "", 100, 50},
        {"HOT_SPOT=\"bottom\"", "", 84, 42},
        {"", "", 84, 42},
        {"", "<HOT_SPOT>HS_UL</HOT_SPOT>", 100, 50},             // without the attribute the child holds
        {"HOT_SPOT=\"HS_DR\"", "<HOT_SPOT>HS_UL</HOT_SPOT>", 68, 34}, // the attribute wins
    };
    for (const Case& c : cases)
    {
        const std::string xml = "<IMAGE ID=\"3\" TEXTURE=\"image32x16.png\" " + c.attribute + ">" + c.child +
                                "<POSITION>100 50</POSITION></IMAGE>";
        std::unique_ptr<ZC_GUI_OBJECT> image (build (xml));
        ASSERT_NE (image, nullptr) << xml << ": no ANIMATION still makes an image";
        EXPECT_EQ (image->type, ZEK::GUI_TYPE_IMAGE);
        image->restoreResources ();
        image->draw ();
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        // The vertices are cleared by hand so that the next row finds only its own four.
        device ().clearLog ();
        ASSERT_EQ (v.size (), 4u) << xml;
        // Vertex 0 is the top-left corner and vertex 2 the opposite one, so the two together check
        // place and size.
        EXPECT_FLOAT_EQ (v[0].x, c.x0) << xml;
        EXPECT_FLOAT_EQ (v[0].y, c.y0) << xml;
        EXPECT_FLOAT_EQ (v[2].x, c.x0 + 32) << xml;
        EXPECT_FLOAT_EQ (v[2].y, c.y0 + 16) << xml;
    }
    // No row released its image; the destructor at the end of each pass gave the texture back.
    EXPECT_EQ (refCount ("image32x16.png"), 0);
}

TEST_F (Labels, AnImageHoldsItsTextureFromRestoreToRelease)
{
    std::unique_ptr<ZC_GUI_OBJECT> object (
        build ("<IMAGE ID=\"4\" TEXTURE=\"image64x16.png\"><ANIMATION grid=\"2 1\" frames=\"2\" fps=\"10\"/></IMAGE>"));
    auto* image = dynamic_cast<ZC_GUI_IMAGE*> (object.get ());
    ASSERT_NE (image, nullptr);
    const auto defaultHandle = reinterpret_cast<uintptr_t> (renderer->getDefaultTexture ());
    EXPECT_EQ (image->getTexture (), defaultHandle);
    EXPECT_EQ (refCount ("image64x16.png"), 0) << "construction acquires nothing";

    image->setAlphaRecursive (0.25f);
    image->restoreResources ();
    EXPECT_EQ (refCount ("image64x16.png"), 1);
    EXPECT_EQ (image->getTexture (), reinterpret_cast<uintptr_t> (image->getAnimation ()->texture));
    EXPECT_NE (image->getTexture (), defaultHandle);
    EXPECT_FLOAT_EQ (image->getWidth (), 32.0f) << "one cell of the grid";
    EXPECT_FLOAT_EQ (image->getHeight (), 16.0f);
    image->draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    device ().clearLog ();
    ASSERT_EQ (v.size (), 4u);
    // The alpha was set before the restore and has to survive it: 0.25 * 255 = 63.75, rounded to
    // 64.
    EXPECT_EQ (v[0].color >> 24, 64u);

    // A held texture is swapped at once.
    image->setTextureName ("image32x16.png");
    EXPECT_STREQ (image->getTextureName (), "image32x16.png");
    EXPECT_EQ (refCount ("image64x16.png"), 0);
    EXPECT_EQ (refCount ("image32x16.png"), 1);

    image->releaseResources ();
    EXPECT_EQ (refCount ("image32x16.png"), 0);
    EXPECT_EQ (image->getTexture (), defaultHandle);
    image->setTextureName ("image64x16.png");
    EXPECT_EQ (refCount ("image64x16.png"), 0) << "not held: only the name changes";

    // An image reports only what an owner put in its record.
    EXPECT_EQ (image->update (), nullptr);
    EXPECT_EQ (image->onKeyDown (), nullptr);
    // Reporting does not clear the event, so after this single assignment both the key-down and
    // the key-up call return the same record.
    image->record.event = ZEK::GUI_EVENT_CLICK;
    EXPECT_EQ (image->onKeyDown (), &image->record);
    EXPECT_EQ (image->onKeyUp (), &image->record);

    image->restoreResources ();
    object.reset ();
    EXPECT_EQ (refCount ("image64x16.png"), 0) << "the destructor gives the texture back";
}

TEST_F (Labels, ProgressMapsAClampedPercentageOntoItsRange)
{
    // The smallest concrete progress element; it only counts how often it is told to apply a new
    // value.
    struct Progress : ZEK::ZC_BASEPROGRESS
    {
        int applied = 0;
        Progress () : ZC_BASEPROGRESS (5) {}
        void applyProgress () override { ++applied; }
    };
    struct Case
    {
        float percent, fraction, value;
        bool full;
        float reported;
    };
    // With the range 10 to 20 set below, 50 percent gives 10 + 0.5 * 10 = 15. 150 and -10 are
    // clamped to 100 and 0 before anything is derived, so they report the clamped figure. 99.99 is
    // not rounded up to full.
    const std::vector<Case> cases = {
        {150, 1, 20, true, 100}, {-10, 0, 10, false, 0}, {100, 1, 20, true, 100},
        {99.99f, 0.9999f, 19.999f, false, 99.99f}, {50, 0.5f, 15, false, 50},
    };
    for (const Case& c : cases)
    {
        Progress p;
        EXPECT_EQ (p.getId (), 5);
        EXPECT_FLOAT_EQ (p.max, 100.0f);
        // The range must be set before setPercent, which works out value from it.
        p.min = 10;
        p.max = 20;
        p.setPercent (c.percent);
        EXPECT_FLOAT_EQ (p.fraction, c.fraction) << c.percent;
        EXPECT_FLOAT_EQ (p.value, c.value) << c.percent;
        EXPECT_EQ (p.full, c.full) << c.percent;
        EXPECT_FLOAT_EQ (p.getPercent (), c.reported) << c.percent;
        EXPECT_EQ (p.applied, 1) << c.percent;
    }
}

// A cell described with a look for each state: its open picture only while
// enabled, its lock only while disabled, and a label that dims while
// disabled (its alpha still the one a fade gives); a label without a
// disabled colour looks the same in both states.
TEST_F (Labels, ADisabledCellShowsItsLockAndDimsItsLabels)
{
    const std::string font = std::string ("FONT=\"") + kFont + "\" FONT_TEXTURE=\"" + kPage + "\" ";
    const std::string xml = "<GUI>"
                            "<IMAGE ID=\"1\" TEXTURE=\"image32x16.png\" SHOW_WHEN=\"ENABLED\"/>"
                            "<IMAGE ID=\"4\" TEXTURE=\"image64x16.png\" SHOW_WHEN=\"DISABLED\"/>"
                            "<WLABEL ID=\"2\" " + font +
                            "TEXT=\"A\" FONT_COLOR=\"FFFFFFFF\" FONT_COLOR_DISABLED=\"FF808070\"/>"
                            "<WLABEL ID=\"3\" " + font + "TEXT=\"C\" FONT_COLOR=\"FFFFFFFF\"/>"
                            "</GUI>";
    ASSERT_TRUE (description.load_string (xml.c_str ()));
    ZEK::ZC_GUI_CONTAINER cell;
    ZEK::loadGui (&cell, description.document_element (), nullptr);
    // The only restore in this test, so the pictures for both states must be held from here on,
    // including the lock that is not shown yet.
    cell.restoreResources ();
    // What a draw shows: each quad's width (32 and 64 the pictures, 9 "A",
    // 7 "C") and colour.
    auto drawn = [&] {
        cell.draw ();
        std::vector<std::pair<int, uint32_t>> out;
        for (const fonttest::DrawnQuad& q : drawnQuads ())
            out.emplace_back (int (std::lround (q.x2 - q.x0)), q.color);
        // Levels are regrouped by texture, so the draw order is no fixed guide. Sorting by width
        // gives each element a known place, because the four widths 7, 9, 32 and 64 all differ.
        std::sort (out.begin (), out.end ());
        return out;
    };
    using Drawn = std::vector<std::pair<int, uint32_t>>;
    const Drawn open = {{7, 0xFFFFFFFFu}, {9, 0xFFFFFFFFu}, {32, 0xFFFFFFFFu}};
    EXPECT_EQ (drawn (), open);

    cell.setEnabled (false);
    // The lock of width 64 takes the place of the picture of width 32. A turns to its disabled
    // colour, and C, which has none, stays white.
    EXPECT_EQ (drawn (), (Drawn {{7, 0xFFFFFFFFu}, {9, 0xFF808070u}, {64, 0xFFFFFFFFu}}));
    cell.setAlpha (0.5f);
    const Drawn faded = drawn ();
    ASSERT_EQ (faded.size (), 3u);
    // Index 1 is the label A, the second smallest width. Only its alpha byte changes, from FF to
    // 80, and the dimmed 808070 stays.
    EXPECT_EQ (faded[1].second, 0x80808070u) << "the dimmed label fades with its window";

    // Both changes are undone, and the result must equal the first draw, which shows that dimming
    // and fading did not overwrite the label's own colour.
    cell.setAlpha (1.0f);
    cell.setEnabled (true);
    EXPECT_EQ (drawn (), open) << "enabled again, the cell looks open again";
}

// The font library over the repository (references held and given back) and
// the font style that HUD descriptions name fonts with.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "engine/io/repository.h"
#include "engine/media/font.h"
#include "engine/media/font_library.h"
#include "engine/media/font_style.h"
#include "tests/media/font_fixture.h"

using fonttest::bmfont;
using fonttest::kGlyphs;

namespace
{
// Four entries, of which two make fonts: the second "big" repeats a name and "incomplete" has no
// xml. "flat" has a description whose page height is 0, so it is kept but not loaded.
const char* const kLibrary = R"(<fonts>
    <font name="big" texture="fontlib_page.png" xml="fontlib_big.xml"/>
    <font name="big" texture="fontlib_page.png" xml="fontlib_other.xml"/>
    <font name="incomplete" texture="fontlib_page.png"/>
    <font name="flat" texture="fontlib_page.png" xml="fontlib_flat.xml"/>
  </fonts>)";
}

TEST_F (Fonts, LibraryLoadsNamedFontsHoldingTheirTextures)
{
    ZCFontLibrary library;
    // An ASSERT inside the helper only leaves the helper. This wrapper ends the test as well, so
    // it does not go on with a half-loaded library.
    ASSERT_NO_FATAL_FAILURE (loadLibrary (library, kLibrary));
    EXPECT_EQ (library.fonts.size (), 2u) << "a taken name and an incomplete entry are skipped";
    ZCFont* big = library.find ("big");
    ASSERT_NE (big, nullptr);
    EXPECT_TRUE (big->loaded);
    EXPECT_EQ (big->getLineHeight (), 20) << "the first entry of a name wins";
    EXPECT_EQ (big->textBuffer.size (), 601u);
    EXPECT_NE (big->getTexture (), renderer->getDefaultTexture ());
    EXPECT_EQ (big->getTexture ()->width, 64);
    EXPECT_EQ (library.find ("missing"), nullptr);
    EXPECT_FALSE (library.find ("flat")->loaded) << "kept, but without a page size it prints nothing";

    // "big" and "flat" share the page and hold one reference each, although "flat" is not loaded.
    // A count of 3 or more would mean that a skipped entry had kept its reference.
    EXPECT_EQ (refCount ("fontlib_page.png"), 2) << "one reference a font";
    EXPECT_EQ (refCount ("fontlib_big.xml"), 0) << "descriptions are given back";
}

TEST_F (Fonts, LibraryReleasedTexturesLeaveFontsOnTheDefaultTexture)
{
    ZCFontLibrary library;
    ASSERT_NO_FATAL_FAILURE (loadLibrary (library, kLibrary));
    ZCFont* big = library.find ("big");
    // The fonts outlive their textures: big remains a valid pointer and must be switched to the
    // default texture, since the page is unloaded once its count reaches 0.
    library.releaseTextures ();
    EXPECT_EQ (refCount ("fontlib_page.png"), 0);
    EXPECT_FALSE (g_repository->findEntry ("fontlib_page.png")->loaded) << "garbage was collected";
    EXPECT_EQ (big->getTexture (), renderer->getDefaultTexture ());
    // The freed texture is never drawn from (AddressSanitizer would say).
    big->print (0, 0, L"AB");
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].texture, renderer->getDefaultTexture ()->texture);
}

TEST_F (Fonts, StyleNamesAFontWithColourAndHotSpot)
{
    ZCFontLibrary library;
    ASSERT_NO_FATAL_FAILURE (loadLibrary (library, kLibrary));
    struct Case
    {
        const char* element;
        bool found;
        uint32_t color;
        int hotSpot;
    };
    // Colours are ARGB hex with or without 0x. Left out, the colour is opaque white and the hot
    // spot 4. The last case shows that without a font its fntColor is not taken over: the colour
    // stays white.
    const Case cases[] = {
        {R"(<s fntName="big" fntColor="FF00FF00"/>)", true, 0xFF00FF00u, 4},
        {R"(<s fntName="big" fntColor="0x80FF0000" fntHotSpot="HS_DR"/>)", true, 0x80FF0000u, 8},
        {R"(<s fntName="big" fntHotSpot="HS_UL"/>)", true, 0xFFFFFFFFu, 0},
        {R"(<s fntName="unknown"/>)", false, 0xFFFFFFFFu, 4},
        {R"(<s fntColor="FF00FF00"/>)", false, 0xFFFFFFFFu, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.element);
        pugi::xml_document description;
        ASSERT_TRUE (description.load_string (c.element));
        ZCFontStyle style;
        EXPECT_EQ (style.load (description.document_element (), &library), c.found);
        EXPECT_EQ (style.isValid (), c.found);
        EXPECT_EQ (style.font, c.found ? library.find ("big") : nullptr);
        EXPECT_EQ (style.color.toARGB (), c.color);
        EXPECT_EQ (style.hotSpot, c.hotSpot);
    }
    pugi::xml_document description;
    ASSERT_TRUE (description.load_string (R"(<s fntName="big"/>)"));
    ZCFontStyle style;
    // The name is a known one, but with no library to look it up in, load fails and returns false;
    // so does an empty node.
    EXPECT_FALSE (style.load (description.document_element (), nullptr));
    EXPECT_FALSE (style.load (pugi::xml_node (), &library));
}

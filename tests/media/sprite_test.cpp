/*
 * Checks how a sprite turns its XML description into a size, an anchor, texture coordinates and a
 * colour, what a draw sends to the device, and when a sprite holds a reference on its texture.
 * Building a sprite does not acquire the texture; restoreTexture does, and where no size was given
 * it also takes the size from the picture. The reference counts read from the repository then
 * follow each restore, release, copy, renaming and destruction.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/media/sprite.h"
#include "tests/media/sprite_fixture.h"

namespace
{
using ZEK::G_SPRITE;

// The two pictures differ in both dimensions, so a size taken from the wrong texture shows up in
// the checks.
class Sprite : public SpriteFixture
{
protected:
    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("sprite64x32.png", 64, 32);
        addPicture ("sprite8x8.png", 8, 8);
        // Comes after the pictures are written, because the repository is loaded over the folder
        // as it stands at this moment.
        mountMain ();
    }

    // The document owns its nodes, so a caller has to keep it alive while it uses a node taken
    // from it. The check is EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    static pugi::xml_document parse (const char* text)
    {
        pugi::xml_document document;
        EXPECT_TRUE (document.load_string (text)) << text;
        return document;
    }

    static void expectUvRect (const G_SPRITE& s, float u0, float v0, float u1, float v1, const char* what)
    {
        float uv[4];
        s.getUvRect (uv);
        EXPECT_FLOAT_EQ (uv[0], u0) << what;
        EXPECT_FLOAT_EQ (uv[1], v0) << what;
        EXPECT_FLOAT_EQ (uv[2], u1) << what;
        EXPECT_FLOAT_EQ (uv[3], v1) << what;
    }
};

TEST_F (Sprite, DescriptionsSetNameHotSpotPlaceSizeColourAndTexels)
{
    // An anchor is the hot spot's point on the stored size, the centre by default: 64 x 32 gives
    // (32, 16), and HS_DR on 100 x 50 gives (100, 50). A size of -1 means none is known yet, and
    // its centre is -0.5. The lower-case hs_ul is not recognised: its row keeps -0.5 where HS_UL
    // would give 0.
    const struct Case
    {
        const char* what;
        const char* xml;
        // Whether restoreTexture is called; without it the sprite stays unloaded even when the
        // picture exists.
        bool restore;
        bool loaded;
        const char* name;
        float width, height; // stored size, also where vertex 2 lies
        float anchorX, anchorY;
        float x, y;          // transform position
        float uv[4];
        // The four numbers of COLOR fill the bytes from the top, alpha first: 128 255 0 16 becomes
        // 0x80FF0010.
        uint32_t color;
    } cases[] = {
        {"hot spot, then size", "<S><FILE>sprite64x32.png</FILE><HOT_SPOT>HS_DR</HOT_SPOT><SIZE>100 50</SIZE></S>", true,
         true, "sprite64x32.png", 100, 50, 100, 50, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"transform, then size takes the hot-spot anchor",
         "<S TEXTURE='sprite8x8.png'><TRANSFORM>10 20 0 1 2 0 0 0 0 1 1 1</TRANSFORM><SIZE>40 20</SIZE></S>", false,
         false, "sprite8x8.png", 40, 20, 20, 10, 10, 20, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"FILE wins over TEXTURE", "<S TEXTURE='sprite8x8.png'><FILE>sprite64x32.png</FILE></S>", true, true,
         "sprite64x32.png", 64, 32, 32, 16, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"three texel numbers change nothing", "<S><TEXEL>0.5 0.5 1</TEXEL><POS>5 6</POS></S>", false, false, "", -1,
         -1, -0.5f, -0.5f, 5, 6, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"four texel numbers and a colour",
         "<S><FILE>sprite8x8.png</FILE><TEXEL>0.25 0.5 0.75 1</TEXEL><COLOR>128 255 0 16</COLOR></S>", true, true,
         "sprite8x8.png", 8, 8, 4, 4, 0, 0, {0.25f, 0.5f, 0.75f, 1}, 0x80FF0010},
        {"a colour of three numbers changes nothing", "<S><COLOR>128 255 0</COLOR><HOT_SPOT>hs_ul</HOT_SPOT></S>",
         false, false, "", -1, -1, -0.5f, -0.5f, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"no size: the texture's", "<S><FILE>sprite64x32.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT></S>", true, true,
         "sprite64x32.png", 64, 32, 0, 0, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"a size is kept", "<S><FILE>sprite64x32.png</FILE><SIZE>10 20</SIZE></S>", true, true, "sprite64x32.png", 10,
         20, 5, 10, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"not loaded: (0, 0)-(-1, -1)", "<S><FILE>sprite64x32.png</FILE></S>", false, false, "sprite64x32.png", -1, -1,
         -0.5f, -0.5f, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"a failed load keeps the size", "<S><FILE>missing.png</FILE><SIZE>30 40</SIZE></S>", true, false,
         "missing.png", 30, 40, 15, 20, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
        {"a failed load without a size", "<S><FILE>missing.png</FILE><HOT_SPOT>HS_DL</HOT_SPOT></S>", true, false,
         "missing.png", -1, -1, 0, -1, 0, 0, {0, 0, 1, 1}, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        // Declared before the sprite, so it is destroyed after it and the nodes outlive their
        // user.
        const pugi::xml_document document = parse (c.xml);
        G_SPRITE sprite (document.document_element ());
        if (c.restore)
            sprite.restoreTexture ();
        EXPECT_EQ (sprite.isLoaded (), c.loaded) << c.what;
        // An unloaded sprite points at the renderer's default texture, not at null, so the pointer
        // alone does not tell whether its own picture is there.
        if (!c.loaded)
        {
            EXPECT_EQ (sprite.texture, renderer->getDefaultTexture ()) << c.what;
        }
        EXPECT_EQ (sprite.textureName, c.name) << c.what;
        EXPECT_FLOAT_EQ (sprite.getWidth (), c.width) << c.what;
        EXPECT_FLOAT_EQ (sprite.getHeight (), c.height) << c.what;
        // The vertices start at the origin whatever the hot spot is; the anchor is kept in the
        // transform and shifts them only in a draw.
        EXPECT_FLOAT_EQ (sprite.vertices[0].x, 0) << c.what;
        EXPECT_FLOAT_EQ (sprite.vertices[2].x, c.width) << c.what;
        EXPECT_FLOAT_EQ (sprite.vertices[2].y, c.height) << c.what;
        EXPECT_FLOAT_EQ (sprite.transform->anchor.x, c.anchorX) << c.what;
        EXPECT_FLOAT_EQ (sprite.transform->anchor.y, c.anchorY) << c.what;
        EXPECT_FLOAT_EQ (sprite.transform->position.x, c.x) << c.what;
        EXPECT_FLOAT_EQ (sprite.transform->position.y, c.y) << c.what;
        expectUvRect (sprite, c.uv[0], c.uv[1], c.uv[2], c.uv[3], c.what);
        EXPECT_EQ (sprite.getColor (), c.color) << c.what;
        unsigned color = 0;
        EXPECT_EQ (*sprite.getColor (&color), c.color) << c.what;
    }
    // Every reference went back with its sprite.
    EXPECT_EQ (refCount ("sprite64x32.png"), 0);
    EXPECT_EQ (refCount ("sprite8x8.png"), 0);

    // An empty node is refused with false, and the name given to the constructor stays.
    G_SPRITE untouched ("sprite8x8.png");
    EXPECT_FALSE (untouched.load (pugi::xml_node ()));
    EXPECT_EQ (untouched.textureName, "sprite8x8.png");
}

TEST_F (Sprite, ADrawIsOneQuadOfItsTextureAroundTheHotSpot)
{
    const pugi::xml_document document =
        parse ("<S><FILE>sprite64x32.png</FILE><POS>200 100</POS><HOT_SPOT>HS_DR</HOT_SPOT><SIZE>100 50</SIZE></S>");
    G_SPRITE sprite (document.document_element ());
    sprite.restoreTexture ();
    ASSERT_TRUE (sprite.isLoaded ());
    // The parent's position is added: 200 + 10 = 210 across, 100 down. With the anchor at (100,
    // 50) the top-left corner lands at (110, 50) and the bottom-right one at (210, 100).
    ZS_TRANSFORM parent;
    parent.setPosition (10, 0, 0);
    sprite.transform->parent = &parent;
    // Cleared after the texture is restored, so that the log holds just what the draw below sends.
    device ().clearLog ();
    sprite.draw (0, 0, 0);
    // This call flushes the renderer, so it has to come before draws () is read.
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    ASSERT_EQ (draws ().size (), 1u);
    const RecordedDraw& d = draws ()[0];
    EXPECT_EQ (d.vertexCount, 4u);
    // Two triangles that share the edge from vertex 0 to vertex 2.
    EXPECT_EQ (d.indices, (std::vector<uint16_t> {0, 1, 2, 0, 2, 3}));
    EXPECT_EQ (d.texture, sprite.texture->texture);
    EXPECT_EQ (renderer->getState ().word (), 0x2432u);
    ASSERT_EQ (v.size (), 4u);
    // The bottom-right corner at the position composed with the parent.
    EXPECT_FLOAT_EQ (v[0].x, 110);
    EXPECT_FLOAT_EQ (v[0].y, 50);
    EXPECT_FLOAT_EQ (v[2].x, 210);
    EXPECT_FLOAT_EQ (v[2].y, 100);
}

TEST_F (Sprite, FramesFitsAndAlpha)
{
    G_SPRITE sprite ("sprite64x32.png");
    sprite.restoreTexture ();
    // Column 1, row 1 of a 4 x 2 grid over the whole texture.
    sprite.setFrame (4, 2, 5);
    // Frames count from 0 along the rows: 5 % 4 = 1 is the column and 5 / 4 = 1 the row, so u runs
    // from 1/4 to 2/4 and v from 1/2 to 2/2.
    expectUvRect (sprite, 0.25f, 0.5f, 0.5f, 1.0f, "4 x 2, frame 5");
    // Grid counts from data of 0 or less count as 1.
    sprite.setFrame (0, -1, 3);
    // In a 1 x 1 grid frame 3 is column 0, row 3. The frame number is not held inside the grid, so
    // v runs past the picture.
    expectUvRect (sprite, 0, 3, 1, 4, "0 x -1, frame 3");

    // The fit works in whole pixels of the 64 x 32 texture: 16.75 counts as 16, so u ends at 16 /
    // 64 = 0.25, and v at 8 / 32 = 0.25.
    sprite.setSize (16.75f, 8);
    sprite.fitUvToSize ();
    expectUvRect (sprite, 0, 0, 0.25f, 0.25f, "fit");
    sprite.setWidth (32);
    EXPECT_FLOAT_EQ (sprite.getWidth (), 32);
    EXPECT_FLOAT_EQ (sprite.vertices[2].x, 32);
    EXPECT_FLOAT_EQ (sprite.transform->anchor.x, 16); // the hot spot follows

    sprite.setColor (0x12345678u);
    // Only the alpha byte changes: half of 255 is 127.5, which ends up as 0x80 and not 0x7F.
    sprite.setAlpha (0.5f);
    EXPECT_EQ (sprite.vertices[3].color, 0x80345678u);
}

TEST_F (Sprite, ReferencesComeAndGoWithRestoreReleaseCopiesAndDestruction)
{
    {
        G_SPRITE a ("sprite64x32.png");
        EXPECT_EQ (refCount ("sprite64x32.png"), 0); // nothing acquired yet
        a.restoreTexture ();
        // The second call finds the texture already held and must not count it again.
        a.restoreTexture ();
        EXPECT_EQ (refCount ("sprite64x32.png"), 1);
        a.setColor (0xFF00FF00u);
        a.setUvRect (0.5f, 0.5f, 0.75f, 0.75f);

        // A copy holds its own reference, white and with full texture coordinates.
        G_SPRITE b (a);
        EXPECT_EQ (refCount ("sprite64x32.png"), 2);
        EXPECT_TRUE (b.isLoaded ());
        EXPECT_EQ (b.getColor (), 0xFFFFFFFFu);
        expectUvRect (b, 0, 0, 1, 1, "copy");
        EXPECT_NE (b.transform, a.transform); // an owned transform is copied deep
        EXPECT_FLOAT_EQ (b.getWidth (), 64);

        G_SPRITE c ("sprite8x8.png");
        c.restoreTexture ();
        EXPECT_EQ (refCount ("sprite8x8.png"), 1);
        c = a; // gives its own texture back, takes a's
        EXPECT_EQ (refCount ("sprite8x8.png"), 0);
        EXPECT_EQ (refCount ("sprite64x32.png"), 3);
        // Assigned to itself, a sprite must keep its reference; giving the texture back before
        // copying could leave it unloaded.
        G_SPRITE& self = c;
        c = self;
        EXPECT_EQ (refCount ("sprite64x32.png"), 3);
        EXPECT_TRUE (c.isLoaded ());

        a.releaseTexture ();
        // The second release has nothing left to give back; taking off one more would use up the
        // reference of b or c.
        a.releaseTexture ();
        EXPECT_EQ (refCount ("sprite64x32.png"), 2);
        EXPECT_FALSE (a.isLoaded ());
        EXPECT_FLOAT_EQ (a.getWidth (), 64); // the size stays

        G_SPRITE unloaded ("sprite8x8.png");
        b = unloaded; // not loaded: nothing acquired
        // b gave up its reference although nothing replaced it, which leaves c as the only holder.
        EXPECT_EQ (refCount ("sprite64x32.png"), 1);
        EXPECT_EQ (refCount ("sprite8x8.png"), 0);

        // A new name moves the reference of a loaded sprite; an unloaded
        // one is only renamed.
        c.setTextureName ("sprite8x8.png");
        EXPECT_EQ (refCount ("sprite64x32.png"), 0);
        EXPECT_EQ (refCount ("sprite8x8.png"), 1);
        a.setTextureName ("sprite8x8.png");
        EXPECT_EQ (refCount ("sprite8x8.png"), 1);

        // A transform that is not owned is shared by the copy. It goes
        // before c does: destruction must not write to it.
        ZS_TRANSFORM shared;
        c.setTransform (&shared);
        // Locals are destroyed in reverse order: d goes first, then shared, then c.
        G_SPRITE d (c);
        EXPECT_EQ (d.transform, &shared);
        EXPECT_EQ (refCount ("sprite8x8.png"), 2);
    }
    // The sprites of the block are gone by now, so any other count means a reference was kept or
    // given back twice.
    EXPECT_EQ (refCount ("sprite64x32.png"), 0);
    EXPECT_EQ (refCount ("sprite8x8.png"), 0);
}
}

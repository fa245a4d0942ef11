/*
 * Checks how a cursor goes from its XML description to a quad drawn at the mouse. load reads the
 * description and names the texture, restoreResources fetches that texture from the repository,
 * and draw places the sprite. Reference counts show that each step gives back what it no longer
 * needs.
 */
#include <gtest/gtest.h>

#include "engine/media/cursor.h"
#include "engine/media/sprite.h"
#include "engine/shell/input.h"
#include "tests/media/sprite_fixture.h"

namespace
{
class Cursor : public SpriteFixture
{
protected:
    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("cursorArrow.png", 16, 24);
        addText ("cursorArrow.xml", "<CURSOR><file>cursorArrow.png</file></CURSOR>");
        addText ("cursorMissing.xml", "<CURSOR><file>cursorNone.png</file></CURSOR>");
        mountMain ();
    }
};

TEST_F (Cursor, AMissingTextureDrawsTheDefaultTextureAtTheMouse)
{
    // The cursor is never handed this object but still draws at its mousePosition, so it has to
    // exist before draw is called.
    ZCInput input;
    input.mousePosition = ZS_POINTi (200, 150);
    ZCCursorImage cursor;
    ASSERT_TRUE (cursor.load ("cursorMissing.xml"));
    EXPECT_EQ (refCount ("cursorMissing.xml"), 0); // the description went back
    // The picture named in this description was never added, so the sprite exists but stays
    // unloaded, and draw falls back to the default texture.
    cursor.restoreResources ();
    ASSERT_NE (cursor.sprite, nullptr);
    EXPECT_FALSE (cursor.sprite->isLoaded ());
    device ().clearLog ();
    cursor.draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].texture, renderer->getDefaultTexture ()->texture);
    ASSERT_EQ (v.size (), 4u);
    EXPECT_FLOAT_EQ (v[0].x, 200);
    EXPECT_FLOAT_EQ (v[0].y, 150);
}

TEST_F (Cursor, TheTipIsTheUpperLeftCornerAndANewDescriptionRenames)
{
    ZCInput input;
    input.mousePosition = ZS_POINTi (10, 20);
    ZCCursorImage cursor;
    EXPECT_FALSE (cursor.load ("cursorNoSuch.xml"));
    EXPECT_EQ (cursor.sprite, nullptr);
    cursor.draw (); // nothing to draw
    cursor.restoreResources ();
    EXPECT_EQ (renderer->getBatchVertexCount (), 0);

    ASSERT_TRUE (cursor.load ("cursorArrow.xml"));
    cursor.restoreResources ();
    EXPECT_EQ (refCount ("cursorArrow.png"), 1);
    ZEK::G_SPRITE* sprite = cursor.sprite;
    sprite->transform->setPosition (300, 300, 7); // drawing at the mouse leaves it so
    device ().clearLog ();
    cursor.draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    ASSERT_EQ (v.size (), 4u);
    EXPECT_FLOAT_EQ (v[0].x, 10);
    EXPECT_FLOAT_EQ (v[0].y, 20);
    // The opposite corner is the mouse position plus the picture's 16 x 24: 10 + 16 = 26 and 20 +
    // 24 = 44.
    EXPECT_FLOAT_EQ (v[2].x, 26);
    EXPECT_FLOAT_EQ (v[2].y, 44);
    EXPECT_EQ (draws ()[0].texture, sprite->texture->texture);
    EXPECT_FLOAT_EQ (sprite->transform->position.z, 7);

    // The same sprite takes the new name; its reference moves with it.
    ASSERT_TRUE (cursor.load ("cursorMissing.xml"));
    EXPECT_EQ (cursor.sprite, sprite);
    EXPECT_EQ (refCount ("cursorArrow.png"), 0);
    EXPECT_EQ (sprite->textureName, "cursorNone.png");
    // Released first, the sprite holds nothing when it is renamed; one restore then has to bring
    // the count to exactly 1.
    cursor.releaseResources ();
    ASSERT_TRUE (cursor.load ("cursorArrow.xml"));
    cursor.restoreResources ();
    EXPECT_EQ (refCount ("cursorArrow.png"), 1);
    cursor.releaseResources ();
    EXPECT_EQ (refCount ("cursorArrow.png"), 0);
}
}

/*
 * Checks how G_ANIMATION steps through the cells of a texture grid: the order of frames, the
 * timing, the texture coordinates, and unusual values in its XML. A test loads an animation from a
 * short XML body, starts it with play, which takes a delay in seconds, and calls update, which
 * returns 1 when it takes a step and 0 when it does not. Time comes from the global g_frameTime,
 * so a test sets that before updating and the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/animation.h"
#include "engine/platform/application.h"
#include "tests/media/sprite_fixture.h"

namespace
{
using ZEK::G_ANIMATION;

class Animation : public SpriteFixture
{
protected:
    // The value of g_frameTime before the test, kept so that one test's time step does not reach
    // the next.
    float savedFrameTime = 0;

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        // Taken after the base SetUp, so that a value set there is the one restored.
        savedFrameTime = g_frameTime;
    }

    void TearDown () override
    {
        g_frameTime = savedFrameTime;
        SpriteFixture::TearDown ();
    }

    // An animation read from <A>...</A>; the test fails when it does not load.
    static void load (G_ANIMATION& animation, const std::string& body)
    {
        // The document is destroyed when this helper returns, so the animation must have read all
        // it needs by then.
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (("<A>" + body + "</A>").c_str ()));
        ASSERT_TRUE (animation.load (document.document_element ())) << body;
    }

    // The frame on screen, read back from the texture coordinates of a 4 x 1 grid.
    static int shownFrame (const G_ANIMATION& animation)
    {
        // Corners 0 and 1 are the left and right edges, swapped when flipped, so the smaller u is
        // the cell's left side either way. Frame 2 starts at 0.5, and 0.5 x 4 gives 2; lround
        // takes care of rounding. Other grids need another factor.
        return int (std::lround (std::min (animation.vertices[0].u, animation.vertices[1].u) * 4));
    }
};

TEST_F (Animation, SequencesOfEveryDirectionAndEndRule)
{
    // Each update advances (fps x frame time far above 1); "|" marks the stop.
    const struct
    {
        // May be less than the grid's four cells; a cell stays a quarter of the texture wide, as
        // shownFrame expects.
        int frames;
        const char* attributes;
        // One digit for each step, ten at most, so looping rows end without a bar. Ping-pong shows
        // the turning frame once, 0123210 and not 01233210, and without loop it stops when it is
        // back at its first frame. Rows with reverese='0' start at the last frame and run down.
        const char* shown;
    } cases[] = {
        {4, "loop='1' ping_pong='0'", "0123012301"},
        {4, "loop='0' ping_pong='0'", "0123|"},
        {4, "loop='1' ping_pong='1'", "0123210123"},
        {4, "loop='0' ping_pong='1'", "0123210|"},
        {4, "loop='1' ping_pong='0' reverese='0'", "3210321032"},
        {4, "loop='0' ping_pong='0' reverese='0'", "3210|"},
        {4, "loop='1' ping_pong='1' reverese='0'", "3210123210"},
        {4, "loop='0' ping_pong='1' reverese='0'", "3210123|"},
        {2, "loop='1' ping_pong='0'", "0101010101"},
        {2, "loop='0' ping_pong='0'", "01|"},
        {2, "loop='1' ping_pong='1'", "0101010101"},
        {2, "loop='0' ping_pong='1'", "010|"},
        {2, "loop='1' ping_pong='0' reverese='0'", "1010101010"},
        {2, "loop='0' ping_pong='0' reverese='0'", "10|"},
        {2, "loop='0' ping_pong='1' reverese='0'", "101|"},
        {1, "loop='1' ping_pong='0'", "0000000000"},
        {1, "loop='0' ping_pong='0'", "0|"},
        {1, "loop='1' ping_pong='1'", "0000000000"},
        {1, "loop='0' ping_pong='1'", "0|"},
        {1, "loop='1' ping_pong='0' reverese='0'", "0000000000"},
        {1, "loop='0' ping_pong='0' reverese='0'", "0|"},
        {1, "loop='0' ping_pong='1' reverese='0'", "0|"},
    };
    // 100 fps x 0.1 s is 10, yet an update moves by one frame and skips none.
    g_frameTime = 0.1f;
    for (const auto& c : cases)
    {
        G_ANIMATION animation;
        load (animation, "<ANIMATION grid='4 1' fps='100' frames='" + std::to_string (c.frames) + "' " + c.attributes +
                             "/>");
        animation.play (0);
        std::string shown;
        for (int i = 0; i < 10; ++i)
        {
            // The digit is added before playing is tested, because the update that shows the last
            // frame also stops the animation: in "0123|" the 3 and the bar come from the same
            // pass.
            if (animation.update () == 1)
                shown += char ('0' + shownFrame (animation));
            if (!animation.playing)
            {
                shown += '|';
                break;
            }
        }
        EXPECT_EQ (shown, c.shown) << c.frames << " frames, " << c.attributes;
        // Stopped, it keeps showing its last frame.
        if (!animation.playing)
        {
            const float u = animation.vertices[0].u;
            EXPECT_EQ (animation.update (), 0);
            EXPECT_EQ (animation.vertices[0].u, u);
        }
    }
}

TEST_F (Animation, TimingInSinglePrecisionDropsTheRemainderAndHonoursTheDelay)
{
    G_ANIMATION animation;
    load (animation, "<ANIMATION grid='4 1' frames='4' fps='10'/>");
    g_frameTime = 1.0f / 60;
    EXPECT_EQ (animation.update (), 0); // not playing
    animation.play (0);
    // Six steps make exactly 1.0, which is not above 1: every 7th update.
    std::vector<int> advanced;
    for (int i = 1; i <= 21; ++i)
        if (animation.update () == 1)
            advanced.push_back (i);
    // Each step adds 10 / 60, and after an advance the count starts again from 0. If the part
    // above 1 were carried over, the later gaps would be shorter than 7.
    EXPECT_EQ (advanced, (std::vector<int> {7, 14, 21}));
    g_frameTime = 0;
    EXPECT_EQ (animation.update (), 0);

    // 0.5 s of delay in steps of 0.125 s: frame 0 for four updates, the
    // fourth already counting.
    g_frameTime = 0.125f;
    animation.fps = 100;
    // Both 0.5 and 0.125 are exact in binary, so four steps make up the delay exactly, with no
    // rounding to move the first advance.
    animation.play (0.5f);
    std::string shown;
    for (int i = 0; i < 6; ++i)
    {
        const int advanced = animation.update ();
        // Each group is update's result followed by the frame on screen, so "10" is a step that
        // shows frame 0.
        shown += std::to_string (advanced) + char ('0' + shownFrame (animation)) + " ";
    }
    EXPECT_EQ (shown, "00 00 00 10 11 12 ");
}

TEST_F (Animation, GridCellsComeFromTheTextureAttachedAndFlipMirrors)
{
    addPicture ("anim256x128.png", 256, 128);
    mountMain ();
    G_ANIMATION animation;
    // The grid is read before the texture is there: the cells are first
    // those of the default texture, then of the texture restored.
    load (animation, "<FILE>anim256x128.png</FILE><ANIMATION grid='4 2' frames='8'/>");
    EXPECT_FALSE (animation.isLoaded ());
    EXPECT_FLOAT_EQ (animation.getWidth (), float (renderer->getDefaultTexture ()->width / 4));
    animation.restoreTexture ();
    ASSERT_TRUE (animation.isLoaded ());
    // 256 / 4 columns and 128 / 2 rows make cells of 64 by 64, with the anchor in the middle at
    // 32.
    EXPECT_FLOAT_EQ (animation.getWidth (), 64);
    EXPECT_FLOAT_EQ (animation.getHeight (), 64);
    EXPECT_FLOAT_EQ (animation.vertices[2].y, 64);
    EXPECT_FLOAT_EQ (animation.transform->anchor.x, 32);
    // With 4 columns, frame 5 is column 1 of row 1, so u runs from 1/4 to 2/4 and v from 1/2 to 1.
    // The array holds left, top, right, bottom.
    animation.showFrame (5);
    float uv[4];
    animation.getUvRect (uv);
    EXPECT_FLOAT_EQ (uv[0], 0.25f);
    EXPECT_FLOAT_EQ (uv[1], 0.5f);
    EXPECT_FLOAT_EQ (uv[2], 0.5f);
    EXPECT_FLOAT_EQ (uv[3], 1.0f);
    animation.showFrame (13); // 13 mod 8
    EXPECT_EQ (animation.currentFrame, 5);
    // Showing frames takes no further references, so the single release below brings the count to
    // 0.
    EXPECT_EQ (refCount ("anim256x128.png"), 1);
    animation.releaseTexture ();
    EXPECT_EQ (refCount ("anim256x128.png"), 0);

    // Frame 0 covers u from 0 to 0.25; the flip swaps the two ends, giving the left corners 0 and
    // 3 the larger value.
    G_ANIMATION flipped;
    load (flipped, "<ANIMATION grid='4 1' frames='4' flip='true'/>");
    EXPECT_FLOAT_EQ (flipped.vertices[0].u, 0.25f); // left edge
    EXPECT_FLOAT_EQ (flipped.vertices[1].u, 0.0f);  // right edge
    EXPECT_FLOAT_EQ (flipped.vertices[2].u, 0.0f);
    EXPECT_FLOAT_EQ (flipped.vertices[3].u, 0.25f);
}

TEST_F (Animation, CountsFromDataThatWouldDivideByZeroOrOverflowAreSafe)
{
    g_frameTime = 0.1f;
    // Zero, empty and negative values must all come out as a count of at least 1, because the
    // counts are used as divisors.
    for (const char* attributes : {"grid='0 2' frames='0'", "grid='' frames=''", "grid='-4 0' frames='-3'"})
    {
        G_ANIMATION animation;
        load (animation, std::string ("<ANIMATION fps='100' ") + attributes + "/>");
        EXPECT_GE (animation.grid.x, 1) << attributes;
        EXPECT_GE (animation.grid.y, 1) << attributes;
        EXPECT_EQ (animation.frameCount, 1) << attributes;
        animation.play (0);
        // With a single frame and no loop attribute the animation keeps playing, and each update
        // still counts as a step.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (animation.update (), 1) << attributes;
        animation.showFrame (7);
        EXPECT_EQ (animation.currentFrame, 0) << attributes;
        // A division by zero columns or rows would show up here as an infinity or a NaN.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (std::isfinite (animation.vertices[i].u) && std::isfinite (animation.vertices[i].v)) << attributes;
    }

    // The end test squares the frame: in 32 bits a huge count overflows.
    G_ANIMATION huge;
    load (huge, "<ANIMATION fps='100' frames='2147483647' loop='0' ping_pong='1' reverese='0'/>");
    huge.play (0);
    // Playing backwards starts at count - 1. Its square is about 4.6e18, which fits in 64 signed
    // bits but not in 32; a wrong end test would stop the animation at the first update.
    EXPECT_EQ (huge.currentFrame, 2147483646);
    EXPECT_EQ (huge.update (), 1);
    EXPECT_TRUE (huge.playing);
    EXPECT_EQ (huge.currentFrame, 2147483645);
}

TEST_F (Animation, LoadNeedsTheAnimationElementAndKeepsWhatItRead)
{
    G_ANIMATION animation;
    pugi::xml_document document;
    // Without an ANIMATION element load returns false, but the SIZE it has already read stays in
    // effect.
    ASSERT_TRUE (document.load_string ("<A><SIZE>30 20</SIZE></A>"));
    EXPECT_FALSE (animation.load (document.document_element ()));
    EXPECT_FLOAT_EQ (animation.getWidth (), 30);
    // A default-made node is pugixml's null handle, the same as a lookup that finds nothing.
    EXPECT_FALSE (animation.load (pugi::xml_node ()));

    // Present but empty values are false, 0 and 0.0.
    load (animation, "<ANIMATION loop='' fps='' reverese='no'/>");
    EXPECT_FALSE (animation.loop);
    EXPECT_FLOAT_EQ (animation.fps, 0);
    // The attribute's value goes into forward as it stands, so "no" means playing backwards.
    EXPECT_FALSE (animation.forward);
    g_frameTime = 0.1f;
    animation.play (0);
    EXPECT_EQ (animation.update (), 0); // 0 fps never advances
}
}

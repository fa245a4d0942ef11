#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "tests/ui/widget_fixture.h"

using ZEK::ZC_GUI_PANEL;
using ZEK::ZC_GUI_PANEL9;
using Log = std::vector<std::string>;

namespace
{
// The buttons' panel.png is 80 x 30: a panel at (100, 100) covers
// 60 < x < 140, 85 < y < 115.
constexpr int kX = 100, kY = 100;

// The nine-slice pieces: 16 x 16 corners, edges 8 long along the side they
// run on, an 8 x 8 centre; each of its own colour.
struct Piece
{
    const char* name;
    int width, height;
};
const Piece kPieces[3][3] = {
    {{"p9_tl.png", 16, 16}, {"p9_t.png", 8, 16}, {"p9_tr.png", 16, 16}},
    {{"p9_l.png", 16, 8}, {"p9_c.png", 8, 8}, {"p9_r.png", 16, 8}},
    {{"p9_bl.png", 16, 16}, {"p9_b.png", 8, 16}, {"p9_br.png", 16, 16}},
};

std::string panel9Xml (const std::string& extra = "", const std::string& children = "")
{
    std::string xml = "<PANEL9 ID=\"9\"";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            xml += " TX_" + std::to_string (r + 1) + "_" + std::to_string (c + 1) + "=\"" + kPieces[r][c].name + "\"";
    return xml + " " + extra + ">" + children + "</PANEL9>";
}

// A drawn quad's corners, as the device got them.
struct Rect
{
    float x0, y0, x1, y1;
};
}

class Panels : public Buttons
{
protected:
    void SetUp () override
    {
        uint32_t colour = 0xFF102030u;
        for (const auto& row : kPieces)
            for (const Piece& piece : row)
                addPicture (piece.name, piece.width, piece.height, colour += 0x00050505u);
        Buttons::SetUp ();
    }

    std::vector<Rect> drawnRects ()
    {
        std::vector<Rect> out;
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        for (size_t i = 0; i + 3 < v.size (); i += 4)
            out.push_back ({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y});
        device ().clearLog ();
        return out;
    }
};

TEST_F (Panels, AMovablePanelFollowsThePointerFromWhereItWasGrabbed)
{
    struct Case
    {
        const char* name;
        std::string xml;
        std::vector<Step> steps;
        Log expected;
        float x, y;
        bool grabbed;
    };
    const Case cases[] = {
        // Grabbed 10 right of and 5 below its position; one fast move puts the
        // pointer off the panel as it was, so the drag replaces the leave.
        {"grab and move", R"(<PANEL ID="7" TEXTURE="panel.png"/>)",
         {{'m', 110, 105}, {'d'}, {'m', 300, 200}},
         {"enter 7", "ENTER 7", "press 7", "PRESS 7", "leave 7", "DRAG 7"},
         290, 195, true},
        {"a release over the panel clicks and ends the grab", R"(<PANEL ID="7" TEXTURE="panel.png"/>)",
         {{'m', 110, 105}, {'d'}, {'m', 120, 110}, {'u'}, {'m', 130, 110}},
         {"enter 7", "ENTER 7", "press 7", "PRESS 7", "DRAG 7", "click 7", "CLICK 7"},
         110, 105, false},
        // The release came after the fast move cleared the hover: no click,
        // but the grab ends, and later moves leave the panel where it is.
        {"a release off the panel ends the grab", R"(<PANEL ID="7" TEXTURE="panel.png"/>)",
         {{'m', 110, 105}, {'d'}, {'m', 300, 200}, {'u'}, {'m', 400, 300}, {'m', 300, 200}},
         {"enter 7", "ENTER 7", "press 7", "PRESS 7", "leave 7", "DRAG 7", "enter 7", "ENTER 7"},
         290, 195, false},
        {"MOVABLE false reports and stays", R"(<PANEL ID="7" TEXTURE="panel.png" MOVABLE="false"/>)",
         {{'m', 110, 105}, {'d'}, {'m', 120, 110}, {'u'}},
         {"enter 7", "ENTER 7", "press 7", "PRESS 7", "click 7", "CLICK 7"},
         100, 100, false},
        {"only the left button grabs", R"(<PANEL ID="7" TEXTURE="panel.png"/>)",
         {{'m', 110, 105}, {'d', 2}, {'m', 120, 110}, {'u', 2}},
         {"enter 7", "ENTER 7"},
         100, 100, false},
        {"a press off the panel grabs nothing", R"(<PANEL ID="7" TEXTURE="panel.png"/>)",
         {{'m', 200, 200}, {'d'}, {'m', 110, 105}, {'u'}},
         {"enter 7", "ENTER 7"},
         100, 100, false},
        {"a nine-slice panel does not move unless told", panel9Xml (),
         {{'m', 110, 105}, {'d'}, {'m', 300, 200}, {'u'}},
         {"enter 9", "ENTER 9", "press 9", "PRESS 9", "leave 9", "LEAVE 9"},
         100, 100, false},
        {"a movable nine-slice panel", panel9Xml ("MOVABLE=\"1\""),
         {{'m', 110, 105}, {'d'}, {'m', 300, 200}},
         {"enter 9", "ENTER 9", "press 9", "PRESS 9", "leave 9", "DRAG 9"},
         290, 195, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* widget = add (build<ZEK::ZC_GUI_OBJECT> (c.xml), kX, kY);
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_FLOAT_EQ (widget->transform->position.x, c.x);
        EXPECT_FLOAT_EQ (widget->transform->position.y, c.y);
        const bool grabbed = widget->type == ZEK::GUI_TYPE_PANEL ? static_cast<ZC_GUI_PANEL*> (widget)->isGrabbed ()
                                                                 : static_cast<ZC_GUI_PANEL9*> (widget)->isGrabbed ();
        EXPECT_EQ (grabbed, c.grabbed);
    }
}

TEST_F (Panels, TheGrabScriptHearsEveryDragStep)
{
    auto* panel = add (build<ZC_GUI_PANEL> (R"(<PANEL ID="7" TEXTURE="panel.png"><SCRIPTS>
        <S EVENT="GRAB">first</S><S EVENT="CLICK">other</S><S EVENT="GRAB"></S><S EVENT="GRAB">onGrab</S>
        </SCRIPTS></PANEL>)"),
                       kX, kY);
    ASSERT_NE (panel->dragCallback, nullptr);
    EXPECT_EQ (panel->dragCallback->name, "onGrab");
    EXPECT_EQ (panel->dragCallback->context, reinterpret_cast<intptr_t> (panel));
    // Without a function a drag calls nothing; the owner gives it one.
    EXPECT_EQ (run ({{'m', 110, 105}, {'d'}, {'m', 120, 105}}), (Log {"enter 7", "ENTER 7", "press 7", "PRESS 7", "DRAG 7"}));
    panel->dragCallback->function = [] (intptr_t widget) { return note ("drag", widget); };
    EXPECT_EQ (run ({{'m', 130, 105}, {'m', 140, 110}, {'u'}}),
               (Log {"drag 7", "DRAG 7", "drag 7", "DRAG 7", "click 7", "CLICK 7"}));
    EXPECT_FLOAT_EQ (panel->transform->position.x, 130.0f);
    EXPECT_FLOAT_EQ (panel->transform->position.y, 105.0f);
}

TEST_F (Panels, APanelTakesItsTextureSizeOrTheDescribedOne)
{
    // Not restored: nothing is hit, nothing is drawn.
    auto* early = add (new ZC_GUI_PANEL (7, "panel.png"), kX, kY, false);
    EXPECT_EQ (run ({{'m', kX, kY}, {'d'}, {'u'}}), Log {});
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    EXPECT_EQ (refCount ("panel.png"), 0);
    early->restoreResources ();
    EXPECT_EQ (refCount ("panel.png"), 1);
    EXPECT_FLOAT_EQ (early->getSize ().x, 80.0f);
    EXPECT_FLOAT_EQ (early->getSize ().y, 30.0f);
    EXPECT_EQ (early->getWidth (), 0.0f) << "like its family, it answers 0";

    // A described size survives the first restore; the quad is centred on
    // the position and the hit area matches it.
    restart ();
    auto* sized = add (build<ZC_GUI_PANEL> (R"(<PANEL ID="7" TEXTURE="panel.png"><SIZE>200 100</SIZE></PANEL>)"), kX, kY);
    EXPECT_FLOAT_EQ (sized->getSize ().x, 200.0f);
    container->draw ();
    const std::vector<Rect> rects = drawnRects ();
    ASSERT_EQ (rects.size (), 1u);
    EXPECT_FLOAT_EQ (rects[0].x0, 0.0f);
    EXPECT_FLOAT_EQ (rects[0].y1, 150.0f);
    EXPECT_EQ (run ({{'m', 195, 145}}), (Log {"enter 7", "ENTER 7"}));
    sized->setSize (20, 10);
    EXPECT_EQ (run ({{'m', 195, 146}}), (Log {"leave 7", "LEAVE 7"}));

    // Hidden: not drawn.
    sized->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    EXPECT_EQ (refCount ("panel.png"), 1) << "the early panel went with its container";
    sized->releaseResources ();
    EXPECT_EQ (refCount ("panel.png"), 0);
}

TEST_F (Panels, NineSlicesCloseAroundTheCentre)
{
    struct Case
    {
        const char* name;
        std::string children;   // of the description
        int setW, setH;         // then setSize, unless 0
        float width, height;    // the panel
    };
    const Case cases[] = {
        {"no size: the corners", "", 0, 0, 32, 32},
        {"widened to the corners", "", 20, 20, 32, 32},
        {"100 x 60", "", 100, 60, 100, 60},
        {"one side below the corners", "", 100, 10, 100, 32},
        {"a described size", "<SIZE>100 60</SIZE>", 0, 0, 100, 60},
        // Below the corners before the pieces exist: clamped when they are
        // made, else the centre and edges would be drawn inside out.
        {"a described size below the corners", "<SIZE>10 -5</SIZE>", 0, 0, 32, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* panel = add (build<ZC_GUI_PANEL9> (panel9Xml ("", c.children)), kX, kY);
        if (c.setW)
            panel->setSize (c.setW, c.setH);
        EXPECT_FLOAT_EQ (panel->getSize ().x, c.width);
        EXPECT_FLOAT_EQ (panel->getSize ().y, c.height);
        EXPECT_FLOAT_EQ (panel->minSize.x, 32.0f);
        EXPECT_FLOAT_EQ (panel->minSize.y, 32.0f);

        container->draw ();
        const std::vector<Rect> rects = drawnRects ();
        ASSERT_EQ (rects.size (), 9u);
        const float cw = c.width - 32, ch = c.height - 32;
        const Rect& centre = rects[4];
        EXPECT_FLOAT_EQ (centre.x1 - centre.x0, cw);
        EXPECT_FLOAT_EQ (centre.y1 - centre.y0, ch);
        EXPECT_FLOAT_EQ (rects[1].x1 - rects[1].x0, cw) << "the top edge";
        EXPECT_FLOAT_EQ (rects[3].y1 - rects[3].y0, ch) << "the left edge";
        // Row by row and column by column the pieces touch, the frame centred
        // on the position.
        for (int r = 0; r < 3; ++r)
        {
            EXPECT_FLOAT_EQ (rects[size_t (3 * r)].x0, kX - c.width / 2);
            EXPECT_FLOAT_EQ (rects[size_t (3 * r + 2)].x1, kX + c.width / 2);
            EXPECT_FLOAT_EQ (rects[size_t (r)].y0, kY - c.height / 2);
            EXPECT_FLOAT_EQ (rects[size_t (6 + r)].y1, kY + c.height / 2);
            for (int k = 1; k < 3; ++k)
            {
                EXPECT_FLOAT_EQ (rects[size_t (3 * r + k)].x0, rects[size_t (3 * r + k - 1)].x1) << r << k;
                EXPECT_FLOAT_EQ (rects[size_t (3 * k + r)].y0, rects[size_t (3 * (k - 1) + r)].y1) << r << k;
            }
        }
        // The hit area is the frame: just inside its corners is on it.
        EXPECT_TRUE (panel->hitArea->test (kX - c.width / 2 + 1, kY - c.height / 2 + 1));
        EXPECT_TRUE (panel->hitArea->test (kX + c.width / 2 - 1, kY + c.height / 2 - 1));
        EXPECT_FALSE (panel->hitArea->test (kX + c.width / 2 + 1, kY));
    }
}

TEST_F (Panels, NineSlicesTileOneTexelAPixelAndClampTheirCorners)
{
    auto* panel = add (build<ZC_GUI_PANEL9> (panel9Xml ()), kX, kY);
    panel->setSize (100, 60);
    // Addressing: 0 clamps, 1 wraps u, 2 wraps v, 3 both.
    const unsigned addressing[3][3] = {{0, 1, 0}, {2, 3, 2}, {0, 1, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ (panel->pieces[r][c]->renderState.addressing, addressing[r][c]) << r << c;
    // 68 x 28 of an 8 x 8 centre, 68 of an 8-long top edge, 28 of the left
    // edge: texture coordinates past 1, so that the texture repeats.
    const ZS_VERTEX* centre = panel->pieces[1][1]->vertices;
    EXPECT_FLOAT_EQ (centre[2].u, 68.0f / 8.0f);
    EXPECT_FLOAT_EQ (centre[2].v, 28.0f / 8.0f);
    EXPECT_FLOAT_EQ (panel->pieces[0][1]->vertices[2].u, 68.0f / 8.0f);
    EXPECT_FLOAT_EQ (panel->pieces[0][1]->vertices[2].v, 1.0f);
    EXPECT_FLOAT_EQ (panel->pieces[1][0]->vertices[2].u, 1.0f);
    EXPECT_FLOAT_EQ (panel->pieces[1][0]->vertices[2].v, 28.0f / 8.0f);
    EXPECT_FLOAT_EQ (panel->pieces[2][2]->vertices[2].u, 1.0f);

    // The batch hands each piece's addressing to the device with its draw
    // (one draw a piece: each has its own texture).
    container->draw ();
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 9u);
    const auto wraps = [] (uint32_t value) { return value == uint32_t (GpuAddress::Wrap); };
    for (size_t i = 0; i < 9; ++i)
    {
        const RecordedDraw& d = draws ()[i];
        EXPECT_EQ (wraps (d.samplerStates[size_t (GpuSamplerState::AddressU)]), (addressing[i / 3][i % 3] & 1) != 0) << i;
        EXPECT_EQ (wraps (d.samplerStates[size_t (GpuSamplerState::AddressV)]), (addressing[i / 3][i % 3] & 2) != 0) << i;
    }
    device ().clearLog ();

    // Released: every piece on the default texture, the textures given back;
    // restored: the same pieces on them again.
    EXPECT_EQ (refCount ("p9_c.png"), 1);
    panel->releaseResources ();
    EXPECT_EQ (refCount ("p9_c.png"), 0);
    EXPECT_EQ (panel->pieces[1][1]->texture, renderer->getDefaultTexture ());
    ZEK::ZC_QUAD* const before = panel->pieces[1][1];
    panel->restoreResources ();
    EXPECT_EQ (refCount ("p9_c.png"), 1);
    EXPECT_EQ (panel->pieces[1][1], before);
    EXPECT_NE (panel->pieces[1][1]->texture, renderer->getDefaultTexture ());
    EXPECT_FLOAT_EQ (panel->pieces[1][1]->vertices[2].u, 68.0f / 8.0f);

    // Alpha reaches every piece; hidden, none is drawn.
    panel->setAlphaRecursive (0.5f);
    for (const auto& row : panel->pieces)
        for (const ZEK::ZC_QUAD* piece : row)
            EXPECT_EQ (piece->getColor () >> 24, 128u);
    panel->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
}

TEST_F (Panels, ANineSlicePanelBeforeItsFirstRestoreKeepsItsSize)
{
    auto* panel = add (build<ZC_GUI_PANEL9> (panel9Xml ()), kX, kY, false);
    panel->setSize (100, 60);
    EXPECT_EQ (run ({{'m', kX, kY}, {'d'}, {'u'}}), Log {});
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    panel->restoreResources ();
    EXPECT_FLOAT_EQ (panel->getSize ().x, 100.0f);
    EXPECT_FLOAT_EQ (panel->getSize ().y, 60.0f);
    EXPECT_EQ (run ({{'m', kX, kY}}), (Log {"enter 9", "ENTER 9"}));
}

TEST_F (Panels, TheReadersNeedTheirKeys)
{
    const char* refused[] = {
        R"(<PANEL TEXTURE="panel.png"/>)",
        R"(<PANEL ID="1"/>)",
        R"(<PANEL9 TX_1_1="a.png"/>)",
    };
    for (const char* xml : refused)
    {
        ASSERT_TRUE (description.load_string (xml));
        EXPECT_EQ (ZEK::createGuiObject (description.document_element ()), nullptr) << xml;
    }
    auto* panel = build<ZC_GUI_PANEL> (R"(<PANEL ID="3" TEXTURE="panel.png"/>)");
    EXPECT_EQ (panel->type, ZEK::GUI_TYPE_PANEL);
    EXPECT_TRUE (panel->movable);
    EXPECT_EQ (panel->dragCallback, nullptr);
    delete panel;
    auto* panel9 = build<ZC_GUI_PANEL9> (R"(<PANEL9 ID="4" TX_3_2="bottom.png"/>)");
    EXPECT_EQ (panel9->type, ZEK::GUI_TYPE_PANEL9);
    EXPECT_FALSE (panel9->movable);
    EXPECT_EQ (panel9->textureNames[2][1], "bottom.png");
    EXPECT_EQ (panel9->textureNames[0][0], "");
    delete panel9;
}

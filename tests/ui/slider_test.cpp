#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "tests/ui/widget_fixture.h"

using ZEK::ZC_BASESLIDER;
using ZEK::ZC_GUI_PROGRESS_BAR;
using ZEK::ZC_GUI_SIMPLE_SLIDER;
using ZEK::ZC_GUI_SLIDER13;
using Log = std::vector<std::string>;

// The pictures: a 400 x 20 track (two halves of 200) and a 20 x 30 thumb; a
// thumb wider than half the track; a 13-column sheet of 20 x 20 cells; a bar
// of two 100 x 10 halves.
class Sliders : public Buttons
{
protected:
    static constexpr int kCell = 20;

    void SetUp () override
    {
        // Before the repository is mounted, which lists the folder once.
        addPicture ("track400.png", 400, 20);
        addPicture ("thumb20.png", 20, 30);
        addPicture ("thumb220.png", 220, 30);
        addPicture ("s13.png", 13 * kCell, kCell);
        addPicture ("bar.png", 200, 10);
        Buttons::SetUp ();
    }

    // One element built by the loader; null when it refuses it.
    static ZEK::ZC_GUI_OBJECT* build (const std::string& xml)
    {
        pugi::xml_document doc;
        EXPECT_TRUE (doc.load_string (xml.c_str ())) << xml;
        return ZEK::createGuiObject (doc.document_element ());
    }

    // Added where the description placed it, with the logging callbacks, restored.
    template <typename W>
    W* addHere (W* widget)
    {
        return add (widget, widget->transform->position.x, widget->transform->position.y);
    }

    ZC_GUI_SLIDER13* slider13 (const std::string& keys, const std::string& children = "")
    {
        return addHere (static_cast<ZC_GUI_SLIDER13*> (
            build ("<SLIDER13 ID=\"1\" TEXTURE=\"s13.png\" " + keys + ">" + children + "</SLIDER13>")));
    }

    // A drawn quad in screen pixels, with the texture range it shows.
    struct Drawn
    {
        ZS_VERTEX v[4];
        ZS_VECTOR2f centre () const
        {
            return ZS_VECTOR2f ((v[0].x + v[1].x + v[2].x + v[3].x) / 4.0f, (v[0].y + v[1].y + v[2].y + v[3].y) / 4.0f);
        }
        float uMin () const { return std::min ({v[0].u, v[1].u, v[2].u, v[3].u}); }
        float uMax () const { return std::max ({v[0].u, v[1].u, v[2].u, v[3].u}); }
        float vMin () const { return std::min ({v[0].v, v[1].v, v[2].v, v[3].v}); }
        float vMax () const { return std::max ({v[0].v, v[1].v, v[2].v, v[3].v}); }
        float left () const { return std::min ({v[0].x, v[1].x, v[2].x, v[3].x}); }
        float right () const { return std::max ({v[0].x, v[1].x, v[2].x, v[3].x}); }
        // The column of a 13-column sheet.
        int column13 () const { return int ((uMin () + uMax ()) * 0.5f * 13.0f); }
        bool finite () const
        {
            for (const ZS_VERTEX& p : v)
                if (!std::isfinite (p.x) || !std::isfinite (p.y) || !std::isfinite (p.u) || !std::isfinite (p.v))
                    return false;
            return true;
        }
    };

    std::vector<Drawn> drawn ()
    {
        const std::vector<ZS_VERTEX> vertices = drawnVertices ();
        device ().clearLog ();
        std::vector<Drawn> out (vertices.size () / 4);
        for (size_t i = 0; i < out.size (); ++i)
            for (int k = 0; k < 4; ++k)
                out[i].v[k] = vertices[i * 4 + size_t (k)];
        return out;
    }

    // A script, what it logs, and the value and thumb x it leaves.
    struct ScriptCase
    {
        const char* name;
        std::vector<Step> steps;
        Log expected;
        float value, thumbX;
    };

    // The quad spans left..right on the screen and uMin..uMax of its texture.
    static void expectSpan (const Drawn& quad, float left, float right, float uMin, float uMax)
    {
        EXPECT_FLOAT_EQ (quad.left (), left);
        EXPECT_FLOAT_EQ (quad.right (), right);
        EXPECT_FLOAT_EQ (quad.uMin (), uMin);
        EXPECT_FLOAT_EQ (quad.uMax (), uMax);
    }

    static ZS_VECTOR2f thumbAt (const ZC_BASESLIDER* slider)
    {
        ZS_TRANSFORM world;
        slider->thumbNode->compose (world);
        return world.getPosition2D ();
    }
};

namespace
{
// The simple slider's track is centred on (500, 300): it spans 400..600,
// the thumb's centre 410..590.
constexpr int kX = 500, kY = 300;
}

TEST_F (Sliders, ASimpleSliderSpansHalfItsTrackPicture)
{
    auto* slider = add (new ZC_GUI_SIMPLE_SLIDER (1, "track400.png", "thumb20.png"), kX, kY);
    EXPECT_EQ (slider->type, ZEK::GUI_TYPE_OBJECT);
    EXPECT_FLOAT_EQ (slider->trackSize.x, 200.0f);
    EXPECT_FLOAT_EQ (slider->trackLength, 180.0f);
    EXPECT_FLOAT_EQ (slider->getThumbWorldX (), 410.0f);
    slider->setValue (0.5f);
    EXPECT_FLOAT_EQ (slider->getThumbWorldX (), 500.0f);
    container->draw ();
    const std::vector<Drawn> quads = drawn ();
    ASSERT_EQ (quads.size (), 3u);
    // The empty half over the whole track, the filled half from its left
    // edge to the thumb's centre, then the thumb.
    expectSpan (quads[0], 400.0f, 600.0f, 0.0f, 0.5f);
    expectSpan (quads[1], 400.0f, 500.0f, 0.5f, 0.75f);
    expectSpan (quads[2], 490.0f, 510.0f, 0.0f, 1.0f);
    // A value out of range, or none, ends on the track.
    const float values[][2] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN (), 0.0f}};
    for (const auto& v : values)
    {
        slider->setValue (v[0]);
        EXPECT_EQ (slider->getValue (), v[1]) << v[0];
    }
}

TEST_F (Sliders, ASimpleSliderFollowsTheDraggedThumbWithinItsTrack)
{
    using Case = ScriptCase;
    const Case cases[] = {
        {"a drag to a quarter", {{'m', 410, kY}, {'d'}, {'m', 455, kY}, {'u'}},
         {"PRESS 1", "DRAG 1", "CLICK 1"}, 0.25f, 455.0f},
        {"past the right end", {{'m', 410, kY}, {'d'}, {'m', 900, kY}},
         {"PRESS 1", "DRAG 1"}, 1.0f, 590.0f},
        {"past the left end", {{'m', 410, kY}, {'d'}, {'m', 500, kY}, {'m', -50, kY}},
         {"PRESS 1", "DRAG 1", "DRAG 1"}, 0.0f, 410.0f},
        // Any key starts a drag; a key-up far away ends it.
        {"a key-up anywhere ends the drag", {{'m', 410, kY}, {'d', 2}, {'m', 800, 700}, {'u', 65}, {'m', 455, kY}},
         {"PRESS 1", "DRAG 1", "CLICK 1"}, 1.0f, 590.0f},
        {"a press beside the thumb", {{'m', 430, kY}, {'d'}, {'m', 500, kY}, {'u'}}, {}, 0.0f, 410.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* slider = add (new ZC_GUI_SIMPLE_SLIDER (1, "track400.png", "thumb20.png"), kX, kY);
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_FLOAT_EQ (slider->getValue (), c.value);
        EXPECT_FLOAT_EQ (slider->getThumbWorldX (), c.thumbX);
    }
}

// A thumb wider than the track, or missing pictures (the 16 x 16 default
// texture for both), leave no travel: value 0, thumb on the centre, never a
// NaN. A left edge between two pixels never gives a value below 0.
TEST_F (Sliders, ASimpleSliderWithoutTravelStaysAtZero)
{
    struct Case
    {
        const char* name;
        const char* track;
        const char* thumb;
        float x;
        float thumbX;
    };
    const Case cases[] = {
        {"a thumb wider than the track", "track400.png", "thumb220.png", 500.0f, 500.0f},
        {"missing pictures", "no_track.png", "no_thumb.png", 500.0f, 500.0f},
        {"a left edge between pixels", "track400.png", "thumb20.png", 500.5f, 410.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* slider = new ZC_GUI_SIMPLE_SLIDER (1, c.track, c.thumb);
        add (slider, c.x, float (kY));
        slider->setValue (0.7f);
        if (slider->trackLength <= 0.0f)
        {
            EXPECT_EQ (slider->getValue (), 0.0f);
        }
        slider->setValue (0.0f);
        run ({{'m', int (slider->getThumbWorldX ()), kY}, {'d'}, {'m', 300, kY}, {'m', 200, kY}});
        EXPECT_EQ (slider->getValue (), 0.0f);
        EXPECT_FLOAT_EQ (slider->getThumbWorldX (), c.thumbX);
        run ({{'m', 900, kY}, {'u'}});
        EXPECT_TRUE (std::isfinite (slider->getValue ()));
        EXPECT_GE (slider->getValue (), 0.0f);
        EXPECT_LE (slider->getValue (), 1.0f);
        container->draw ();
        for (const Drawn& quad : drawn ())
            EXPECT_TRUE (quad.finite ());
    }
}

TEST_F (Sliders, TheLoaderBuildsSlidersAndBarsFromTheirKeys)
{
    struct Case
    {
        const char* xml;
        int type; // -1: no element
    };
    const Case cases[] = {
        {"<SIMPLESLIDER ID=\"3\" PROGRESS=\"track400.png\" RUNNER=\"thumb20.png\"/>", ZEK::GUI_TYPE_OBJECT},
        {"<SIMPLESLIDER ID=\"3\" PROGRESS=\"track400.png\"/>", -1},
        {"<SIMPLESLIDER PROGRESS=\"track400.png\" RUNNER=\"thumb20.png\"/>", -1},
        {"<SLIDER13 ID=\"3\" TEXTURE=\"s13.png\" START=\"100 300\" END=\"500 300\"/>", ZEK::GUI_TYPE_SLIDER13},
        {"<SLIDER13 ID=\"3\" TEXTURE=\"s13.png\" START=\"100 300\"/>", -1},
        {"<SLIDER13 ID=\"3\" START=\"100 300\" END=\"500 300\"/>", -1},
        {"<PROGRESS_BAR ID=\"3\" TEXTURE=\"bar.png\"/>", ZEK::GUI_TYPE_PROGRESS_BAR},
        {"<PROGRESS_BAR TEXTURE=\"bar.png\"/>", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.xml);
        std::unique_ptr<ZEK::ZC_GUI_OBJECT> object (build (c.xml));
        ASSERT_EQ (object != nullptr, c.type >= 0);
        if (object)
        {
            EXPECT_EQ (object->type, c.type);
            EXPECT_EQ (object->getId (), 3);
        }
    }

    // The 13-column slider's defaults, and its keys in the C locale.
    std::unique_ptr<ZC_GUI_SLIDER13> plain (static_cast<ZC_GUI_SLIDER13*> (
        build ("<SLIDER13 ID=\"1\" TEXTURE=\"s13.png\" START=\"100 300\" END=\"500 300\"/>")));
    EXPECT_FLOAT_EQ (plain->startArea->width, 20.0f);
    EXPECT_FLOAT_EQ (plain->buttonDistance, 1.5f);
    EXPECT_EQ (plain->min, 0.0f);
    EXPECT_EQ (plain->max, 100.0f);
    EXPECT_EQ (plain->step, 5.0f);
    EXPECT_EQ (plain->value, 0.0f);
    EXPECT_EQ (plain->valueChanged, nullptr);
    // Ends and slider on the described segment's midpoint.
    EXPECT_FLOAT_EQ (plain->transform->position.x, 300.0f);
    EXPECT_FLOAT_EQ (plain->transform->position.y, 300.0f);
    std::unique_ptr<ZC_GUI_SLIDER13> given (static_cast<ZC_GUI_SLIDER13*> (build (
        "<SLIDER13 ID=\"1\" TEXTURE=\"s13.png\" START=\"100 300\" END=\"500 300\" RADIUS=\"12.5\" BTN_DISTANCE=\"2\" "
        "MIN=\"10\" MAX=\"20\" STEP=\"2\" VALUE=\"15.5\"><SCRIPTS><SCRIPT EVENT=\"VALUE_CHANGED\">first</SCRIPT>"
        "<SCRIPT EVENT=\"CLICK\">other</SCRIPT><SCRIPT EVENT=\"VALUE_CHANGED\">second</SCRIPT></SCRIPTS></SLIDER13>")));
    EXPECT_FLOAT_EQ (given->thumbArea->width, 12.5f);
    EXPECT_FLOAT_EQ (given->buttonDistance, 2.0f);
    EXPECT_EQ (given->min, 10.0f);
    EXPECT_EQ (given->max, 20.0f);
    EXPECT_EQ (given->step, 2.0f);
    EXPECT_EQ (given->value, 15.5f);
    // The later script replaces the earlier; no function until the owner gives one.
    ASSERT_NE (given->valueChanged, nullptr);
    EXPECT_EQ (given->valueChanged->name, "second");
    EXPECT_EQ (given->valueChanged->context, reinterpret_cast<intptr_t> (given.get ()));
    EXPECT_EQ (given->valueChanged->function, nullptr);
}

namespace
{
// The horizontal 13-column slider: START (100, 300), END (500, 300), cells
// of 20: the buttons at 110 and 490, 30 px to the inner ends at 140 and
// 460, 3.2 px per unit of 0..100.
constexpr const char* kHorizontal = "START=\"100 300\" END=\"500 300\"";
}

TEST_F (Sliders, A13ColumnSliderStepsWithItsButtonsAndSnapsItsDrag)
{
    using Case = ScriptCase;
    const Case cases[] = {
        // Every key pass calls the press or click callback, an event one
        // more click.
        {"plus", {{'m', 490, 300}, {'d'}, {'u'}},
         {"ENTER 1", "press 1", "PRESS 1", "click 1", "click 1", "CHANGED 1"}, 5.0f, 156.0f},
        {"minus at 0", {{'m', 110, 300}, {'d'}, {'u'}},
         {"ENTER 1", "press 1", "PRESS 1", "click 1", "click 1", "CHANGED 1"}, 0.0f, 140.0f},
        {"a drag snaps down to 35 under the pointer", {{'m', 140, 300}, {'d'}, {'m', 260, 300}},
         {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1"}, 35.0f, 260.0f},
        {"97.8 snaps to 95", {{'m', 140, 300}, {'d'}, {'m', 453, 300}}, {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1"},
         95.0f, 453.0f},
        // Beyond the inner end, short of the plus button (a hover there
        // reports its enter instead of a drag step).
        {"past the inner end is the end", {{'m', 140, 300}, {'d'}, {'m', 465, 300}},
         {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1"}, 100.0f, 460.0f},
        {"within a step of the start is the start", {{'m', 140, 300}, {'d'}, {'m', 260, 300}, {'m', 150, 300}},
         {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1", "CHANGED 1"}, 0.0f, 140.0f},
        {"the release puts the thumb on its value", {{'m', 140, 300}, {'d'}, {'m', 260, 300}, {'u'}},
         {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1", "click 1", "click 1", "CHANGED 1"}, 35.0f, 252.0f},
        // 60 px off a 380 px track is more than 5 %: the drag ends with the
        // thumb on its value, and a hover there changes nothing.
        {"off the line", {{'m', 140, 300}, {'d'}, {'m', 260, 300}, {'m', 260, 380}, {'m', 505, 300}, {'d'}},
         {"ENTER 1", "press 1", "PRESS 1", "CHANGED 1", "CHANGED 1", "press 1"}, 35.0f, 252.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        ZC_GUI_SLIDER13* slider = slider13 (kHorizontal);
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_FLOAT_EQ (slider->getValue (), c.value);
        EXPECT_NEAR (thumbAt (slider).x, c.thumbX, 1e-3);
        EXPECT_NEAR (thumbAt (slider).y, 300.0f, 1e-3);
    }

    // The owner's function hears every change with the slider.
    restart ();
    ZC_GUI_SLIDER13* slider =
        slider13 (std::string (kHorizontal) + " VALUE=\"50\"", "<SCRIPTS><S EVENT=\"VALUE_CHANGED\">volume</S></SCRIPTS>");
    static std::vector<float> heard;
    heard.clear ();
    slider->valueChanged->function = [] (intptr_t s) {
        heard.push_back (reinterpret_cast<ZC_GUI_SLIDER13*> (s)->getValue ());
        return 1;
    };
    run ({{'m', 490, 300}, {'d'}, {'u'}, {'m', 110, 300}, {'d'}, {'u'}, {'d'}, {'u'}});
    EXPECT_EQ (heard, (std::vector<float> {55.0f, 50.0f, 45.0f}));
}

// Every drawn piece lies on the described segment, inset by half a cell:
// buttons, caps and thumb centred on it, the middle and the fill tiled along
// it in cell-long pieces, never wrapping a column.
TEST_F (Sliders, A13ColumnSliderKeepsEveryPieceOnItsSegment)
{
    struct Case
    {
        const char* name;
        ZS_VECTOR2f from, to;
    };
    const Case cases[] = {
        {"horizontal", {100, 300}, {500, 300}},
        {"leftwards", {500, 300}, {120, 300}},
        {"down", {300, 100}, {300, 500}},
        {"up", {300, 500}, {300, 120}},
        {"diagonal", {100, 100}, {400, 400}},
        {"up and left", {500, 400}, {190, 100}},
    };
    for (const Case& c : cases)
        for (float value : {0.0f, 35.0f, 100.0f})
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (value));
            restart ();
            // toString's buffer holds one text at a time.
            std::string ends = "START=\"" + std::string (c.from.toString ()) + "\"";
            ends += " END=\"" + std::string (c.to.toString ()) + "\"";
            ZC_GUI_SLIDER13* slider = slider13 (ends);
            slider->setValue (value);
            ZS_VECTOR2f along = c.to - c.from;
            const float length = along.normalize ();
            const ZS_VECTOR2f across (-along.y, along.x);
            auto alongOf = [&] (float x, float y) { return (x - c.from.x) * along.x + (y - c.from.y) * along.y; };
            auto acrossOf = [&] (float x, float y) { return (x - c.from.x) * across.x + (y - c.from.y) * across.y; };
            const float inner = kCell / 2.0f + 1.5f * kCell; // the inner start's distance from START
            const float thumb = inner + (length - 2.0f * inner) * value / 100.0f;

            slider->draw ();
            const std::vector<Drawn> quads = drawn ();
            std::vector<int> order;
            float middle = 0.0f, fill = 0.0f;
            for (const Drawn& q : quads)
            {
                const int column = q.column13 ();
                if (order.empty () || order.back () != column)
                    order.push_back (column);
                EXPECT_GE (q.uMin (), column / 13.0f - 1e-6f) << column;
                EXPECT_LE (q.uMax (), (column + 1) / 13.0f + 1e-6f) << column;
                EXPECT_GE (q.vMin (), 0.0f);
                EXPECT_LE (q.vMax (), 1.0f + 1e-6f);
                float lo = 1e9f, hi = -1e9f;
                for (const ZS_VERTEX& p : q.v)
                {
                    const float a = alongOf (p.x, p.y);
                    lo = std::min (lo, a);
                    hi = std::max (hi, a);
                    EXPECT_GE (a, -1e-3f);
                    EXPECT_LE (a, length + 1e-3f);
                    EXPECT_LE (std::fabs (acrossOf (p.x, p.y)), kCell / 2.0f + 1e-3f);
                }
                const ZS_VECTOR2f centre = q.centre ();
                EXPECT_NEAR (acrossOf (centre.x, centre.y), 0.0f, 1e-3f) << column;
                const float at = alongOf (centre.x, centre.y);
                if (column == 10 || column == 12)
                {
                    // A cut piece shows the same share of its column.
                    EXPECT_NEAR ((hi - lo) / kCell, q.vMax () - q.vMin (), 1e-4f);
                    (column == 10 ? middle : fill) += hi - lo;
                    EXPECT_GE (lo, inner - 1e-3f);
                    EXPECT_LE (hi, (column == 10 ? length - inner : thumb) + 1e-3f);
                }
                else
                {
                    EXPECT_NEAR (hi - lo, float (kCell), 1e-3f) << column;
                    const float expected = column == 9 ? inner - kCell / 2.0f
                                           : column == 11 ? length - inner + kCell / 2.0f
                                           : column < 3  ? kCell / 2.0f
                                           : column < 6  ? length - kCell / 2.0f
                                                         : thumb;
                    EXPECT_NEAR (at, expected, 1e-3f) << column;
                }
            }
            EXPECT_NEAR (middle, length - 2.0f * inner, 1e-2f);
            EXPECT_NEAR (fill, thumb - inner, 1e-2f);
            const std::vector<int> pieces =
                value > 0.0f ? std::vector<int> {9, 11, 10, 12, 0, 3, 6} : std::vector<int> {9, 11, 10, 0, 3, 6};
            EXPECT_EQ (order, pieces);
        }
}

// max = min, a step of 0, ends that coincide or that the fitting makes meet:
// finite values and vertices, the thumb at the inner start when there is no
// movement per unit.
TEST_F (Sliders, A13ColumnSliderSurvivesDegenerateRangesAndEnds)
{
    struct Case
    {
        const char* name;
        const char* keys;
        float dragged, plussed; // the value after a drag to x 260, and after a click on plus at 490 then
    };
    const Case cases[] = {
        {"max = min", "START=\"100 300\" END=\"500 300\" MIN=\"50\" MAX=\"50\"", 50.0f, 50.0f},
        {"step 0", "START=\"100 300\" END=\"500 300\" STEP=\"0\"", 37.0f, 37.0f},
        {"step 0.5", "START=\"100 300\" END=\"500 300\" STEP=\"0.5\"", 37.0f, 37.5f},
        {"coinciding ends", "START=\"300 300\" END=\"300 300\"", 0.0f, 0.0f},
        {"ends the fitting makes meet", "START=\"300 300\" END=\"310 300\"", 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        ZC_GUI_SLIDER13* slider = slider13 (c.keys);
        EXPECT_TRUE (std::isfinite (slider->direction.x) && std::isfinite (slider->direction.y));
        EXPECT_NEAR (slider->direction.length (), 1.0f, 1e-6f);
        EXPECT_TRUE (std::isfinite (slider->trackAngle ()));
        run ({{'m', 140, 300}, {'d'}, {'m', 260, 300}});
        EXPECT_EQ (slider->getValue (), c.dragged);
        run ({{'u'}, {'m', 490, 300}, {'d'}, {'u'}});
        EXPECT_EQ (slider->getValue (), c.plussed);
        const ZS_VECTOR2f thumb = thumbAt (slider);
        EXPECT_TRUE (std::isfinite (thumb.x) && std::isfinite (thumb.y));
        if (slider->perUnit.length () == 0.0f)
        {
            EXPECT_EQ (slider->getValue (), slider->min);
            EXPECT_NEAR (thumb.x, slider->transform->position.x + slider->start.x + slider->offsetVector.x, 1e-3f);
        }
        slider->draw ();
        for (const Drawn& quad : drawn ())
            EXPECT_TRUE (quad.finite ());
    }
    restart ();
    ZC_GUI_SLIDER13* met = slider13 ("START=\"300 300\" END=\"310 300\"");
    EXPECT_EQ (met->direction.x, 1.0f);
    EXPECT_EQ (met->direction.y, 0.0f);
}

// The per-frame form runs the same machines from the pointer and the left
// button; the 13-column slider's own update pass does nothing.
TEST_F (Sliders, TheBaseSlidersPerFrameUpdateIsNotThe13ColumnSlidersPass)
{
    ZC_GUI_SLIDER13* slider = slider13 (kHorizontal);
    input.mousePosition = ZS_POINTi (490, 300);
    input.keyState[1] = 1;
    container->update ();
    EXPECT_EQ (container->lastEvent, nullptr);
    EXPECT_EQ (slider->endState, ZC_BASESLIDER::STATE_NORMAL);
    const ZEK::ZS_GUI_EVENT_RECORD* pressed = slider->ZC_BASESLIDER::update ();
    ASSERT_NE (pressed, nullptr);
    EXPECT_EQ (pressed->event, ZEK::GUI_EVENT_PRESS);
    EXPECT_EQ (slider->endState, ZC_BASESLIDER::STATE_PRESSED);
    input.keyState[1] = 255;
    const ZEK::ZS_GUI_EVENT_RECORD* released = slider->ZC_BASESLIDER::update ();
    ASSERT_NE (released, nullptr);
    EXPECT_EQ (released->event, ZEK::GUI_EVENT_VALUE_CHANGED);
    EXPECT_EQ (slider->endState, ZC_BASESLIDER::STATE_HOVER);
    EXPECT_EQ (slider->getValue (), 5.0f);
}

// The container draws every element of its levels: a hidden slider or bar
// (or one under a hidden parent) draws nothing.
TEST_F (Sliders, HiddenSlidersAndBarsDrawNothing)
{
    struct Case
    {
        const char* xml;
        size_t quads;
    };
    const Case cases[] = {
        {"<SIMPLESLIDER ID=\"1\" PROGRESS=\"track400.png\" RUNNER=\"thumb20.png\"/>", 3}, // the fill reaches the thumb's centre
        {"<SLIDER13 ID=\"1\" TEXTURE=\"s13.png\" START=\"100 300\" END=\"500 300\" VALUE=\"50\"/>", 5 + 16 + 8},
        {"<PROGRESS_BAR ID=\"1\" TEXTURE=\"bar.png\"/>", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.xml);
        restart ();
        ZEK::ZC_GUI_OBJECT* parent = add (new ZEK::ZC_GUI_OBJECT (9), 500, 300);
        ZEK::ZC_GUI_OBJECT* widget = build (c.xml);
        parent->addChild (widget);
        widget->restoreResources ();
        container->rebuildLevels ();
        container->draw ();
        EXPECT_EQ (drawn ().size (), c.quads);
        widget->setVisible (false);
        container->draw ();
        EXPECT_EQ (drawn ().size (), 0u);
        widget->setVisible (true);
        parent->setVisible (false);
        container->draw ();
        EXPECT_EQ (drawn ().size (), 0u);
    }
}

TEST_F (Sliders, SlidersGiveTheirTexturesBack)
{
    auto* simple = add (new ZC_GUI_SIMPLE_SLIDER (1, "track400.png", "thumb20.png"), kX, kY);
    ZC_GUI_SLIDER13* slider = slider13 (kHorizontal);
    simple->restoreResources ();
    slider->restoreResources ();
    EXPECT_EQ (refCount ("track400.png"), 1);
    EXPECT_EQ (refCount ("s13.png"), 1);
    slider->setValue (40.0f);
    container->releaseResources ();
    EXPECT_EQ (refCount ("track400.png"), 0);
    EXPECT_EQ (refCount ("thumb20.png"), 0);
    EXPECT_EQ (refCount ("s13.png"), 0);
    container->restoreResources ();
    EXPECT_EQ (refCount ("s13.png"), 1);
    // The geometry and the value survive.
    EXPECT_EQ (slider->getValue (), 40.0f);
    EXPECT_NEAR (thumbAt (slider).x, 140.0f + 40.0f * 3.2f, 1e-3f);
    container.reset ();
    EXPECT_EQ (refCount ("track400.png"), 0);
    EXPECT_EQ (refCount ("s13.png"), 0);
}

// ---- the progress bar ----

class ProgressBar : public Sliders
{
protected:
    static inline std::vector<intptr_t> calls;

    ZC_GUI_PROGRESS_BAR* bar (const char* texture = "bar.png")
    {
        return addHere (static_cast<ZC_GUI_PROGRESS_BAR*> (
            build (std::string ("<PROGRESS_BAR ID=\"5\" TEXTURE=\"") + texture + "\"><POSITION>500 300</POSITION></PROGRESS_BAR>")));
    }

    static ZCCallback* counting ()
    {
        return ZCCallback::create (
            [] (intptr_t bar) {
                calls.push_back (bar);
                return 1;
            },
            "full", 0);
    }
};

// The bar is half its picture wide, centred on (500, 300): 450..550.
TEST_F (ProgressBar, TheFillCoversTheFractionFromTheLeftEdge)
{
    ZC_GUI_PROGRESS_BAR* b = bar ();
    EXPECT_EQ (b->type, ZEK::GUI_TYPE_PROGRESS_BAR);
    EXPECT_EQ (b->size.x, 100.0f);
    EXPECT_EQ (b->size.y, 10.0f);
    struct Case
    {
        float percent;
        float fillRight, uMax;
    };
    const Case cases[] = {{50.0f, 500.0f, 0.75f}, {0.0f, 450.0f, 0.5f}, {100.0f, 550.0f, 1.0f}, {250.0f, 550.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.percent);
        b->setPercent (c.percent);
        container->draw ();
        const std::vector<Drawn> quads = drawn ();
        ASSERT_EQ (quads.size (), 2u);
        expectSpan (quads[0], 450.0f, 550.0f, 0.0f, 0.5f);
        expectSpan (quads[1], 450.0f, c.fillRight, 0.5f, c.uMax);
        EXPECT_FLOAT_EQ (quads[1].v[0].y, quads[0].v[0].y);
        EXPECT_FLOAT_EQ (quads[1].v[2].y, quads[0].v[2].y);
    }
}

// The full callback runs, with the bar, when the bar becomes full after
// having been below full; a bar full at its first apply calls nothing.
TEST_F (ProgressBar, TheFullCallbackRunsOncePerFilling)
{
    struct Case
    {
        const char* name;
        bool fullBeforeRestore;
        std::vector<float> percents;
        size_t calls;
    };
    const Case cases[] = {
        {"full before the first apply", true, {100}, 0},
        {"filled after the restore", false, {100}, 1},
        {"filled, then again", false, {50, 100, 100, 120}, 1},
        {"filled twice", true, {100, 50, 100, 99, 100}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* b = static_cast<ZC_GUI_PROGRESS_BAR*> (build ("<PROGRESS_BAR ID=\"5\" TEXTURE=\"bar.png\"/>"));
        b->setFullCallback (counting ());
        calls.clear ();
        if (c.fullBeforeRestore)
            b->setPercent (100.0f);
        add (b, 500, 300);
        for (float percent : c.percents)
            b->setPercent (percent);
        EXPECT_EQ (calls.size (), c.calls);
        for (intptr_t argument : calls)
            EXPECT_EQ (argument, reinterpret_cast<intptr_t> (b));
    }
    // A replaced callback is deleted (the sanitizer run sees a leak
    // otherwise); setting the one it holds again keeps it.
    ZC_GUI_PROGRESS_BAR* b = bar ();
    ZCCallback* second = counting ();
    b->setFullCallback (counting ());
    b->setFullCallback (second);
    b->setFullCallback (second);
    EXPECT_EQ (b->fullCallback, second);
}

// A missing picture gives the bar no size: it draws nothing and its fill
// has none, whatever the percent.
TEST_F (ProgressBar, WithoutItsPictureTheBarDrawsNothing)
{
    ZC_GUI_PROGRESS_BAR* b = bar ("no_bar.png");
    b->setPercent (60.0f);
    EXPECT_EQ (b->size.x, -1.0f);
    EXPECT_EQ (b->fill.getWidth (), 0.0f);
    EXPECT_FLOAT_EQ (b->getPercent (), 60.0f);
    container->draw ();
    EXPECT_EQ (drawn ().size (), 0u);
    b->releaseResources ();
    b->restoreResources ();
    container->draw ();
    EXPECT_EQ (drawn ().size (), 0u);
}

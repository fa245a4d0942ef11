/*
 * Turns pointer positions and button events into a value shown by a thumb on a track. The simple
 * slider keeps a horizontal share from 0 to 1 and draws its track from the two halves of one
 * texture. ZC_BASESLIDER works between two end buttons in any direction: setEnds fixes the
 * direction, setRange derives the movement per unit of value, and setValue clamps and places the
 * thumb. ZC_GUI_SLIDER13 adds pictures from one texture split into columns and replaces the base's
 * polling with pointer handlers. Its quads come at the first successful restore, so geometry and
 * value have to work before they exist.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr int kLeftButton = 1;
constexpr float kPi = std::numbers::pi_v<float>;
// A pointer within this share of the track's length off the straight line
// between the buttons still counts as on the track.
constexpr float kNearShare = 0.05f;
// Beyond any track a screen can show; a track described longer is drawn cut
// rather than with millions of pieces.
constexpr int kMaxTiles = 4096;

ZS_VECTOR2f screenPointer ()
{
    const ZCInput* input = ZCInput::instance ();
    return input ? ZS_VECTOR2f (float (input->mousePosition.x), float (input->mousePosition.y)) : ZS_VECTOR2f ();
}

// Thumb positions are stored relative to a parent while the pointer is in screen pixels, so the
// two are compared through the composed transform. The node itself stays as it is.
float worldX (const ZS_TRANSFORM* node)
{
    ZS_TRANSFORM world;
    node->compose (world);
    return world.position.x;
}

float dot (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// A texture acquireGuiTexture gave that is not wanted after all.
void giveBack (ZS_TEXTURE* texture)
{
    // Null is accepted because a restore may have obtained just one of its two textures. The
    // default texture is shared, so it does not go back to the repository.
    if (texture && texture != guiDefaultTexture () && g_repository)
        g_repository->releaseTexture (texture);
}

ZS_GUI_EVENT_RECORD* report (ZS_GUI_EVENT_RECORD& record, int event)
{
    // Null means that nothing happened. Otherwise the caller gets the widget's own record, which
    // the next event overwrites.
    if (event == GUI_EVENT_NONE)
        return nullptr;
    record.event = event;
    return &record;
}
}

// ---- ZC_GUI_SIMPLE_SLIDER ----

ZC_GUI_SIMPLE_SLIDER::ZC_GUI_SIMPLE_SLIDER (int id, const std::string& trackTextureName,
                                            const std::string& thumbTextureName)
    : ZC_GUI_OBJECT (id), trackTextureName (trackTextureName), thumbTextureName (thumbTextureName)
{
    type = GUI_TYPE_OBJECT;
}

ZC_GUI_SIMPLE_SLIDER::~ZC_GUI_SIMPLE_SLIDER ()
{
    destroyDrawables ();
}

void ZC_GUI_SIMPLE_SLIDER::destroyDrawables ()
{
    // The textures go back while the quads holding them still exist. Then dependents go first: the
    // hit area uses the thumb's transform, whose parent is the track's. The nulls make the other
    // methods treat the slider as not yet restored.
    releaseGuiTexture (thumb);
    releaseGuiTexture (track);
    delete thumbArea;
    delete thumb;
    delete track;
    thumbArea = nullptr;
    thumb = nullptr;
    track = nullptr;
}

// Has a side effect: with a thumb but no travel it resets the value to 0 and centres the thumb.
// Without a thumb the value is left alone, so one set before the first restore survives until
// restoreResources places it.
bool ZC_GUI_SIMPLE_SLIDER::canTravel ()
{
    if (!thumb)
        return false;
    if (trackLength > 0.0f)
        return true;
    // A thumb as wide as the track (or a missing picture) leaves no travel.
    value = 0.0f;
    thumb->transform->position.x = 0.0f;
    return false;
}

void ZC_GUI_SIMPLE_SLIDER::setValue (float v)
{
    // A NaN fails the first test and gives 0.
    value = v >= 0.0f ? std::min (v, 1.0f) : 0.0f;
    if (!canTravel ())
        return;
    const float x = worldX (track->transform);
    // Truncating the world position and subtracting x again puts the thumb on a whole pixel even
    // if the track is between pixels. With x 400.5, length 100 and value 0.25, the world position
    // is 375 and the local one -25.5.
    thumb->transform->position.x = std::trunc (x - trackLength * 0.5f + trackLength * value) - x;
}

void ZC_GUI_SIMPLE_SLIDER::moveThumbTo (int screenX)
{
    if (!canTravel ())
        return;
    // The travel is centred on the track. With the track at 400 and a length of 200 the left end
    // is 300, so a pointer at 350 gives the value 0.25 and a local thumb position of -50. Pointers
    // beyond either end are held at that end.
    const float left = worldX (track->transform) - trackLength * 0.5f;
    const float x = std::trunc (std::max (float (screenX), left));
    // A left edge between pixels would otherwise give a value just below 0.
    value = std::clamp ((std::trunc (std::min (left + trackLength, x)) - left) / trackLength, 0.0f, 1.0f);
    thumb->transform->position.x = value * trackLength - trackLength * 0.5f;
}

float ZC_GUI_SIMPLE_SLIDER::getThumbWorldX () const
{
    return thumb ? worldX (thumb->transform) : 0.0f;
}

// One quad draws the track twice: first whole with the empty left half of the texture, then cut to
// the filled share with the right half. The fill follows the thumb's centre, not the value: with a
// 200 pixel track and a 20 pixel thumb, value 0 still fills 10 pixels, a share of 0.05.
void ZC_GUI_SIMPLE_SLIDER::draw ()
{
    if (!visible || !track)
        return;
    track->setUvRect (0.0f, 0.0f, 0.5f, 1.0f);
    track->setWidth (trackSize.x);
    track->draw ();
    // The filled half from the track's left edge (the anchor stays at the
    // full track's centre) to the thumb's centre.
    const float f = trackSize.x > 0.0f
                        ? std::clamp ((getThumbWorldX () - (worldX (track->transform) - trackSize.x * 0.5f)) / trackSize.x,
                                      0.0f, 1.0f)
                        : 0.0f;
    if (f > 0.0f)
    {
        track->setUvRect (0.5f, 0.0f, 0.5f + f * 0.5f, 1.0f);
        track->setWidth (trackSize.x * f);
        track->draw ();
        track->setUvRect (0.0f, 0.0f, 0.5f, 1.0f);
        track->setWidth (trackSize.x);
    }
    // The track test above covers the thumb too, since both are made and destroyed together.
    thumb->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SIMPLE_SLIDER::onKeyDown ()
{
    const ZS_VECTOR2f p = screenPointer ();
    // Just the thumb can be grabbed; a press on the bare track is ignored.
    if (!thumbArea || !thumbArea->test (p.x, p.y))
        return nullptr;
    dragging = true;
    return report (record, GUI_EVENT_PRESS);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SIMPLE_SLIDER::onKeyUp ()
{
    // The pointer is not tested, so a release away from the thumb still ends the drag.
    if (!dragging)
        return nullptr;
    dragging = false;
    return report (record, GUI_EVENT_CLICK);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SIMPLE_SLIDER::onMouseMove ()
{
    if (!dragging)
        return nullptr;
    // The thumb's centre goes to the pointer's x, whichever point of the thumb was grabbed.
    moveThumbTo (int (screenPointer ().x));
    return report (record, GUI_EVENT_DRAG);
}

void ZC_GUI_SIMPLE_SLIDER::restoreResources ()
{
    // After a release the quads are still there and need just their textures; value and thumb
    // position stay untouched.
    if (track && thumb && thumbArea)
    {
        restoreGuiTexture (track, trackTextureName);
        restoreGuiTexture (thumb, thumbTextureName);
        setAlpha (alpha);
        return;
    }
    destroyDrawables ();
    ZS_TEXTURE* trackTexture = acquireGuiTexture (trackTextureName);
    ZS_TEXTURE* thumbTexture = acquireGuiTexture (thumbTextureName);
    if (!trackTexture || !thumbTexture)
    {
        // Both textures or neither: the one obtained is returned, and a later restore starts again
        // from nothing.
        giveBack (trackTexture);
        giveBack (thumbTexture);
        return;
    }
    // The picture holds the empty and the full track side by side, so the track is half as wide. A
    // 400 pixel picture gives a 200 pixel track, and a 20 pixel thumb then leaves a trackLength of
    // 180.
    trackSize.set (float (trackTexture->width) * 0.5f, float (trackTexture->height));
    track = new ZC_QUAD (trackTexture, nullptr);
    track->transform->parent = transform;
    track->setSize (trackSize);
    track->setHotSpot (HS_MID, 0.0f, 0.0f);
    thumb = new ZC_QUAD (thumbTexture, nullptr);
    thumb->transform->parent = track->transform;
    thumb->setHotSpot (HS_MID, 0.0f, 0.0f);
    thumbSize.set (float (thumbTexture->width), float (thumbTexture->height));
    trackLength = trackSize.x - thumbSize.x;
    thumbArea = new ZC_HIT_AREA (HIT_AREA_RECT, thumb->transform, thumbSize.x, thumbSize.y);
    // Has to follow trackLength and the quads, which setValue needs to turn the kept value into a
    // thumb position.
    setValue (value);
    setAlpha (alpha);
}

void ZC_GUI_SIMPLE_SLIDER::releaseResources ()
{
    releaseGuiTexture (track);
    releaseGuiTexture (thumb);
}

void ZC_GUI_SIMPLE_SLIDER::setAlpha (float a)
{
    if (track)
        track->setAlpha (a);
    if (thumb)
        thumb->setAlpha (a);
}

// ---- ZC_BASESLIDER ----

ZC_BASESLIDER::ZC_BASESLIDER (int id, float radius, float buttonDistance)
    : ZC_GUI_OBJECT (id), startNode (new ZS_TRANSFORM), endNode (new ZS_TRANSFORM), thumbNode (new ZS_TRANSFORM),
      buttonDistance (buttonDistance)
{
    // The three nodes hang under the slider's transform, so moving the slider carries buttons,
    // thumb and their hit circles along.
    for (ZS_TRANSFORM* node : {startNode, endNode, thumbNode})
        node->parent = transform;
    startArea = new ZC_HIT_AREA (HIT_AREA_CIRCLE, startNode, radius);
    endArea = new ZC_HIT_AREA (HIT_AREA_CIRCLE, endNode, radius);
    thumbArea = new ZC_HIT_AREA (HIT_AREA_CIRCLE, thumbNode, radius);
}

ZC_BASESLIDER::~ZC_BASESLIDER ()
{
    // The hit areas refer to the nodes and therefore go before them.
    delete startArea;
    delete endArea;
    delete thumbArea;
    delete startNode;
    delete endNode;
    delete thumbNode;
    delete valueChanged;
}

void ZC_BASESLIDER::setValue (float v)
{
    // std::min hands a NaN on and std::max then gives min.
    value = std::max (min, std::min (v, max));
    // The inner start, buttonOffset past the start button's centre, stands for min. With an offset
    // of 20, 1.6 pixels per unit and min 0, the value 25 lies 20 + 40 = 60 pixels from start.
    placeThumb (start + offsetVector + perUnit * (value - min));
    // Called even when the value did not change, and so also after setRange and setEnds, which end
    // here.
    callGuiCallback (valueChanged, this);
}

// Gives the button centres relative to the midpoint of first and last, each drawn in by half a
// cell so that the buttons end at the described points. For (100, 50) to (300, 50) and a cell of
// 20 the results are (-90, 0) and (90, 0).
void ZC_BASESLIDER::fittedEnds (const ZS_VECTOR2f& first, const ZS_VECTOR2f& last, ZS_VECTOR2f& a,
                                ZS_VECTOR2f& b) const
{
    const ZS_VECTOR2f half = (last - first) * 0.5f;
    ZS_VECTOR2f towards = half;
    const float length = towards.normalize ();
    const float inset = cellSize * 0.5f;
    if (inset >= length)
    {
        // Ends closer than a cell meet in the middle instead of crossing.
        a.setZero ();
        b.setZero ();
        return;
    }
    b = half - towards * inset;
    a = b * -1.0f;
}

void ZC_BASESLIDER::fitEnds (const ZS_VECTOR2f& first, const ZS_VECTOR2f& last)
{
    // The slider moves to the midpoint, which is what the fitted ends are measured from.
    transform->setPosition ((first + last) * 0.5f);
    ZS_VECTOR2f a, b;
    fittedEnds (first, last, a, b);
    setEnds (a, b);
}

void ZC_BASESLIDER::setEnds (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b)
{
    start = a;
    end = b;
    startNode->setPosition (a);
    endNode->setPosition (b);
    direction = b - a;
    // Coinciding ends have no direction; a horizontal one keeps the angle and the offsets defined.
    if (direction.normalize () <= 0.0f)
        direction.set (1.0f, 0.0f);
    const float angle = trackAngle ();
    for (ZS_TRANSFORM* node : {startNode, endNode, thumbNode})
        node->setRotationZ (angle);
    // The limits are unchanged, but the new distance between the ends alters the pixels per unit,
    // and the thumb has to be placed again. This relies on direction, start and end being set
    // above.
    setRange (min, max);
}

void ZC_BASESLIDER::setRange (float newMin, float newMax)
{
    min = newMin;
    max = newMax;
    // Buttons closer than their offsets leave no travel, not a backward one.
    const float travel = std::max ((end - start).length () - 2.0f * buttonOffset, 0.0f);
    const float range = std::fabs (max - min);
    // Ends 200 apart with an offset of 20 leave 160 pixels, so a range of 0 to 100 moves 1.6
    // pixels per unit. An empty range, or one so small that the division overflows, gives no
    // movement.
    const float scale = range > 0.0f ? travel / range : 0.0f;
    perUnit = std::isfinite (scale) ? direction * scale : ZS_VECTOR2f ();
    offsetVector = direction * buttonOffset;
    setValue (value);
}

float ZC_BASESLIDER::trackAngle () const
{
    // Rounding can put a unit vector's component just past 1.
    const float c = std::clamp (direction.x, -1.0f, 1.0f);
    // The arc cosine covers half a turn, so the sign of the y difference picks the half. A
    // direction of (0, 1) gives a quarter turn, (0, -1) gives three quarters, and (1, 0) gives a
    // full turn, which equals none.
    return end.y > start.y ? std::acos (c) : std::acos (-c) + kPi;
}

ZS_VECTOR2f ZC_BASESLIDER::pointer ()
{
    return screenPointer ();
}

ZS_VECTOR2f ZC_BASESLIDER::worldOf (const ZS_TRANSFORM* node) const
{
    ZS_TRANSFORM world;
    node->compose (world);
    return world.getPosition2D ();
}

void ZC_BASESLIDER::placeThumb (const ZS_VECTOR2f& at)
{
    thumbNode->setPosition (at);
}

// Projects the pointer onto the track and writes value directly, without setValue: the thumb
// follows the pointer smoothly while the value moves in steps. valueChanged is not called here but
// by the setValue at the release, and the callers' showStates brings the display up to date.
void ZC_BASESLIDER::dragStep ()
{
    const ZS_VECTOR2f p = pointer () - worldOf (startNode);
    const float t = std::max (0.0f, dot (p, direction));
    const ZS_VECTOR2f at = start + direction * t;
    const float unit = perUnit.length ();
    if (unit <= 0.0f)
    {
        // No movement per unit: the thumb stays at the inner start.
        value = min;
        placeThumb (start + offsetVector);
        return;
    }
    // With an offset of 20, 1.6 pixels per unit and min 0, a pointer 110 pixels along gives 56.25,
    // floored to 56. A step of 10 then makes it 50, while the thumb stays at 110.
    float v = std::floor ((t - buttonOffset) / unit + min);
    // Steps are whole numbers; one below 1 snaps nothing.
    const float wholeStep = std::trunc (step);
    // Steps are multiples counted from zero, not from min.
    if (wholeStep >= 1.0f)
        v -= std::fmod (v, wholeStep);
    // Within less than a step of a limit the value and the thumb snap to that limit. With a step
    // of 0 the two tests merely hold the value in the range.
    if (v > max - step)
    {
        value = max;
        placeThumb (end - offsetVector);
    }
    else if (v < min + step)
    {
        value = min;
        placeThumb (start + offsetVector);
    }
    else
    {
        value = v;
        placeThumb (at);
    }
}

// Polls the input and runs the same small state machine for both buttons and the thumb. One record
// is returned per call, so a later event in the same call replaces an earlier one.
ZS_GUI_EVENT_RECORD* ZC_BASESLIDER::update ()
{
    const ZCInput* input = ZCInput::instance ();
    const bool down = input && input->isKeyPressed (kLeftButton);
    const bool up = input && input->isKeyReleased (kLeftButton);
    const ZS_VECTOR2f p = pointer ();
    struct Machine
    {
        int& state;
        const ZC_HIT_AREA* area;
        float stepBy; // what a release adds to the value
    };
    // The states are held by reference, so changes reach the members. The thumb's 0 makes its
    // release a plain setValue, which moves it from the pointer to the position of its stepped
    // value.
    const Machine machines[3] = {{startState, startArea, -step}, {endState, endArea, step}, {thumbState, thumbArea, 0.0f}};
    int event = GUI_EVENT_NONE;
    for (const Machine& m : machines)
    {
        const bool inside = m.area->test (p.x, p.y);
        if (m.state == STATE_NORMAL && inside)
        {
            m.state = STATE_HOVER;
            event = GUI_EVENT_ENTER;
        }
        else if (m.state == STATE_HOVER && !inside)
        {
            m.state = STATE_NORMAL;
            dragging = false;
            event = GUI_EVENT_LEAVE;
        }
        // Separate from the tests above, so that entering and pressing can happen in one call. A
        // pressed part ignores the pointer leaving; it waits for the release and reports the leave
        // on a later call.
        if (m.state == STATE_HOVER && down && inside)
        {
            m.state = STATE_PRESSED;
            dragging = true;
            event = GUI_EVENT_PRESS;
        }
        else if (m.state == STATE_PRESSED && up)
        {
            m.state = STATE_HOVER;
            dragging = false;
            setValue (value + m.stepBy);
            event = GUI_EVENT_VALUE_CHANGED;
        }
    }
    if (thumbState == STATE_PRESSED && dragging)
    {
        dragStep ();
        event = GUI_EVENT_VALUE_CHANGED;
    }
    if (event != GUI_EVENT_NONE)
        showStates ();
    return report (record, event);
}

// ---- ZC_GUI_SLIDER13 ----

ZC_GUI_SLIDER13::ZC_GUI_SLIDER13 (int id, const std::string& textureName, const ZS_VECTOR2f& first,
                                  const ZS_VECTOR2f& last, float radius, float buttonDistance, float newMin,
                                  float newMax, float newStep, float newValue)
    : ZC_BASESLIDER (id, radius, buttonDistance), textureName (textureName), describedStart (first),
      describedEnd (last)
{
    type = GUI_TYPE_SLIDER13;
    // A provisional cell: the first restore knows the real one.
    const ZS_TEXTURE* fallback = guiDefaultTexture ();
    cellSize = fallback ? float (fallback->width / COLUMNS) : 0.0f;
    buttonOffset = buttonDistance * cellSize;
    // Assigned directly because fitEnds reaches setRange and setValue, which read the limits and
    // the value. The cell and the offset have to be known by then as well.
    min = newMin;
    max = newMax;
    step = newStep;
    value = newValue;
    fitEnds (first, last);
}

ZC_GUI_SLIDER13::~ZC_GUI_SLIDER13 ()
{
    // Runs before the base destructor, so the quads placed on the base's nodes go before those
    // nodes do.
    for (ZC_QUAD* quad : {startButton, endButton, thumb, startCap, endCap, middle, fill})
        delete quad;
    giveBack (texture);
}

void ZC_GUI_SLIDER13::setValue (float v)
{
    ZC_BASESLIDER::setValue (v);
    // The fill is measured to the thumb, so it comes after the base has placed it. It uses no
    // quads and may run before the first restore.
    layoutFill ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SLIDER13::update ()
{
    // Passes over ZC_BASESLIDER::update on purpose: the pointer handlers below drive the same
    // three states, and polling as well would handle one press twice.
    return ZC_GUI_OBJECT::update ();
}

void ZC_GUI_SLIDER13::layoutFill ()
{
    fillPos = start + offsetVector;
    fillLength = (thumbNode->getPosition2D () - fillPos).length ();
}

void ZC_GUI_SLIDER13::layoutPieces ()
{
    const float angle = trackAngle ();
    // Puts each cap's inner edge where the tiled strip begins. With an offset of 30 and a cell of
    // 20 the cap's centre is 20 from the button's, and its edge is at 30.
    const ZS_VECTOR2f capShift = direction * (buttonOffset - quadCell * 0.5f);
    startCapPos = start + capShift;
    endCapPos = end - capShift;
    middlePos = (start + end) * 0.5f;
    trackLength = std::max ((end - start).length () - 2.0f * buttonOffset, 0.0f);
    startCap->transform->setPosition (startCapPos);
    endCap->transform->setPosition (endCapPos);
    middle->transform->setPosition (middlePos);
    startCap->transform->setRotationZ (angle);
    endCap->transform->setRotationZ (angle);
    // The strips run down their columns: turned a quarter less.
    middle->transform->setRotationZ (angle - kPi * 0.5f);
    fill->transform->setRotationZ (angle - kPi * 0.5f);
    showStates ();
}

void ZC_GUI_SLIDER13::showStates ()
{
    if (!created)
        return;
    // The state is added to the part's first column, so the state values have to follow the order
    // of the pictures in the texture.
    startButton->setFrame (COLUMNS, 1, COLUMN_START_BUTTON + startState, false);
    endButton->setFrame (COLUMNS, 1, COLUMN_END_BUTTON + endState, false);
    thumb->setFrame (COLUMNS, 1, COLUMN_THUMB + thumbState, false);
    layoutFill ();
}

void ZC_GUI_SLIDER13::drawTiled (ZC_QUAD* quad, int column, const ZS_VECTOR2f& from, float length)
{
    // A texture with fewer pixels than columns gives a cell of 0, which would divide by zero
    // below. The negated test also turns away a NaN length.
    if (quadCell < 1.0f || !(length > 0.0f))
        return;
    const float u0 = float (column) / float (COLUMNS);
    const float u1 = float (column + 1) / float (COLUMNS);
    const int tiles = std::min (truncToInt (std::ceil (length / quadCell)), kMaxTiles);
    for (int i = 0; i < tiles; ++i)
    {
        const float done = float (i) * quadCell;
        // The last piece is cut, not squeezed. A cell of 32 and a length of 80 give pieces of 32,
        // 32 and 16, the last showing half of the picture's height.
        const float piece = std::min (quadCell, length - done);
        quad->setSize (quadCell, piece);
        quad->setHotSpot (HS_MU, 0.0f, 0.0f);
        quad->setUvRect (u0, 0.0f, u1, piece / quadCell);
        quad->transform->setPosition (from + direction * done);
        quad->draw ();
    }
}

void ZC_GUI_SLIDER13::draw ()
{
    if (!visible || !created)
        return;
    startCap->draw ();
    endCap->draw ();
    // Both strips start at the same point, so the fill covers the passed part of the middle.
    // Buttons and thumb come last, on top of the strip ends.
    drawTiled (middle, COLUMN_MIDDLE, fillPos, trackLength);
    drawTiled (fill, COLUMN_FILL, fillPos, fillLength);
    startButton->draw ();
    endButton->draw ();
    thumb->draw ();
}

// A pressed part matches neither case and keeps its state until the release.
int ZC_GUI_SLIDER13::testHover (int& state, const ZC_HIT_AREA* area, const ZS_VECTOR2f& at)
{
    const bool inside = area->test (at.x, at.y);
    if (state == STATE_NORMAL && inside)
    {
        state = STATE_HOVER;
        return GUI_EVENT_ENTER;
    }
    if (state == STATE_HOVER && !inside)
    {
        state = STATE_NORMAL;
        dragging = false;
        return GUI_EVENT_LEAVE;
    }
    return GUI_EVENT_NONE;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SLIDER13::onMouseMove ()
{
    const ZS_VECTOR2f p = pointer ();
    const ZS_VECTOR2f a = worldOf (startNode);
    const ZS_VECTOR2f b = worldOf (endNode);
    const float span = (a - b).length ();
    // The detour over the pointer compared with the straight way makes an ellipse around the two
    // buttons. For a span of 200 the detour may be 10 longer, which allows about 32 pixels beside
    // the middle but 5 beyond an end.
    const bool near = span * kNearShare >= (p - a).length () + (p - b).length () - span;
    focused = near;
    int event = GUI_EVENT_NONE;
    if (near)
    {
        // The first part with an enter or leave ends the search; the others are looked at on the
        // next move. A drag step happens when none of them reports.
        event = testHover (startState, startArea, p);
        if (event == GUI_EVENT_NONE)
            event = testHover (endState, endArea, p);
        if (event == GUI_EVENT_NONE)
            event = testHover (thumbState, thumbArea, p);
        if (event == GUI_EVENT_NONE && thumbState == STATE_PRESSED && dragging)
        {
            dragStep ();
            event = GUI_EVENT_VALUE_CHANGED;
        }
    }
    else if (thumbState == STATE_PRESSED)
    {
        // Off the track the drag ends with the thumb back on its value.
        thumbState = STATE_HOVER;
        dragging = false;
        setValue (value);
        event = GUI_EVENT_VALUE_CHANGED;
    }
    if (event != GUI_EVENT_NONE)
        showStates ();
    return report (record, event);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SLIDER13::onKeyDown ()
{
    callGuiCallback (press, this);
    const ZCInput* input = ZCInput::instance ();
    // focused is left by the last pointer move, so a press counts when that move was near the
    // track.
    if (!focused || !input || !input->isKeyPressed (kLeftButton))
        return nullptr;
    // Where hit circles overlap a single part takes the press: the start button before the end
    // button, and that before the thumb.
    if (startState == STATE_HOVER)
        startState = STATE_PRESSED;
    else if (endState == STATE_HOVER)
        endState = STATE_PRESSED;
    else if (thumbState == STATE_HOVER)
        thumbState = STATE_PRESSED;
    dragging = true;
    showStates ();
    return report (record, GUI_EVENT_PRESS);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_SLIDER13::onKeyUp ()
{
    callGuiCallback (click, this);
    const ZCInput* input = ZCInput::instance ();
    if (!input || !input->isKeyReleased (kLeftButton))
        return nullptr;
    // Stays 0 for the thumb, whose release then just settles it on its stepped value. With value
    // 50 and step 10 the end button gives 60; setValue holds the result within the limits.
    float by = 0.0f;
    if (startState == STATE_PRESSED)
    {
        startState = STATE_HOVER;
        by = -step;
    }
    else if (endState == STATE_PRESSED)
    {
        endState = STATE_HOVER;
        by = step;
    }
    else if (thumbState == STATE_PRESSED)
        thumbState = STATE_HOVER;
    else
        return nullptr;
    dragging = false;
    setValue (value + by);
    callGuiCallback (click, this);
    showStates ();
    return report (record, GUI_EVENT_VALUE_CHANGED);
}

void ZC_GUI_SLIDER13::restoreResources ()
{
    if (created)
    {
        // A real texture still held is kept. If none can be had now, the quads stay as they are
        // until another restore.
        if (!texture || texture == guiDefaultTexture ())
            if (ZS_TEXTURE* again = acquireGuiTexture (textureName))
            {
                texture = again;
                for (ZC_QUAD* quad : {startButton, endButton, thumb, startCap, endCap, middle, fill})
                    quad->setTexture (texture);
            }
        setAlpha (alpha);
        return;
    }
    texture = acquireGuiTexture (textureName);
    if (!texture)
        return;
    // The real cell replaces the provisional one, and the described ends
    // are fitted again with it; the slider keeps its position (the fitting
    // keeps the midpoint).
    cellSize = float (texture->width / COLUMNS);
    buttonOffset = buttonDistance * cellSize;
    quadCell = cellSize;
    quadHeight = float (texture->height);
    ZS_VECTOR2f a, b;
    fittedEnds (describedStart, describedEnd, a, b);
    setEnds (a, b);
    auto make = [this] (ZS_TRANSFORM* node) {
        ZC_QUAD* quad = new ZC_QUAD (texture, node);
        // Buttons and thumb use the base's nodes, already under the slider; the other pieces bring
        // their own transform, which has to be attached here.
        if (!node)
            quad->transform->parent = transform;
        quad->setSize (quadCell, quadHeight);
        quad->setHotSpot (HS_MID, 0.0f, 0.0f);
        return quad;
    };
    startButton = make (startNode);
    endButton = make (endNode);
    thumb = make (thumbNode);
    startCap = make (nullptr);
    endCap = make (nullptr);
    middle = make (nullptr);
    fill = make (nullptr);
    startCap->setFrame (COLUMNS, 1, COLUMN_START_CAP, false);
    endCap->setFrame (COLUMNS, 1, COLUMN_END_CAP, false);
    // Set before layoutPieces, since showStates does nothing without it and the buttons would lack
    // their frames.
    created = true;
    layoutPieces ();
    setAlpha (alpha);
}

void ZC_GUI_SLIDER13::releaseResources ()
{
    if (!texture || texture == guiDefaultTexture ())
        return;
    giveBack (texture);
    // The quads are moved to the default texture so that none points at the one given back.
    // Finding it here also tells the next restore to acquire the real texture again.
    texture = guiDefaultTexture ();
    for (ZC_QUAD* quad : {startButton, endButton, thumb, startCap, endCap, middle, fill})
        if (quad)
            quad->setTexture (texture);
}

void ZC_GUI_SLIDER13::setAlpha (float a)
{
    // Before the first restore the quads are null; restoreResources applies the alpha once they
    // exist.
    for (ZC_QUAD* quad : {startButton, endButton, thumb, startCap, endCap, middle, fill})
        if (quad)
            quad->setAlpha (a);
}
}

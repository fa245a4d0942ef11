// The sliders: a horizontal track with a thumb dragged along it (value
// 0..1), and a slider between two end points in any direction with a minus
// button, a plus button and a thumb, moving a value between min and max in
// steps, drawn from one texture of 13 equal columns.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/ui/gui_object.h"

class ZCCallback;
struct ZS_TEXTURE;

namespace ZEK
{
class ZC_HIT_AREA;
class ZC_QUAD;

class ZC_GUI_SIMPLE_SLIDER : public ZC_GUI_OBJECT
{
public:
    std::string trackTextureName;
    std::string thumbTextureName;
    ZS_VECTOR2f thumbSize;
    ZS_VECTOR2f trackSize;            // x is half the track texture's width
    ZC_QUAD* track = nullptr;         // owned; its transform hangs under the slider's
    ZC_QUAD* thumb = nullptr;         // owned; its transform hangs under the track's
    ZC_HIT_AREA* thumbArea = nullptr; // owned; the thumb's rectangle
    float trackLength = 0.0f;         // the range of the thumb's centre
    float value = 0.0f;               // 0..1
    bool dragging = false;

    // The track texture holds the empty track on its left half and the
    // filled one on its right. Acquires nothing.
    ZC_GUI_SIMPLE_SLIDER (int id, const std::string& trackTextureName, const std::string& thumbTextureName);
    // Gives the textures still held back.
    ~ZC_GUI_SIMPLE_SLIDER () override;

    float getValue () const { return value; }
    // v clamped to 0..1 (a NaN gives 0); the thumb goes to the whole pixel
    // at that fraction of the track. Before the first restore only the value
    // is stored.
    void setValue (float v);
    // The thumb under screen x, held within the track; the value follows.
    void moveThumbTo (int screenX);
    // The thumb's centre on the screen (0 before the first restore).
    float getThumbWorldX () const;

    // The empty track, the filled part up to the thumb's centre, the thumb;
    // nothing while hidden.
    void draw () override;
    // Any key over the thumb: a drag begins (press).
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    // Any key, anywhere, ends a drag (click).
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    // While dragging the thumb follows the pointer (drag).
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The first (and any that finds a drawable missing) builds the track,
    // the thumb and its area; later ones only take the textures again.
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

private:
    void destroyDrawables ();
    // False before the first restore, and (value 0, the thumb on the
    // track's centre) when the thumb has no room to move.
    bool canTravel ();
};

// The state machines and geometry of a slider between two end buttons; the
// subclass draws it.
class ZC_BASESLIDER : public ZC_GUI_OBJECT
{
public:
    enum STATE
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
    };

    float buttonOffset = 0.0f;        // along the track, from each end button to the track's inner end
    float min = 0.0f, max = 100.0f, step = 5.0f, value = 0.0f;
    ZS_VECTOR2f start, end;           // the end buttons, relative to the slider's transform
    float cellSize = 0.0f;            // whole pixels
    int startState = STATE_NORMAL, endState = STATE_NORMAL, thumbState = STATE_NORMAL;
    bool dragging = false;
    ZS_VECTOR2f perUnit;              // pixels per unit of value along the track
    ZS_VECTOR2f offsetVector;         // direction x buttonOffset
    ZS_VECTOR2f direction {1.0f, 0.0f}; // unit vector from start to end
    ZC_HIT_AREA* startArea = nullptr; // owned circles on the nodes below
    ZC_HIT_AREA* endArea = nullptr;
    ZC_HIT_AREA* thumbArea = nullptr;
    ZS_TRANSFORM* startNode;          // owned; under the slider's transform
    ZS_TRANSFORM* endNode;
    ZS_TRANSFORM* thumbNode;
    ZCCallback* valueChanged = nullptr; // owned, or null; called by setValue with the slider
    float buttonDistance = 1.5f;      // buttonOffset in cells

    // The circles of radius on the three nodes; the geometry is placed by fitEnds.
    ZC_BASESLIDER (int id, float radius, float buttonDistance);
    ~ZC_BASESLIDER () override;

    float getValue () const { return value; }
    // value = v clamped to min..max (a NaN gives min); the thumb goes to its
    // place on the track; valueChanged runs.
    virtual void setValue (float v);

    // The ends (in the parent's frame) moved towards each other by half a
    // cell each, never past each other; the slider's transform goes to their
    // midpoint, they are kept relative to it; then setEnds.
    void fitEnds (const ZS_VECTOR2f& first, const ZS_VECTOR2f& last);
    // The end buttons at a and b (relative to the slider); the direction
    // from a to b, (1, 0) when they meet; the nodes turned to the track's
    // angle; then setRange with the current range.
    void setEnds (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b);
    // perUnit and offsetVector for the range (perUnit 0 when max = min, or
    // when the buttons leave no travel between them), then setValue (value).
    void setRange (float newMin, float newMax);
    // The track's angle: the direction's, in [0, 2 pi].
    float trackAngle () const;

    // The per-frame form of the input handling: hover, press and release of
    // the left button on the three circles and the drag step, every frame.
    // The 13-column slider does not use it.
    ZS_GUI_EVENT_RECORD* update () override;

protected:
    // The ends first..last moved towards each other by half a cell each, at
    // most until they meet, relative to the midpoint of first and last.
    void fittedEnds (const ZS_VECTOR2f& first, const ZS_VECTOR2f& last, ZS_VECTOR2f& a, ZS_VECTOR2f& b) const;
    // The screen pointer, from the live input object ((0, 0) without one).
    static ZS_VECTOR2f pointer ();
    ZS_VECTOR2f worldOf (const ZS_TRANSFORM* node) const;
    // The thumb's node at a point relative to the slider.
    void placeThumb (const ZS_VECTOR2f& at);
    // The thumb follows the pointer along the track; value snapped to steps.
    void dragStep ();
    // After an event: the drawables show the states and the value.
    virtual void showStates () {}
};

class ZC_GUI_SLIDER13 : public ZC_BASESLIDER
{
public:
    // Columns of the texture.
    enum COLUMN
    {
        COLUMN_START_BUTTON = 0, // normal, hover, pressed
        COLUMN_END_BUTTON = 3,
        COLUMN_THUMB = 6,
        COLUMN_START_CAP = 9,
        COLUMN_MIDDLE = 10,
        COLUMN_END_CAP = 11,
        COLUMN_FILL = 12,
        COLUMNS = 13,
    };

    std::string textureName;
    ZS_TEXTURE* texture = nullptr;    // one reference for all the quads
    ZC_QUAD* startButton = nullptr;   // owned, all made by the first restore
    ZC_QUAD* endButton = nullptr;
    ZC_QUAD* thumb = nullptr;
    ZC_QUAD* startCap = nullptr;
    ZC_QUAD* endCap = nullptr;
    ZC_QUAD* middle = nullptr;
    ZC_QUAD* fill = nullptr;
    float quadCell = 0.0f;            // the quads' cell size and height
    float quadHeight = 0.0f;
    ZS_VECTOR2f startCapPos, middlePos, endCapPos, fillPos; // relative to the slider
    float fillLength = 0.0f;          // from the inner start to the thumb
    float trackLength = 0.0f;         // between the inner ends
    bool created = false;

    // first and last are the described START and END in the parent's frame.
    // The cell is taken from the default texture until the first restore.
    ZC_GUI_SLIDER13 (int id, const std::string& textureName, const ZS_VECTOR2f& first, const ZS_VECTOR2f& last,
                     float radius, float buttonDistance, float min, float max, float step, float value);
    ~ZC_GUI_SLIDER13 () override;

    // The base's, then the fill follows.
    void setValue (float v) override;

    // The base object's: nothing.
    ZS_GUI_EVENT_RECORD* update () override;
    // Caps, middle, fill, buttons, thumb; nothing while hidden.
    void draw () override;
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The first fits the ends again from the described ones with the
    // texture's cell and makes the quads; later ones take the texture again.
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

protected:
    void showStates () override;

private:
    ZS_VECTOR2f describedStart, describedEnd; // in the parent's frame

    // The pieces' positions along the track, the quads' columns and turns.
    void layoutPieces ();
    void layoutFill ();
    // Cell-long draws of the column along the track from `from`, the last
    // one cut short together with its texture range.
    void drawTiled (ZC_QUAD* quad, int column, const ZS_VECTOR2f& from, float length);
    // Event 0 when none: the hover machine of one button or the thumb.
    int testHover (int& state, const ZC_HIT_AREA* area, const ZS_VECTOR2f& at);
};
}

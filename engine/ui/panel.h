// Framed surfaces that react to the pointer and can be dragged: a panel of
// one texture (the list box's background too), and a nine-slice frame of
// four fixed corners, four edges tiled along their length and a centre tiled
// both ways, which resizes down to its corners.
//
// Both report enter and leave on moves, press on a left-button down over
// them and click on its release over them; while grabbed a movable one
// follows the pointer and reports drag. Any release of the left button ends
// the grab, wherever the pointer is. Like the rest of this family they answer
// 0 for their width and height; getSize tells their size.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/ui/gui_object.h"

namespace ZEK
{
class ZC_HIT_AREA;
class ZC_QUAD;

class ZC_GUI_PANEL : public ZC_GUI_OBJECT
{
public:
    bool movable = true;
    ZCCallback* dragCallback = nullptr; // owned; called at each drag step
    std::string textureName;
    ZS_VECTOR2f size;                   // the texture's, unless a size was given
    int grabX = 0, grabY = 0;           // the pointer's offset from the position when grabbed
    ZC_QUAD* sprite = nullptr;          // owned; on the panel's transform, centred (hot spot 4)
    ZC_HIT_AREA* hitArea = nullptr;     // owned; the sprite's rectangle
    bool hover = false;
    bool grabbed = false;
    bool created = false;               // the sprite and hit area exist
    bool sizeGiven = false;             // setSize came before the sprite: it wins over the texture's

    // Acquires nothing: the sprite comes at the first restore.
    ZC_GUI_PANEL (int id, const std::string& textureName);
    // Gives a held texture back.
    ~ZC_GUI_PANEL () override;

    bool isGrabbed () const { return grabbed; }
    const ZS_VECTOR2f& getSize () const { return size; }
    // Replaces (and deletes) the drag callback; the panel owns the new one.
    void setDragCallback (ZCCallback* callback);

    void draw () override;
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // Before the first restore the size is kept and used then.
    void setSize (int width, int height) override;
    // First time: the sprite of the texture's size (or the given one) and
    // its hit area; later: the texture again. Then the stored alpha.
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;
};

class ZC_GUI_PANEL9 : public ZC_GUI_OBJECT
{
public:
    bool movable = false;
    ZCCallback* dragCallback = nullptr; // owned; descriptions set none
    bool hover = false;
    bool grabbed = false;
    ZS_VECTOR2f size;                   // 0 x 0 until given or made: then the corners' size
    ZS_VECTOR2f minSize;                // the corners side by side; known from the first restore
    int grabX = 0, grabY = 0;
    // Owned, row by row from the top-left corner: [0][0] top-left, [0][1]
    // top edge, [0][2] top-right, [1][0] left edge, [1][1] centre, [1][2]
    // right edge, [2][0] bottom-left, [2][1] bottom edge, [2][2]
    // bottom-right; each on its own transform under the panel's.
    ZC_QUAD* pieces[3][3] = {};
    std::string textureNames[3][3];
    ZC_HIT_AREA* hitArea = nullptr;     // owned; the whole frame, centred on the position
    bool created = false;

    // Acquires nothing: the pieces come at the first restore.
    explicit ZC_GUI_PANEL9 (int id);
    // Gives the held textures back.
    ~ZC_GUI_PANEL9 () override;

    bool isGrabbed () const { return grabbed; }
    const ZS_VECTOR2f& getSize () const { return size; }
    void setDragCallback (ZCCallback* callback);

    // Every piece, when visible.
    void draw () override;
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // Never below minSize; before the first restore kept as given and
    // clamped when the pieces are made.
    void setSize (int width, int height) override;
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

private:
    // The nine pieces, their wrapping, minSize, the size clamped, the hit
    // area; false (nothing kept) when a texture cannot be had at all.
    bool createSprites ();
    // The centre and edges stretched to the size, tiling one texel a pixel.
    void layout ();
    // Every piece anchored on its side facing the centre, the nine closing around it.
    void placePieces ();
};
}

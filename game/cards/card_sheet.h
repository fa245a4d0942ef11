// The sprite sheet every card is cut from: a grid of 13 x 6 cells holding the
// 52 faces, 13 backs and the marks, shared by all cards of the game.
#pragma once

#include "engine/data/math.h"

struct ZS_TEXTURE;
namespace ZEK
{
class ZC_QUAD;
}

class gcCardSheet
{
public:
    ZS_TEXTURE* texture = nullptr; // the player's faces texture; none at first
    int backStyle = 0;             // the player's back design, 0..12
    ZS_VECTOR2f cellSize;          // pixels of one cell
    int columns = 13;
    int rows = 6;
    int backBase = 64;             // frame of back style 12; style s shows 52 + s
    int faceBase = 65;
    int bonusMark = 71;
    int specialFace = 66;
    int specialBackMark = 67;
    int highlight = 68;
    int joker = 70;

    gcCardSheet () = default;

    // Stores a new texture and takes the cell size from its real size by
    // integer division (the remainder lies outside every cell). Null and the
    // texture already set are ignored.
    void setTexture (ZS_TEXTURE* t);
    void setBackStyle (int style) { backStyle = style; }
    int getColumns () const { return columns; }

    // Each puts the sheet's texture on the quad at the cell size, shows one
    // frame of the grid and centres its hot spot.
    void setupBack (ZEK::ZC_QUAD& quad) const;     // the back of backStyle, clamped to 0..12
    void setupFaceBase (ZEK::ZC_QUAD& quad) const;
    void setupBonusMark (ZEK::ZC_QUAD& quad) const;
    // frame: the card value; one outside the faces (-1 and beyond 51) shows the plain face base.
    void setupValueFace (ZEK::ZC_QUAD& quad, int frame) const;
    void setupJoker (ZEK::ZC_QUAD& quad) const;
    void setupHighlight (ZEK::ZC_QUAD& quad) const;
    void setupSpecialBackMark (ZEK::ZC_QUAD& quad) const;
    void setupSpecialFace (ZEK::ZC_QUAD& quad) const;

    // The frame shown by a quad set up by setupValueFace (frame): for tests
    // and tools that read what a card shows.
    int valueFrame (int frame) const;
    int backFrame () const;

private:
    void setup (ZEK::ZC_QUAD& quad, int frame) const;
};

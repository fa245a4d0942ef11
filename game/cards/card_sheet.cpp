#include "game/cards/card_sheet.h"

#include <algorithm>

#include "engine/media/quad.h"
#include "engine/media/renderer.h"

void gcCardSheet::setTexture (ZS_TEXTURE* t)
{
    if (t == nullptr || t == texture)
        return;
    texture = t;
    cellSize.set (float (t->width / columns), float (t->height / rows));
}

int gcCardSheet::backFrame () const
{
    // "player_back_id" comes from the save file: a style outside the 13
    // backs would show a face or sample off the sheet.
    const int style = std::clamp (backStyle, 0, 12);
    return backBase + style - 13 + 1;
}

int gcCardSheet::valueFrame (int frame) const
{
    return frame >= 0 && frame <= 51 ? frame : faceBase;
}

void gcCardSheet::setup (ZEK::ZC_QUAD& quad, int frame) const
{
    quad.setTexture (texture);
    // The grid covers only the whole cells of the texture, so that a size
    // that is not a multiple of 13 x 6 leaves its remainder outside.
    quad.regionMin.set (0.0f, 0.0f);
    if (texture != nullptr && texture->width > 0 && texture->height > 0)
        quad.regionMax.set (cellSize.x * float (columns) / float (texture->width),
                            cellSize.y * float (rows) / float (texture->height));
    else
        quad.regionMax.set (1.0f, 1.0f);
    quad.setSize (cellSize);
    quad.setFrame (columns, rows, frame, false);
    quad.setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
}

void gcCardSheet::setupBack (ZEK::ZC_QUAD& quad) const { setup (quad, backFrame ()); }
void gcCardSheet::setupFaceBase (ZEK::ZC_QUAD& quad) const { setup (quad, faceBase); }
void gcCardSheet::setupBonusMark (ZEK::ZC_QUAD& quad) const { setup (quad, bonusMark); }
void gcCardSheet::setupValueFace (ZEK::ZC_QUAD& quad, int frame) const { setup (quad, valueFrame (frame)); }
void gcCardSheet::setupJoker (ZEK::ZC_QUAD& quad) const { setup (quad, joker); }
void gcCardSheet::setupHighlight (ZEK::ZC_QUAD& quad) const { setup (quad, highlight); }
void gcCardSheet::setupSpecialBackMark (ZEK::ZC_QUAD& quad) const { setup (quad, specialBackMark); }
void gcCardSheet::setupSpecialFace (ZEK::ZC_QUAD& quad) const { setup (quad, specialFace); }

// A frame animation: a sprite whose texture is a grid of equal cells, one
// cell per frame (frame f is column f mod columns, row f / columns, rows from
// the top), stepped through at a number of frames a second, forwards or from
// the last frame, once, looping or ping-pong, optionally mirrored. Owners call
// play, then update once a frame before drawing.
#pragma once

#include "engine/data/math.h"
#include "engine/media/sprite.h"

namespace ZEK
{
// Description: a sprite description with a child element ANIMATION whose
// attributes, each optional, are loop, flip, ping_pong and reverese (booleans;
// reverese is the forward flag: true or absent plays from the first frame),
// grid ("columns rows"), frames (count) and fps.
class G_ANIMATION : public G_SPRITE
{
public:
    bool forward = true;  // false: play starts on the last frame and runs backwards
    bool pingPong = false; // at an end the direction reverses
    bool loop = true;
    bool flip = false;    // every frame mirrored left-right
    bool playing = false;
    ZS_POINTi grid {1, 1}; // columns, rows; never below 1
    int currentFrame = 0;
    int frameCount = 1;   // never below 1
    int step = 1;         // +1 or -1
    float fps = 1.0f;
    float accumulator = 0.0f; // frames owed, in single precision as the timing relies on
    float startDelay = 0.0f;  // seconds before stepping starts
    float cellWidth = 1.0f;   // of one cell in texture coordinates
    float cellHeight = 1.0f;

    G_ANIMATION ();
    G_ANIMATION (const G_ANIMATION& other) = default;
    // The animation's settings first, so that the texture restored by the
    // sprite's assignment is sized by the new grid.
    G_ANIMATION& operator= (const G_ANIMATION& other);
    ~G_ANIMATION () override = default;

    // Clamp addressing, a 1 x 1 grid of one frame at 1 fps, forward, looping,
    // stopped on frame 0, no delay.
    void resetAnimation ();
    // The sprite's load, then ANIMATION (false when either is missing; what
    // was read stays); shows the current frame.
    bool load (const pugi::xml_node& description) override;
    // The sprite's restore, then the cell size again and, unless the grid is
    // 1 x 1, one cell of the texture now attached as the size.
    void restoreTexture () override;

    // Stores the grid (counts below 1 are 1) and the cell size; unless it is
    // 1 x 1 the sprite takes the size of one cell of the attached texture.
    void setGrid (const ZS_POINTi& grid);
    // Current frame := frame mod frame count (the sign of frame); shows its
    // cell, u mirrored when flipped; the accumulator starts again at 0.
    void showFrame (int frame);
    // Starts from the first frame (the last when not forward) after delay seconds.
    void play (float startDelay);
    // The frame shown stays.
    void stop ();
    // One step of g_frameTime: 1 when a frame was shown and the animation
    // advanced, else 0. At most one frame a call; the rest of the
    // accumulator is dropped.
    int update ();

private:
    void sizeToCell ();
};
}

/*
 * Plays a sprite sheet by moving the sprite's UV rectangle from cell to cell of a grid. Loading or
 * setGrid fixes the cell size, play picks the first frame and the direction, and update, called
 * once per game frame, adds up time and steps on. forward is the direction chosen for the whole
 * run, while step is the current one and changes sign when a ping-pong run turns. currentFrame
 * holds the frame that the next step will show.
 */
#include "engine/media/animation.h"

#include <algorithm>
#include <cstdint>
#include <pugixml.hpp>

#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"

namespace ZEK
{
G_ANIMATION::G_ANIMATION ()
{
    resetAnimation ();
}

G_ANIMATION& G_ANIMATION::operator= (const G_ANIMATION& other)
{
    if (this == &other)
        return *this;
    forward = other.forward;
    pingPong = other.pingPong;
    loop = other.loop;
    flip = other.flip;
    playing = other.playing;
    grid = other.grid;
    currentFrame = other.currentFrame;
    frameCount = other.frameCount;
    step = other.step;
    fps = other.fps;
    accumulator = other.accumulator;
    startDelay = other.startDelay;
    cellWidth = other.cellWidth;
    cellHeight = other.cellHeight;
    G_SPRITE::operator= (other);
    return *this;
}

void G_ANIMATION::resetAnimation ()
{
    renderState.addressing = 0;
    grid = ZS_POINTi (1, 1);
    cellWidth = cellHeight = 1.0f;
    frameCount = 1;
    fps = 1.0f;
    step = 1;
    currentFrame = 0;
    forward = true;
    pingPong = false;
    loop = true;
    flip = false;
    accumulator = 0.0f;
    playing = false;
    // showFrame computes with the grid, cell size, frame count and flip, so these are set first.
    showFrame (0);
    startDelay = 0.0f;
}

// A missing attribute leaves its field as it was. Without an ANIMATION child the result is false,
// although the sprite part has been loaded by then.
bool G_ANIMATION::load (const pugi::xml_node& description)
{
    if (!G_SPRITE::load (description))
        return false;
    const pugi::xml_node animation = description.child ("ANIMATION");
    if (!animation)
        return false;
    if (const pugi::xml_attribute a = animation.attribute ("loop"))
        loop = a.as_bool ();
    if (const pugi::xml_attribute a = animation.attribute ("flip"))
        flip = a.as_bool ();
    if (const pugi::xml_attribute a = animation.attribute ("ping_pong"))
        pingPong = a.as_bool ();
    // The data spell it this way; true means play from the first frame.
    if (const pugi::xml_attribute a = animation.attribute ("reverese"))
        forward = a.as_bool ();
    if (const pugi::xml_attribute a = animation.attribute ("grid"))
    {
        ZS_POINTi cells = grid;
        cells.parse (a.value ());
        setGrid (cells);
    }
    // The frame count divides: a 0 from data counts as 1.
    if (const pugi::xml_attribute a = animation.attribute ("frames"))
        frameCount = std::max (a.as_int (), 1);
    if (const pugi::xml_attribute a = animation.attribute ("fps"))
        fps = a.as_float ();
    // Grid, flip and frame count may all have changed, so the UV rectangle is computed anew.
    showFrame (currentFrame);
    return true;
}

void G_ANIMATION::sizeToCell ()
{
    // Grid counts divide: 0 or less, from data or written directly, counts as 1.
    grid = ZS_POINTi (std::max (grid.x, 1), std::max (grid.y, 1));
    // A 4 by 2 grid gives cells of 0.25 by 0.5, and a 256 by 128 texture then makes the sprite 64
    // by 64. A 1 by 1 grid leaves the sprite's size alone.
    cellWidth = 1.0f / float (grid.x);
    cellHeight = 1.0f / float (grid.y);
    if ((grid.x != 1 || grid.y != 1) && texture)
        setSize (float (texture->width / grid.x), float (texture->height / grid.y));
}

void G_ANIMATION::restoreTexture ()
{
    G_SPRITE::restoreTexture ();
    sizeToCell ();
}

void G_ANIMATION::setGrid (const ZS_POINTi& cells)
{
    grid = cells;
    sizeToCell ();
}

// Cells are numbered row by row: frame 5 of a 4 by 2 grid is column 1, row 1, so u is 0.25 and v
// is 0.5. Numbers from frameCount upwards wrap round. The time gathered so far is cleared as well.
void G_ANIMATION::showFrame (int frame)
{
    // The counts are public fields: a 0 written directly must not divide.
    const int columns = std::max (grid.x, 1);
    currentFrame = frame % std::max (frameCount, 1);
    accumulator = 0.0f;
    const float u = float (currentFrame % columns) * cellWidth;
    const float v = float (currentFrame / columns) * cellHeight;
    if (flip)
        setUvRect (u + cellWidth, v, u, v + cellHeight);
    else
        setUvRect (u, v, u + cellWidth, v + cellHeight);
}

void G_ANIMATION::play (float delay)
{
    playing = true;
    startDelay = delay;
    // Set again on each play, because an earlier ping-pong run may have left step reversed.
    step = forward ? 1 : -1;
    currentFrame = forward ? 0 : std::max (frameCount, 1) - 1;
    showFrame (currentFrame);
}

void G_ANIMATION::stop ()
{
    playing = false;
}

// Returns 1 when a frame was shown in this call, otherwise 0. At most one frame is shown per call,
// however long dt is.
int G_ANIMATION::update ()
{
    const float dt = g_frameTime;
    if (!playing || dt == 0.0f)
        return 0;
    if (startDelay > 0.0f)
    {
        startDelay -= dt;
        if (startDelay > 0.0f)
            return 0;
    }
    accumulator += fps * dt;
    // Written as a negation so that a NaN from fps also returns here.
    if (!(accumulator > 1.0f))
        return 0;
    showFrame (currentFrame);
    currentFrame += step;

    // Squares in 64 bits: a large frame count from data must not overflow.
    const int count = std::max (frameCount, 1);
    const int64_t last = count - 1;
    if (int64_t (currentFrame) * currentFrame > last * last)
    {
        if (loop && pingPong)
        {
            // With 4 frames, currentFrame has become 4 after frame 3 was shown; turning gives 4 -
            // 2 = 2, so the end frame is not repeated.
            step = -step;
            currentFrame += 2 * step;
        }
        else if (loop)
        {
            if (forward)
                currentFrame = 0;
        }
        else if (pingPong)
        {
            if (forward)
            {
                // Without loop the run turns once here and ends when it passes frame 0 below. With
                // a single frame the turn gives -1, so the block below stops it in the same call.
                step = -step;
                currentFrame += 2 * step;
            }
            else
            {
                playing = false;
            }
        }
        else if (forward)
        {
            // The last frame has just been shown and stays visible.
            playing = false;
        }
    }
    if (currentFrame < 0)
    {
        if (loop && pingPong)
        {
            step = -step;
            currentFrame = 1;
        }
        else if (loop)
        {
            if (!forward)
                currentFrame = count - 1;
        }
        else if (pingPong)
        {
            if (forward)
            {
                if (step == -1)
                    playing = false;
            }
            else
            {
                // A backward run without loop makes its one turn at frame 0, going from -1 to 1,
                // and stops past the last frame above.
                step = -step;
                currentFrame += 2 * step;
            }
        }
        else if (!forward)
        {
            playing = false;
        }
    }
    return 1;
}
}

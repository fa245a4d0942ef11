// The game's own mouse-cursor picture: a sprite named by a small XML
// description, drawn with its upper-left corner at the pointer, last in
// every frame.
#pragma once

namespace ZEK
{
class G_SPRITE;
}

class ZCCursorImage
{
public:
    bool visible = true; // the game hides it while the player uses the system cursor
    ZEK::G_SPRITE* sprite = nullptr; // owned; null until a description loads

    ZCCursorImage () = default;
    ~ZCCursorImage ();
    ZCCursorImage (const ZCCursorImage&) = delete;
    ZCCursorImage& operator= (const ZCCursorImage&) = delete;

    // The text of the element "file" under the description's first element
    // names the texture (an existing sprite is renamed); the hot spot is the
    // upper-left corner. False when the description does not load.
    bool load (const char* descriptionName);
    // The sprite's restoreTexture / releaseTexture; nothing without a sprite.
    void restoreResources ();
    void releaseResources ();
    // The sprite at the mouse position, angle 0, scale 1.
    void draw ();
};

// An image: a sprite or frame animation read from the element's own
// description, drawn at the element's transform.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/ui/gui_object.h"

namespace ZEK
{
class G_ANIMATION;

class ZC_GUI_IMAGE : public ZC_GUI_OBJECT
{
public:
    // The element is a sprite and animation description (texture, size,
    // "ANIMATION"); its "ID" is the id and an attribute "HOT_SPOT" (a
    // hot-spot name) anchors it, in place of a child "HOT_SPOT". A
    // description without "ANIMATION" still gives an image. Acquires nothing.
    explicit ZC_GUI_IMAGE (const pugi::xml_node& element);
    ~ZC_GUI_IMAGE () override;

    // Owned; it uses the image's transform. Callers play, stop, re-anchor or
    // recolour it.
    G_ANIMATION* getAnimation () const { return animation; }
    const char* getTextureName () const;
    // A held texture is replaced at once; otherwise only the name changes.
    void setTextureName (const std::string& name);

    // Advances the animation; reports nothing.
    ZS_GUI_EVENT_RECORD* update () override;
    void draw () override;
    // The record whenever an owner has set its event, else null.
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    float getWidth () const override;
    float getHeight () const override;
    uintptr_t getTexture () const override;
    // The texture (a grid's cell size again), then the stored alpha again.
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

private:
    G_ANIMATION* animation;
};
}

#include "engine/ui/image.h"

#include "engine/media/animation.h"
#include "engine/ui/gui_loader.h"

namespace ZEK
{
ZC_GUI_IMAGE::ZC_GUI_IMAGE (const pugi::xml_node& element) : ZC_GUI_OBJECT (guiId (element)), animation (new G_ANIMATION)
{
    type = GUI_TYPE_IMAGE;
    // Shared before the load, so that the description's placement is the image's.
    animation->setTransform (transform);
    // Without "ANIMATION" the sprite part is read all the same.
    animation->load (element);
    if (const pugi::xml_attribute hotSpot = element.attribute ("HOT_SPOT"))
        animation->setHotSpot (hotSpotFromName (hotSpot.value ()), 0.0f, 0.0f);
}

ZC_GUI_IMAGE::~ZC_GUI_IMAGE ()
{
    // The animation does not own the transform: the base frees it after this.
    delete animation;
}

const char* ZC_GUI_IMAGE::getTextureName () const
{
    return animation->textureName.c_str ();
}

void ZC_GUI_IMAGE::setTextureName (const std::string& name)
{
    animation->setTextureName (name);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_IMAGE::update ()
{
    animation->update ();
    return nullptr;
}

void ZC_GUI_IMAGE::draw ()
{
    if (visible)
        animation->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_IMAGE::onKeyUp ()
{
    return record.event ? &record : nullptr;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_IMAGE::onKeyDown ()
{
    return record.event ? &record : nullptr;
}

float ZC_GUI_IMAGE::getWidth () const
{
    return animation->getWidth ();
}

float ZC_GUI_IMAGE::getHeight () const
{
    return animation->getHeight ();
}

uintptr_t ZC_GUI_IMAGE::getTexture () const
{
    return reinterpret_cast<uintptr_t> (animation->texture);
}

void ZC_GUI_IMAGE::restoreResources ()
{
    animation->restoreTexture ();
    animation->setAlpha (alpha);
}

void ZC_GUI_IMAGE::releaseResources ()
{
    animation->releaseTexture ();
}

void ZC_GUI_IMAGE::setAlpha (float value)
{
    animation->setAlpha (value);
}
}

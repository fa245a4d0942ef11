/*
 * Keeps one sprite as the pointer picture and draws it wherever the mouse is at that moment. A
 * description must load first, since until then there is no sprite and the other calls do nothing.
 * Loading again renames the same sprite, so a sprite pointer taken earlier stays valid.
 */
#include "engine/media/cursor.h"

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/media/sprite.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"

ZCCursorImage::~ZCCursorImage ()
{
    delete sprite;
}

bool ZCCursorImage::load (const char* descriptionName)
{
    if (!g_repository || !descriptionName)
        return false;
    pugi::xml_document* document = g_repository->acquireXml (descriptionName);
    if (!document)
        return false;
    // Copied into a string, so the name does not depend on the document released below.
    const std::string file = document->document_element ().child ("file").text ().get ();
    if (sprite)
        sprite->setTextureName (file);
    else
        sprite = new ZEK::G_SPRITE (file);
    // The picture's upper-left corner is the pointer's tip.
    sprite->setHotSpot (ZEK::HS_UL, 0.0f, 0.0f);
    g_repository->release (document);
    return true;
}

void ZCCursorImage::restoreResources ()
{
    if (sprite)
        sprite->restoreTexture ();
}

void ZCCursorImage::releaseResources ()
{
    if (sprite)
        sprite->releaseTexture ();
}

void ZCCursorImage::draw ()
{
    if (visible && sprite && g_mousePosition)
        sprite->drawAt (float (g_mousePosition->x), float (g_mousePosition->y), 0.0f, 1.0f, 1.0f);
}

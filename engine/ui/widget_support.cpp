/*
 * Lends the clickable widgets their textures, column sheets, callbacks and pointer position. The
 * quad itself records whether a reference is held: a texture other than the renderer's default
 * counts as one to give back. Restoring acquires by name and then puts the texture on the quad;
 * releasing gives the reference back and ends on the default texture, so a repeated release does
 * nothing.
 */
#include "engine/ui/widget_support.h"

#include <cstdint>

#include "engine/data/callback.h"
#include "engine/io/repository.h"
#include "engine/media/mesh.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"

namespace ZEK
{
namespace
{
constexpr int kColumns = 5;

bool holdsTexture (const ZC_QUAD* quad)
{
    return quad && quad->texture && quad->texture != guiDefaultTexture ();
}
}

ZS_TEXTURE* guiDefaultTexture ()
{
    return ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
}

ZS_TEXTURE* acquireGuiTexture (const std::string& name)
{
    return g_repository ? g_repository->acquireTexture (name.c_str ()) : guiDefaultTexture ();
}

void restoreGuiTexture (ZC_QUAD* quad, const std::string& name)
{
    if (!quad || holdsTexture (quad))
        return;
    // An unknown name yields the default texture, so the quad still counts as holding none and a
    // later restore asks again.
    if (ZS_TEXTURE* texture = acquireGuiTexture (name))
        quad->setTexture (texture);
}

void releaseGuiTexture (ZC_QUAD* quad)
{
    if (!holdsTexture (quad))
        return;
    if (g_repository)
        g_repository->releaseTexture (quad->texture);
    // Comes after the release, so the quad stops pointing at a texture it has no reference to.
    quad->setTexture (guiDefaultTexture ());
}

ZC_QUAD* createColumnQuad (const std::string& name, ZS_TRANSFORM* transform, int column)
{
    ZS_TEXTURE* texture = acquireGuiTexture (name);
    if (!texture)
        return nullptr;
    // The quad spans the whole sheet, so a column is a fifth of its texture
    // coordinates; it is not cut down to the cell.
    ZC_QUAD* quad = new ZC_QUAD (texture, transform);
    // A sheet of 500 by 80 gives a quad of 100 by 80.
    quad->setSize (float (texture->width) * 0.2f, float (texture->height));
    quad->setHotSpot (HS_MID, 0.0f, 0.0f);
    showColumn (quad, column);
    return quad;
}

void showColumn (ZC_QUAD* quad, int column)
{
    if (quad)
        quad->setFrame (kColumns, 1, column, false);
}

void callGuiCallback (ZCCallback* callback, ZC_GUI_OBJECT* widget)
{
    if (callback)
        ZCCallback::call (callback, reinterpret_cast<intptr_t> (widget));
}

void guiPointer (float& x, float& y)
{
    const ZCInput* input = ZCInput::instance ();
    x = input ? float (input->mousePosition.x) : 0.0f;
    y = input ? float (input->mousePosition.y) : 0.0f;
}
}

#include "engine/ui/widget_support.h"

#include <cstdint>

#include "engine/data/callback.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/platform/shell/framework_state.h"

namespace ZEK
{
namespace
{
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
    if (ZS_TEXTURE* texture = acquireGuiTexture (name))
        quad->setTexture (texture);
}

void releaseGuiTexture (ZC_QUAD* quad)
{
    if (!holdsTexture (quad))
        return;
    if (g_repository)
        g_repository->releaseTexture (quad->texture);
    quad->setTexture (guiDefaultTexture ());
}

void callGuiCallback (ZCCallback* callback, ZC_GUI_OBJECT* widget)
{
    if (callback)
        ZCCallback::call (callback, reinterpret_cast<intptr_t> (widget));
}
}

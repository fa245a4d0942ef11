#include "game/app/loading_screen.h"

#include <mutex>
#include <string>

#include <pugixml.hpp>

#include "engine/core/callback_bots.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"

namespace
{
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr uint32_t kFadedWhite = 0x00FFFFFFu;

// One splash element: null when its file is not there.
ZEK::ZC_QUAD* loadSplash (ZCRenderer* renderer, const pugi::xml_node& element)
{
    const std::string file = element.child ("FILE").text ().get ();
    if (file.empty () || !renderer)
        return nullptr;
    ZCFileSystem* const files = ZCFileSystem::instance ();
    const std::string path = std::string (files->getResourcesDir ()) + file;
    if (files->getPathKind (path.c_str ()) != 1)
        return nullptr;
    ZS_TEXTURE* const texture = renderer->loadTexture (path.c_str ());
    if (!texture)
        return nullptr;
    auto* const quad = new ZEK::ZC_QUAD (texture, nullptr);
    if (const pugi::xml_node pos = element.child ("POS"))
    {
        const ZS_VECTOR2f position (std::string (pos.text ().get ()));
        quad->setPosition (position.x, position.y, 0.0f);
    }
    if (element.child ("HOT_SPOT"))
        quad->setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
    return quad;
}
}

gcLoadingScreen::gcLoadingScreen (ThreadFunction fn) : ZEK::ZC_LOADER (fn)
{
    pugi::xml_document* const document = g_repository ? g_repository->acquireXml (kDescription) : nullptr;
    ZEK::checkXmlLoaded (document, kDescription);
    const pugi::xml_node root = document->document_element ();
    background.load (root.child ("background"));
    logo.load (root.child ("logo"));
    animation.load (root.child ("animation"));

    ZCRenderer* const renderer = ZCRenderer::s_instance;
    const pugi::xml_node list = root.child ("splashes");
    if (const pugi::xml_attribute a = list.attribute ("time_per_splash"))
        splashTime = a.as_float (splashTime);
    if (const pugi::xml_attribute a = list.attribute ("time_fade"))
        fadeTime = a.as_float (fadeTime);
    if (const pugi::xml_attribute a = list.attribute ("back_color"); a && renderer)
        if (ZS_TEXTURE* const texture = renderer->createTexture (2, 2))
        {
            uint32_t texels[4];
            for (uint32_t& texel : texels)
            {
                ZS_COLORb colour;
                colour.parse (a.value ());
                texel = colour.argb;
            }
            texture->upload (texels);
            backdrop.attachTexture (texture);
            backdrop.setSize (kScreenWidth, kScreenHeight);
            backdrop.setPosition (kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f);
        }
    for (pugi::xml_node element : list.children ())
        if (element.type () == pugi::node_element)
            if (ZEK::ZC_QUAD* const quad = loadSplash (renderer, element))
                splashes.push_back (quad);
    g_repository->release (document);
}

gcLoadingScreen::~gcLoadingScreen ()
{
    fades.clear ();
    ZCRenderer* const renderer = ZCRenderer::s_instance;
    if (hasBackdrop ())
    {
        if (renderer)
            renderer->releaseTexture (backdrop.texture);
        // The texture was never the repository's: the sprite must not give it back there.
        backdrop.attachTexture (renderer ? renderer->getDefaultTexture () : nullptr);
    }
    for (ZEK::ZC_QUAD* quad : splashes)
    {
        if (renderer)
            renderer->releaseTexture (quad->texture);
        delete quad;
    }
    splashes.clear ();
}

void gcLoadingScreen::start ()
{
    ZEK::ZC_LOADER::start ();
    animation.play (0.0f);
}

bool gcLoadingScreen::isDone ()
{
    if (!done && progress >= 100 && allSplashesGone ())
        done = 1;
    return done != 0;
}

void gcLoadingScreen::update ()
{
    if (skipFirstUpdate)
    {
        skipFirstUpdate = 0;
        return;
    }
    animation.update ();
    fades.update ();
    if (!allSplashesGone ())
    {
        splashTimer += g_frameTime;
        if (splashTimer >= splashTime)
        {
            splashTimer = 0.0f;
            startNextSplash ();
            ++splashIndex;
        }
    }
    // The loader holds the lock while it fills the window manager; this
    // frame then leaves the windows alone rather than wait for it.
    if (allSplashesGone ())
        if (std::unique_lock<std::recursive_mutex> guard (lock, std::try_to_lock); guard.owns_lock ())
            if (ZCWindowManager* const windows = gcServices::getWindowManager ())
                windows->update ();
}

void gcLoadingScreen::draw ()
{
    if (allSplashesGone ())
        if (std::unique_lock<std::recursive_mutex> guard (lock, std::try_to_lock); guard.owns_lock ())
        {
            if (ZCWindowManager* const windows = gcServices::getWindowManager ())
                windows->draw ();
            gcServices::drawSideBars ();
        }
    background.drawLocal ();
    logo.drawLocal ();
    animation.drawLocal ();
    for (size_t i = splashes.size (); i-- > 0;)
    {
        ZEK::ZC_QUAD* const splash = splashes[i];
        if (hasBackdrop ())
        {
            const uint32_t alpha = splash->getColor () & 0xFF000000u;
            backdrop.setColor ((backdrop.getColor () & 0x00FFFFFFu) | alpha);
            backdrop.drawLocal ();
        }
        splash->drawLocal ();
    }
}

void gcLoadingScreen::loadResources ()
{
    background.restoreTexture ();
    logo.restoreTexture ();
    animation.restoreTexture ();
}

void gcLoadingScreen::releaseResources ()
{
    background.releaseTexture ();
    logo.releaseTexture ();
    animation.releaseTexture ();
}

void gcLoadingScreen::skipSplash ()
{
    splashTimer = 0.0f;
    startNextSplash ();
    ++splashIndex;
}

bool gcLoadingScreen::startNextSplash ()
{
    if (splashIndex < 0 || allSplashesGone ())
        return false;
    fades.add (ZEK::ZC_BOT_COLOR::create (splashes[size_t (splashIndex)], fadeTime, kFadedWhite, 0.0f));
    return true;
}

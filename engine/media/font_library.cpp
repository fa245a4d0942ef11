/*
 * Builds the named fonts from description nodes and hands their textures back on request. Loading
 * borrows a description and a texture from g_repository, lets a new ZCFont read both, then returns
 * only the description. The map owns the fonts, so a pointer from find lasts as long as the
 * library.
 */
#include "engine/media/font_library.h"

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/media/font.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"

ZCFontLibrary::~ZCFontLibrary ()
{
    for (auto& entry : fonts)
        delete entry.second;
}

bool ZCFontLibrary::load (const pugi::xml_node& node)
{
    // Without a repository the library stays empty and the call still succeeds.
    if (!g_repository)
        return true;
    for (const pugi::xml_node& element : node.children ())
    {
        if (element.type () != pugi::node_element)
            continue;
        const pugi::xml_attribute name = element.attribute ("name");
        const pugi::xml_attribute textureName = element.attribute ("texture");
        const pugi::xml_attribute xmlName = element.attribute ("xml");
        // The check for a taken name comes before anything is acquired, so a skipped element
        // leaves no reference behind.
        if (!name || !textureName || !xmlName || fonts.count (name.as_string ()))
            continue;
        pugi::xml_document* description = g_repository->acquireXml (xmlName.as_string ());
        ZEK::checkXmlLoaded (description, xmlName.as_string ());
        ZS_TEXTURE* texture = g_repository->acquireTexture (textureName.as_string ());
        auto* font = new ZCFont;
        font->load (description, texture, kFontChars);
        // Only now has the font read the description; the texture stays held because the font
        // draws with it.
        g_repository->release (description);
        fonts[name.as_string ()] = font;
    }
    return true;
}

ZCFont* ZCFontLibrary::find (const std::string& name) const
{
    const auto found = fonts.find (name);
    return found == fonts.end () ? nullptr : found->second;
}

void ZCFontLibrary::releaseTextures ()
{
    if (!g_repository)
        return;
    ZS_TEXTURE* const fallback = ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
    for (auto& entry : fonts)
    {
        g_repository->releaseTexture (entry.second->getTexture ());
        // Garbage collection frees the texture: a font that kept pointing at
        // it would draw from freed memory.
        entry.second->setTexture (fallback);
    }
    g_repository->collectGarbage ();
}

/*
 * Finds, acquires and holds descriptions and textures for the checks, and turns a failure into a
 * line of the report. The acquirers that take a report go through listed first, so an empty or
 * absent name never reaches the repository's acquire call, while holdXml answers null and reports
 * nothing. What is acquired stays in heldXml or heldTextures until the destructor releases it, so
 * callers only borrow the pointers.
 */
#include <pugixml.hpp>

#include "engine/io/file_system.h"
#include "tools/dataset_tool/check_state.h"

CheckEngine::~CheckEngine ()
{
    if (repository)
    {
        // A document acquired twice is in the list twice, which gives one release for each
        // acquire.
        for (pugi::xml_document* document : heldXml)
            repository->release (document);
        for (ZS_TEXTURE* texture : heldTextures)
            repository->releaseTexture (texture);
    }
}

namespace
{
// The resource a description names, touched, exists: false after a "bad"
// problem of owner (the text unnamed) for an empty name, or a "missing" one
// of kind.
bool listed (CheckEngine& engine, CheckReport& report, const char* kind, const std::string& name,
             const std::string& owner, const char* unnamed)
{
    if (name.empty ())
    {
        report.bad (kind, owner, unnamed);
        return false;
    }
    report.touch (name);
    if (!engine.exists (name))
    {
        report.missing (kind, name);
        return false;
    }
    return true;
}
}

pugi::xml_document* CheckEngine::acquireXml (CheckReport& report, const char* kind, const std::string& name,
                                               const std::string& owner)
{
    if (!listed (*this, report, kind, name, owner, "names no description"))
        return nullptr;
    pugi::xml_document* document = repository->acquireXml (name.c_str ());
    if (!document)
    {
        report.bad (kind, name, "cannot be read or is not XML");
        return nullptr;
    }
    heldXml.push_back (document);
    return document;
}

pugi::xml_document* CheckEngine::holdXml (const std::string& name)
{
    pugi::xml_document* document = exists (name) ? repository->acquireXml (name.c_str ()) : nullptr;
    if (document)
        heldXml.push_back (document);
    return document;
}

ZS_TEXTURE* CheckEngine::acquireTexture (CheckReport& report, const char* kind, const std::string& name,
                                           const std::string& owner)
{
    if (!listed (*this, report, kind, name, owner, "names no texture"))
        return nullptr;
    ZS_TEXTURE* texture = repository->acquireTexture (name.c_str ());
    // A failed load may come back as the renderer's default texture, so a test for null alone
    // would let it pass.
    if (isDefaultTexture (texture))
    {
        report.bad (kind, name, "not a picture the renderer can read");
        return nullptr;
    }
    heldTextures.push_back (texture);
    return texture;
}

bool CheckEngine::exists (const std::string& name)
{
    return repository->findEntry (name.c_str ()) != nullptr;
}

bool CheckEngine::existsOnDisk (const std::string& name)
{
    const std::string path = std::string (ZCFileSystem::instance ()->getResourcesDir ()) + name;
    // An empty name would leave the path of the Resources folder itself, which is no answer about
    // a resource.
    return !name.empty () && ZCFileSystem::instance ()->getPathKind (path.c_str ()) != 0;
}

bool CheckEngine::isFolder (const std::string& name)
{
    const std::string path = std::string (ZCFileSystem::instance ()->getResourcesDir ()) + name;
    return ZCFileSystem::instance ()->getPathKind (path.c_str ()) == 2;
}

bool CheckEngine::isDefaultTexture (const ZS_TEXTURE* texture) const
{
    // The null test must come first, because the last test reads through the pointer.
    return texture == nullptr || texture == renderer->getDefaultTexture () || texture->texture == nullptr;
}

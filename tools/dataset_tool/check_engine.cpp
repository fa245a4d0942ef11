#include <unistd.h>

#include <cstdlib>

#include <pugixml.hpp>

#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/media/gpu/recording_device.h"
#include "engine/platform/application.h"
#include "tools/dataset_tool/check_state.h"

ZCCheckEngine::~ZCCheckEngine ()
{
    if (repository)
    {
        for (pugi::xml_document* document : heldXml)
            repository->release (document);
        for (ZS_TEXTURE* texture : heldTextures)
            repository->releaseTexture (texture);
        repository->collectGarbage ();
        while (!repository->groups.empty ())
        {
            const std::string name = repository->groups.back ()->name;
            repository->unload (name.c_str ());
            repository->collectGarbage ();
            if (!repository->groups.empty () && repository->groups.back ()->name == name)
                break; // still held: the destructor takes it
        }
        repository->unload ("");
        repository->collectGarbage ();
    }
    repository.reset ();
    g_repository = nullptr;
    if (soundOpen)
        sound->close ();
    sound.reset ();
    g_soundDevice = nullptr;
    renderer.reset ();
    g_renderer = nullptr;
}

bool ZCCheckEngine::open (const std::string& dir, std::string& why)
{
    // The file system changes into Resources/ (making it when missing) the
    // first time it is asked: the folder must be there before that.
    const std::string resources = dir + "/Resources";
    if (access (resources.c_str (), R_OK | X_OK) != 0 || chdir (dir.c_str ()) != 0)
    {
        why = "no readable Resources folder";
        return false;
    }
    ZCFileSystem::instance ();

    // Pictures decode on a recording device: no display is needed.
    GpuFactory::setHook ([] { return new RecordingFactory (RecordingOptions ()); });
    renderer = std::make_unique<ZCRenderer> ();
    static int window; // any non-null handle: the recording device never looks at it
    if (renderer->init (&window, 0.1f, 0.0f) != 1)
    {
        why = "no recording renderer";
        return false;
    }
    g_renderer = renderer.get ();

    // The sounds decode for real; nothing needs to be heard.
    setenv ("ALSOFT_DRIVERS", "null", 0);
    sound = std::make_unique<ZCSoundDevice> ();
    if (sound->open () != 1)
    {
        why = "no sound device";
        return false;
    }
    soundOpen = true;
    g_soundDevice = sound.get ();

    repository = std::make_unique<ZCResourceRepository> ();
    repository->archivePassword = ZEK::kDefaultArchivePassword;
    g_repository = repository.get ();
    return true;
}

pugi::xml_document* ZCCheckEngine::acquireXml (ZCCheckReport& report, const char* kind, const std::string& name,
                                               const std::string& owner)
{
    if (name.empty ())
    {
        report.bad (kind, owner, "names no description");
        return nullptr;
    }
    report.touch (name);
    if (!exists (name))
    {
        report.missing (kind, name);
        return nullptr;
    }
    pugi::xml_document* document = repository->acquireXml (name.c_str ());
    if (!document)
    {
        report.bad (kind, name, "cannot be read or is not XML");
        return nullptr;
    }
    heldXml.push_back (document);
    return document;
}

pugi::xml_document* ZCCheckEngine::holdXml (const std::string& name)
{
    pugi::xml_document* document = exists (name) ? repository->acquireXml (name.c_str ()) : nullptr;
    if (document)
        heldXml.push_back (document);
    return document;
}

ZS_TEXTURE* ZCCheckEngine::acquireTexture (ZCCheckReport& report, const char* kind, const std::string& name,
                                           const std::string& owner)
{
    if (name.empty ())
    {
        report.bad (kind, owner, "names no texture");
        return nullptr;
    }
    report.touch (name);
    if (!exists (name))
    {
        report.missing (kind, name);
        return nullptr;
    }
    ZS_TEXTURE* texture = repository->acquireTexture (name.c_str ());
    if (isDefaultTexture (texture))
    {
        report.bad (kind, name, "not a picture the renderer can read");
        return nullptr;
    }
    heldTextures.push_back (texture);
    return texture;
}

bool ZCCheckEngine::exists (const std::string& name)
{
    return repository->findEntry (name.c_str ()) != nullptr;
}

bool ZCCheckEngine::existsOnDisk (const std::string& name)
{
    const std::string path = std::string (ZCFileSystem::instance ()->getResourcesDir ()) + name;
    return !name.empty () && ZCFileSystem::instance ()->getPathKind (path.c_str ()) != 0;
}

bool ZCCheckEngine::isFolder (const std::string& name)
{
    const std::string path = std::string (ZCFileSystem::instance ()->getResourcesDir ()) + name;
    return ZCFileSystem::instance ()->getPathKind (path.c_str ()) == 2;
}

bool ZCCheckEngine::isDefaultTexture (const ZS_TEXTURE* texture) const
{
    return texture == nullptr || texture == renderer->getDefaultTexture () || texture->texture == nullptr;
}

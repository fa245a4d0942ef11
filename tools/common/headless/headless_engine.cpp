#include "tools/common/headless/headless_engine.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/gpu/recording_device.h"
#include "engine/shell/framework_state.h"

HeadlessEngine::~HeadlessEngine ()
{
    if (repository)
    {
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

bool HeadlessEngine::open (const std::string& dir, std::string& why)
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

    // Pictures decode on a recording device: no display is needed. The
    // renderer keeps the factory it made, so a renderer made later in the
    // process gets OpenGL again.
    GpuFactory::setHook ([] { return new RecordingFactory (RecordingOptions ()); });
    renderer = std::make_unique<ZCRenderer> ();
    static int window; // any non-null handle: the recording device never looks at it
    const int started = renderer->init (&window, 0.1f, 0.0f);
    GpuFactory::setHook ({});
    if (started != 1)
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

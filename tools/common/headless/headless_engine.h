// The engine without a display: the renderer on a recording device, the
// sound device on OpenAL's null backend (ALSOFT_DRIVERS=null unless set) and
// the repository with the game's archive password, installed as the engine's
// globals (g_renderer, g_soundDevice, g_repository) while it lives.
#pragma once

#include <memory>
#include <string>

#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_device.h"

class HeadlessEngine
{
public:
    HeadlessEngine () = default;
    // Unmounts every group the repository still holds, then stops the sound
    // and the renderer and clears the globals.
    ~HeadlessEngine ();
    HeadlessEngine (const HeadlessEngine&) = delete;
    HeadlessEngine& operator= (const HeadlessEngine&) = delete;

    // Changes into dir (which must hold Resources/) and starts everything.
    // False with why set when that cannot be done.
    bool open (const std::string& dir, std::string& why);

    std::unique_ptr<ZCRenderer> renderer;
    std::unique_ptr<ZCSoundDevice> sound;
    std::unique_ptr<ZCResourceRepository> repository;

private:
    bool soundOpen = false;
};

// Any bytes as an XML description read by the engine's media readers. The
// first input byte picks the reader (one more than its value, modulo 6, so
// that the seeds' letters A to F pick 0 to 5), the rest is the document:
//   0 (A)  sprites: the document element and each of its child elements
//   1 (B)  animations: the same, then played for a few frames
//   2 (C)  a BMFont document for the general font, then a text laid out
//   3 (D)  a BMFont document's element for the simple font, then a text
//          measured and drawn
//   4 (E)  the particle effects description, every effect started and run
//          for a few frames
//   5 (F)  the sound description (sound.xml): its groups read by the sound
//          manager, their sounds acquired from the repository and played
//          on OpenAL-soft's silent null device, volumes set, the music
//          sequence run for a few ticks, then released; the repository
//          holds two of the data set's sound effects under their resource
//          names, so that entries naming them play, and others find none
// There is no renderer and no resource repository: textures stay the
// default (none), draws stop at the missing renderer, and effects that need
// a document from the repository (font particles) are left out, as the
// library leaves out any effect that does not load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include <unistd.h>

#include <pugixml.hpp>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/animation.h"
#include "engine/media/font.h"
#include "engine/media/particle_library.h"
#include "engine/media/renderer.h"
#include "engine/media/simple_font.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_manager.h"
#include "engine/media/sprite.h"
#include "engine/shell/framework_state.h"
#include "fuzz/absolute_arguments.h"

#ifndef ZC_FUZZ_SOUND_DIR
#error "ZC_FUZZ_SOUND_DIR names the folder of the data set's sound effects"
#endif

namespace
{
constexpr float kFrameTime = 1.0f / 60.0f;
// Elements read as sprites per input, and frames run: enough for every
// branch, little work per input.
constexpr int kMaxElements = 32;
constexpr int kFrames = 8;
constexpr unsigned kFontChars = 64;

const wchar_t* const kText = L"Score: 1234\nA\u00e9\u4e2d?";

// A page of a size, without a GPU texture: the readers only take its size.
ZS_TEXTURE g_page {nullptr, 256, 256};

template <class Reader> void readElements (const pugi::xml_node& root)
{
    int count = 0;
    auto read = [&] (const pugi::xml_node& node) {
        Reader reader;
        if (!reader.load (node))
            return;
        reader.setSize (reader.getWidth (), reader.getHeight ());
        reader.draw ();
        if constexpr (std::is_same_v<Reader, ZEK::G_ANIMATION>)
        {
            reader.play (0.0f);
            for (int frame = 0; frame < kFrames; ++frame)
                reader.update ();
        }
    };
    read (root);
    for (pugi::xml_node child = root.first_child (); child && count < kMaxElements; child = child.next_sibling ())
        if (child.type () == pugi::node_element)
        {
            read (child);
            ++count;
        }
}

void readFont (const pugi::xml_document& document)
{
    ZCFont font;
    if (!font.load (&document, &g_page, kFontChars))
        return;
    font.getTextWidth (kText);
    for (int hotSpot = 0; hotSpot < 9; ++hotSpot)
    {
        font.setHotSpot (hotSpot);
        font.print (10.0f, 20.0f, L"%ls", kText);
    }
}

void readSimpleFont (const pugi::xml_document& document)
{
    ZCSimpleFont font (document.document_element (), &g_page, int (kFontChars));
    font.getLineWidth (kText);
    font.getCharAdvance (L'A');
    for (int alignment = 0; alignment < 9; ++alignment)
    {
        font.alignment = alignment;
        font.drawText (10, 20, kText);
    }
    font.print (10.0f, 20.0f, L"%ls", kText);
}

// Groups and entries played per input.
constexpr int kMaxGroups = 8;
constexpr int kMaxSounds = 16;
const char kSoundGroup[] = "data/share/sound";
const char* const kSoundFiles[] = {"card_match.ogg", "btnclick.ogg"};
// The harness's resources folder, removed at exit.
std::filesystem::path g_folder;

void readSounds (const pugi::xml_document& document)
{
    ZCSoundManager manager;
    manager.load (document.document_element ());
    int groups = 0;
    for (auto& [name, group] : manager.groups)
    {
        if (++groups > kMaxGroups)
            break;
        manager.loadGroup (name.c_str ());
        manager.setGroupVolume (name.c_str (), groups % 2 ? 0.5f : 0.0f);
        int sounds = 0;
        for (auto& [entryName, entry] : group->entries)
        {
            if (++sounds > kMaxSounds)
                break;
            manager.play (name.c_str (), entryName.c_str ());
        }
        manager.play (name.c_str (), "no_such_sound");
        manager.playSequence (name.c_str (), kFrameTime);
    }
    manager.play ("no_such_group", "no_such_sound");
    for (int frame = 0; frame < kFrames; ++frame)
    {
        manager.update ();
        if (g_soundDevice)
            g_soundDevice->update ();
    }
    for (auto& [name, group] : manager.groups)
        manager.releaseGroup (name.c_str ());
    g_repository->collectGarbage ();
}

void readParticles (const pugi::xml_document& document)
{
    ZCParticleLibrary library;
    library.load (document.document_element ());
    for (const auto& effect : library.effects)
    {
        effect.second->setPosition (100.0f, 100.0f);
        library.start (effect.first);
    }
    for (int frame = 0; frame < kFrames; ++frame)
    {
        library.updateAll ();
        library.drawAll ();
    }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    makeArgumentsAbsolute (argc, argv);
    // A resources folder of the harness's own with the two sounds, and the
    // null device.
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path () / "description_fuzz_XXXXXX").string ();
    if (::mkdtemp (pattern.data ()) == nullptr)
        std::abort ();
    g_folder = pattern;
    std::atexit ([] { std::filesystem::remove_all (g_folder); });
    const fs::path sounds = fs::path (pattern) / "Resources" / kSoundGroup;
    fs::create_directories (sounds);
    for (const char* file : kSoundFiles)
        fs::copy_file (fs::path (ZC_FUZZ_SOUND_DIR) / file, sounds / file);
    if (::chdir (pattern.c_str ()) != 0)
        std::abort ();
    ZCFileSystem::instance ();
    g_repository = new ZCResourceRepository;
    if (g_repository->load (kSoundGroup) != 1)
        std::abort ();
    setenv ("ALSOFT_DRIVERS", "null", 0);
    g_soundDevice = new ZCSoundDevice;
    if (g_soundDevice->open () != 1)
        std::abort ();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned reader = unsigned (data[0] + 1) % 6;
    pugi::xml_document document;
    if (!document.load_buffer (data + 1, size - 1))
        return 0;
    g_frameTime = kFrameTime;
    const pugi::xml_node root = document.document_element ();
    switch (reader)
    {
    case 0:
        readElements<ZEK::G_SPRITE> (root);
        break;
    case 1:
        readElements<ZEK::G_ANIMATION> (root);
        break;
    case 2:
        readFont (document);
        break;
    case 3:
        readSimpleFont (document);
        break;
    case 4:
        readParticles (document);
        break;
    default:
        readSounds (document);
        break;
    }
    return 0;
}

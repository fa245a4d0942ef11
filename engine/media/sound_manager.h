// The game's sounds by name: named groups of named entries read from the
// sound description, their sounds acquired from the resource repository
// (g_repository) on request, effects played by name, a volume per group, and
// music played as a sequence of a group's entries, one after the other.
//
// Runs on the main thread (the loader thread only while loading, before the
// frame uses it); the sounds themselves are also driven by the sound thread.
#pragma once

#include <map>
#include <string>

class ZCSound;
namespace pugi
{
class xml_node;
}

struct ZS_SOUND_ENTRY
{
    std::string name;       // within its group
    std::string path;       // resource name of the Ogg Vorbis file
    bool looped = false;    // read and kept; playback ignores it
    bool streamed = false;  // true: decoded whole at load (the data rely on this reading)
    int bufferCount = 0;    // passed on to the repository; no effect
    ZCSound* sound = nullptr; // null until loaded; the repository owns it
};

class ZCSoundGroup
{
public:
    using EntryMap = std::map<std::string, ZS_SOUND_ENTRY*>;

    ZCSoundGroup () = default;
    ~ZCSoundGroup ();
    ZCSoundGroup (const ZCSoundGroup&) = delete;
    ZCSoundGroup& operator= (const ZCSoundGroup&) = delete;

    // One entry per child element; a later one of the same name replaces
    // (and frees) the earlier. 1.
    int load (const pugi::xml_node& group);
    // Fills entry from the element's attributes; no sound yet.
    static void readEntry (ZS_SOUND_ENTRY* entry, const pugi::xml_node& element);
    // Acquires the sound of every entry that has none (null when the resource
    // is missing or not a sound). 1.
    int loadSounds ();
    // Releases every entry's sound to the repository and forgets it. 1.
    int releaseSounds ();
    ZS_SOUND_ENTRY* findEntry (const char* name);
    // -1 for a missing entry or one without a sound; else restarts it at the
    // group's volume (unless muted) and 1.
    int play (const char* name);
    // Stores volume and sets the gain of every sound that has a source now.
    void setVolume (float volume);
    // Starts the sequence at the first entry in name order: 1, or -1 when
    // there are no entries.
    int startSequence ();
    // Moves on to the next entry (the first after the last) once the
    // current one has stopped playing; nothing while the sequence is off.
    void advanceSequence ();
    // Deletes every entry; the sequence stops. 1.
    int clear ();

    EntryMap entries;                 // owned, in byte order of the names
    float volume = 1.0f;              // 0 or less: muted (sounds are not started)
    bool sequenceActive = false;
    EntryMap::iterator current = entries.end (); // the sequence's entry

private:
    // Restarts entry's sound at the volume, unless muted or it has none.
    void start (ZS_SOUND_ENTRY* entry);
};

class ZCSoundManager
{
public:
    using GroupMap = std::map<std::string, ZCSoundGroup*>;

    ZCSoundManager () = default;
    ~ZCSoundManager ();
    ZCSoundManager (const ZCSoundManager&) = delete;
    ZCSoundManager& operator= (const ZCSoundManager&) = delete;

    // Deletes every group and its entries; sounds are not released.
    void clear ();
    // One group per child element of the "sound" element, stored under its
    // "name"; a later one of the same name replaces (and frees) the earlier. 1.
    int load (const pugi::xml_node& soundElement);
    ZCSoundGroup* findGroup (const char* name);
    void loadGroup (const char* name);
    void releaseGroup (const char* name);
    // -1 for a missing group; else 1.
    int setGroupVolume (const char* name, float volume);
    // -1 for a missing group; else the group's play.
    int play (const char* group, const char* sound);
    // Turns sequencing on (even for a missing group, which gives -1); else
    // the group's sequence starts, ticking every interval seconds.
    int playSequence (const char* group, float interval);
    // Once per frame: every interval, the active sequences move on.
    void update ();

    GroupMap groups;           // owned, by name
    bool sequencing = false;
    float interval = 1.0f;     // seconds between sequence ticks
    float timer = 0.0f;        // seconds since the last tick
};

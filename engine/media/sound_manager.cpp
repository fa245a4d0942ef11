/*
 * Builds named groups of sound entries from XML and plays them by group and entry name, at the
 * volume of the group. Loading the XML only describes the sounds; the repository supplies them
 * when a group's sounds are loaded, and until then a play finds nothing to start. A group can also
 * run as a sequence: the manager's update has the active groups check at intervals whether their
 * current sound has ended and then start the next, wrapping at the end.
 */
#include "engine/media/sound_manager.h"

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/media/sound.h"
#include "engine/shell/framework_state.h"

// --- group ---

ZCSoundGroup::~ZCSoundGroup ()
{
    clear ();
}

int ZCSoundGroup::load (const pugi::xml_node& group)
{
    for (pugi::xml_node element = group.first_child (); element; element = element.next_sibling ())
    {
        if (element.type () != pugi::node_element)
            continue;
        auto* entry = new ZS_SOUND_ENTRY;
        readEntry (entry, element);
        // Replacing in place keeps the node, so the sequence's position stays valid.
        auto [slot, inserted] = entries.try_emplace (entry->name, entry);
        if (!inserted)
        {
            delete slot->second;
            slot->second = entry;
        }
    }
    return 1;
}

void ZCSoundGroup::readEntry (ZS_SOUND_ENTRY* entry, const pugi::xml_node& element)
{
    entry->path = element.attribute ("path").as_string ();
    entry->streamed = element.attribute ("streamed").as_bool (false);
    entry->bufferCount = element.attribute ("cnt_buffers").as_int (0);
    entry->name = element.attribute ("name").as_string ();
    entry->looped = element.attribute ("looped").as_bool (false);
    entry->sound = nullptr;
}

int ZCSoundGroup::loadSounds ()
{
    if (!g_repository)
        return 1;
    // Entries that already have a sound are skipped, so a repeated call acquires nothing twice and
    // retries those still null.
    for (auto& [name, entry] : entries)
        if (!entry->sound)
            entry->sound = g_repository->acquireSound (entry->path.c_str (), entry->bufferCount, entry->streamed);
    return 1;
}

int ZCSoundGroup::releaseSounds ()
{
    for (auto& [name, entry] : entries)
    {
        if (entry->sound && g_repository)
            g_repository->release (entry->sound);
        entry->sound = nullptr;
    }
    return 1;
}

ZS_SOUND_ENTRY* ZCSoundGroup::findEntry (const char* name)
{
    if (!name)
        return nullptr;
    auto found = entries.find (name);
    return found == entries.end () ? nullptr : found->second;
}

// The gain is set after the restart because it belongs to the source, and a restart makes a new
// one; set earlier, it would be lost. A volume of 0 or NaN starts nothing, but does not stop a
// sound already running.
void ZCSoundGroup::start (ZS_SOUND_ENTRY* entry)
{
    if (!entry->sound || !(volume > 0.0f))
        return;
    entry->sound->restart ();
    entry->sound->setGain (volume);
}

int ZCSoundGroup::play (const char* name)
{
    ZS_SOUND_ENTRY* entry = findEntry (name);
    if (!entry || !entry->sound)
        return -1;
    // The 1 returned below means that the entry has a sound, not that it is heard: start does
    // nothing at volume 0 and may find no free source.
    start (entry);
    return 1;
}

void ZCSoundGroup::setVolume (float value)
{
    volume = value;
    for (auto& [name, entry] : entries)
        if (entry->sound)
            entry->sound->setGain (volume); // skips a sound without a source
}

int ZCSoundGroup::startSequence ()
{
    if (entries.empty ())
        return -1;
    current = entries.begin ();
    start (current->second);
    sequenceActive = true;
    return 1;
}

void ZCSoundGroup::advanceSequence ()
{
    if (!sequenceActive || entries.empty ())
        return;
    if (current == entries.end ())
        current = entries.begin ();
    // The sound thread clears the flag when the sound ends: an atomic read.
    ZCSound* sound = current->second->sound;
    if (sound && sound->playing.load ())
        return;
    // With entries a, b and c, a finished c wraps to a; a group of one repeats its sound. An entry
    // without a sound does not count as playing, so the next check passes over it.
    if (++current == entries.end ())
        current = entries.begin ();
    start (current->second);
}

int ZCSoundGroup::clear ()
{
    for (auto& [name, entry] : entries)
        delete entry;
    entries.clear ();
    current = entries.end ();
    sequenceActive = false;
    return 1;
}

// --- manager ---

ZCSoundManager::~ZCSoundManager ()
{
    clear ();
}

void ZCSoundManager::clear ()
{
    for (auto& [name, group] : groups)
        delete group;
    groups.clear ();
}

int ZCSoundManager::load (const pugi::xml_node& soundElement)
{
    for (pugi::xml_node element = soundElement.first_child (); element; element = element.next_sibling ())
    {
        if (element.type () != pugi::node_element)
            continue;
        auto* group = new ZCSoundGroup;
        group->load (element);
        // A later group of the same name replaces the earlier one as a whole: entries are not
        // merged, and pointers to the old group become invalid.
        auto [slot, inserted] = groups.try_emplace (element.attribute ("name").as_string (), group);
        if (!inserted)
        {
            delete slot->second;
            slot->second = group;
        }
    }
    return 1;
}

ZCSoundGroup* ZCSoundManager::findGroup (const char* name)
{
    if (!name)
        return nullptr;
    auto found = groups.find (name);
    return found == groups.end () ? nullptr : found->second;
}

void ZCSoundManager::loadGroup (const char* name)
{
    if (ZCSoundGroup* group = findGroup (name))
        group->loadSounds ();
}

void ZCSoundManager::releaseGroup (const char* name)
{
    if (ZCSoundGroup* group = findGroup (name))
        group->releaseSounds ();
}

int ZCSoundManager::setGroupVolume (const char* name, float volume)
{
    ZCSoundGroup* group = findGroup (name);
    if (!group)
        return -1;
    group->setVolume (volume);
    return 1;
}

int ZCSoundManager::play (const char* groupName, const char* sound)
{
    ZCSoundGroup* group = findGroup (groupName);
    return group ? group->play (sound) : -1;
}

int ZCSoundManager::playSequence (const char* groupName, float seconds)
{
    sequencing = true;
    ZCSoundGroup* group = findGroup (groupName);
    if (!group)
        return -1;
    // The groups share interval and timer, so starting a sequence in one also resets the pace of
    // those already running.
    interval = seconds;
    timer = 0.0f;
    return group->startSequence ();
}

void ZCSoundManager::update ()
{
    if (!sequencing)
        return;
    // The interval is how often sequences are checked, not a pause after each sound. With interval
    // 2 and frames of 0.5, the fourth call checks; an excess over the interval is dropped when the
    // timer returns to 0.
    timer += g_frameTime;
    if (timer < interval)
        return;
    timer = 0.0f;
    for (auto& [name, group] : groups)
        if (group->sequenceActive)
            group->advanceSequence ();
}

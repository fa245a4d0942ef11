/*
 * Loads or releases a manager's sounds by walking its groups and passing each name back to the
 * manager, and tells from an entry's sound pointer what it got.
 */
#include "tools/sound_tool/sound_report.h"

#include "engine/media/sound.h"
#include "engine/media/sound_manager.h"

const char* soundKind (const ZS_SOUND_ENTRY& entry)
{
    if (!entry.sound)
        return "none";
    return entry.sound->isDecodedWhole () ? "whole" : "stream";
}

void loadAllGroups (ZCSoundManager& manager)
{
    for (auto& [groupName, group] : manager.groups)
        manager.loadGroup (groupName.c_str ());
}

void releaseAllGroups (ZCSoundManager& manager)
{
    for (auto& [groupName, group] : manager.groups)
        manager.releaseGroup (groupName.c_str ());
}

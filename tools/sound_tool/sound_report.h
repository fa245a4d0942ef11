// What the game gets from a sound description: every group's sounds loaded
// as the game loads them, and the kind of sound each entry ended up with.
// Shared by `sound_tool list --load` and the data-set checker.
#pragma once

class ZCSoundManager;
struct ZS_SOUND_ENTRY;

// "none" (nothing loaded: missing or not a sound), "whole" or "stream".
const char* soundKind (const ZS_SOUND_ENTRY& entry);

// ZCSoundManager::loadGroup of every group, in the manager's order; needs
// g_repository and the sound device.
void loadAllGroups (ZCSoundManager& manager);
// ZCSoundManager::releaseGroup of every group.
void releaseAllGroups (ZCSoundManager& manager);

// The game's resources set up as the game sets them up: the repository
// mounted the way the game mounts it at start-up, the edition selected into
// the services record, the card-faces table and the pack that holds a level.
// Each step answers false with the reason in error; the repository
// (g_repository) must exist.
#pragma once

#include <string>
#include <vector>

// What the game reads first from the default settings ("game.plist").
struct StartupSettings
{
    std::string lang;    // its folder "data/<lang>" is mounted
    std::string edition; // the section of the edition list
};

// The main repository, game.plist's settings from it, the start-up groups,
// the resource list's folders and archives (one that does not mount is
// skipped, as in the game) and the language folder, which must exist.
// Without files in Resources/ itself there is no main repository and
// nothing to mount ("Resources: nothing to mount").
bool mountStartupResources (StartupSettings& settings, std::string& error);

// What a tool mounts on a folder that need not be the game's: the main
// repository when Resources/ holds files of its own, everything
// mountStartupResources mounts when it holds a game.plist (settings stay
// empty otherwise), then each of groups. False, with the reason in error,
// when a step or a group fails; "Resources: nothing to mount" when nothing
// at all mounted.
bool mountToolResources (const std::vector<std::string>& groups, StartupSettings& settings, std::string& error);

// The edition list's section name becomes the services' edition properties
// (with the variant its "chain" gives).
bool selectEdition (const std::string& name, std::string& error);

// The card-faces table into the services record (the first entry of an id wins).
bool loadCardFaces (std::string& error);

// The pack folder (the group of a level's resource name), the folders its
// description lists, and the description's background texture name (empty
// when it names none).
bool mountPack (const std::string& folder, std::string& background, std::string& error);

// An edition property as text: empty when absent or of another kind.
std::string editionText (const char* key);

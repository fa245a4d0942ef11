// Where the game finds what it reads at start-up: the resource names of the
// descriptions the tools load as the game does, and the groups mounted before
// anything is read.
#pragma once

namespace dataset
{
inline constexpr const char kSettings[] = "game.plist";
inline constexpr const char kEditions[] = "data/share/main/other editions.plist";
inline constexpr const char kResourceList[] = "data/share/main/other resource_list.xml";
inline constexpr const char kCardFaces[] = "data/share/main/other cards_faces.xml";
// Mounted after the resources folder itself, in this order.
inline constexpr const char* const kStartGroups[] = {"data", "data/share/main/other", "data/share/image/gui",
                                                     "data/share/image/title"};
}

// The table from the game's leaderboard names ("money", "score") to the ids
// at the game-center service.
#pragma once

#include <map>
#include <string>

namespace pugi
{
class xml_document;
}

class ZCLeaderboards
{
public:
    ZCLeaderboards () = default;
    // Releases the document load acquired.
    ~ZCLeaderboards ();
    ZCLeaderboards (const ZCLeaderboards&) = delete;
    ZCLeaderboards& operator= (const ZCLeaderboards&) = delete;

    // Reads the resource through the repository (missing or broken ends the
    // process); each root child with both "name" and "leaderboard_id" adds
    // an entry, the first id of a name kept. The document stays acquired
    // until destruction. Always true.
    bool load (const std::string& resourceName);
    // "" for a name not in the table.
    std::string getId (const std::string& name) const;

    std::map<std::string, std::string> ids;

private:
    pugi::xml_document* document = nullptr;
};

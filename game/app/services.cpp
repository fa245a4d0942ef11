#include "game/app/services.h"

gPlayer_Solitaire* gcServices::currentPlayer = nullptr;
int gcServices::chainVariant = 0;
ZCSoundManager* gcServices::soundManager = nullptr;
ZEK::gNotifier* gcServices::notifier = nullptr;
ZEK::gPlist gcServices::editionProperties;
std::map<int, std::string> gcServices::cardFaces;
gcPackCatalogue* gcServices::packCatalogue = nullptr;
ZCTextTable* gcServices::textTable = nullptr;

gcServices* gcServices::instance ()
{
    static gcServices record;
    return &record;
}

void gcServices::setChainVariant (int variant)
{
    chainVariant = variant;
    editionProperties.setBool ("chain", variant == 1);
}

bool gcServices::editionFlag (const char* key)
{
    const ZEK::gAny* value = editionProperties.get (key);
    if (value == nullptr)
        return false;
    const bool* held = boost::any_cast<bool> (static_cast<const boost::any*> (value));
    return held != nullptr && *held;
}

bool gcServices::hasInappConfig ()
{
    const ZEK::gAny* value = editionProperties.get ("inapp");
    if (value == nullptr)
        return false;
    const std::string* held = boost::any_cast<std::string> (static_cast<const boost::any*> (value));
    return held != nullptr && !held->empty ();
}

std::string gcServices::getCardFacesFile (int id)
{
    auto it = cardFaces.find (id);
    return it != cardFaces.end () ? it->second : std::string ();
}

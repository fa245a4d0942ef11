#include "game/testing/board_driver.h"

#include "engine/platform/application.h"
#include "game/app/services.h"
#include "game/cards/card.h"

gcBoardDriver::gcBoardDriver (bool chain, bool withPlayer)
{
    gcServices::setNotifier (&notifier);
    gcServices::setChainVariant (chain ? 1 : 0);
    gcServices::setCurrentPlayer (withPlayer ? &player : nullptr);
    board = std::make_unique<gcBoard> (&sheet);
}

gcBoardDriver::~gcBoardDriver ()
{
    board.reset ();
    gcServices::setCurrentPlayer (nullptr);
    gcServices::setNotifier (nullptr);
}

bool gcBoardDriver::start (const pugi::xml_node& level, const pugi::xml_node* settingsRoot)
{
    board->loadResources ();
    if (settingsRoot != nullptr)
        board->loadSettings (*settingsRoot);
    if (gPlayer_Solitaire* current = gcServices::getCurrentPlayer ())
        notifier.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, "player_slots_amount",
                                                        &current->properties);
    return board->start (level, gcServices::getCurrentPlayer ());
}

void gcBoardDriver::frame ()
{
    g_frameTime = kFrameTime;
    board->update ();
    notifier.flush ();
}

bool gcBoardDriver::anyFlight () const
{
    for (const gcCard* card : board->deck.cards)
        if (card->hasFlights ())
            return true;
    return false;
}

int gcBoardDriver::settle (int maxFrames)
{
    int frames = 0;
    while (anyFlight ())
    {
        if (frames >= maxFrames)
            return -1;
        frame ();
        ++frames;
    }
    return frames;
}

#include "game/cards/deck_area.h"

#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/deck.h"

gcDeckArea::gcDeckArea (gcDeck* newDeck) : deck (newDeck)
{
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->addListener (this);
}

void gcDeckArea::setup (int stockSize, std::list<int> values, int newPassLimit)
{
    passLimit = newPassLimit;
    stockValues = std::move (values);
    stock.clear ();
    for (int i = 0; i < stockSize; ++i)
    {
        int value = -1;
        if (!stockValues.empty ())
        {
            value = stockValues.front ();
            stockValues.pop_front ();
        }
        gcCard* card = deck->createCard ();
        gCardInfo info;
        info.id = 10000 + i + 1;
        info.zLayer = i + 1;
        info.value = value;
        card->setInfo (info);
        stock.push_back (card);
    }
    passCounter = 1;
}

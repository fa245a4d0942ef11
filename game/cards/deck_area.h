// Below the layout: the stock, the reserve slots and the discard pile. For
// now the stock as a plain list of its cards, with the calls the board makes.
#pragma once

#include <list>
#include <vector>

#include "engine/core/notifier.h"

class gcCard;
class gcDeck;

class gcDeckArea : public ZEK::gListener
{
public:
    gcDeck* deck = nullptr;      // the board's deck
    int passLimit = 0;           // "numberOfReservePiles" of the level
    int passCounter = 1;         // the current pass, from 1
    std::list<int> stockValues;  // what is left of the level's stock values
    std::vector<gcCard*> stock;  // the stock's cards, top first (not owned)

    // Registers with the services' event bus.
    explicit gcDeckArea (gcDeck* deck);

    void loadResources () {}
    void releaseResources () {}
    // The stock for a level: stockSize cards made by the deck, ids 10000 + i
    // + 1, zLayer i + 1, values from the front of values (-1, or none left:
    // the dealt value stays); the first one made lies on top.
    void setup (int stockSize, std::list<int> values, int passLimit);
    void restart () {}
    void afterShuffle () {}
    // The stock and slots take no click yet.
    bool onKeyDown (int) { return false; }
    void onMouseMove () {}
    void update () {}
    void draw () {}
    // 1 here: passes come with the stock.
    int getPassCounter () const { return passCounter; }
};

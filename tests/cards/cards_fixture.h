// Helpers of the card tests: the services' bus and player for one test,
// level documents written in the test, and an event recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/player_solitaire.h"

// The services' bus, variant and current player while it lives. Made before
// the deck or board of a test, so that they go first.
struct ServicesScope
{
    ZEK::gNotifier bus;
    gPlayer_Solitaire player;

    explicit ServicesScope (bool chain = false, bool withPlayer = true)
    {
        gcServices::setNotifier (&bus);
        gcServices::setChainVariant (chain ? 1 : 0);
        gcServices::setCurrentPlayer (withPlayer ? &player : nullptr);
    }
    ~ServicesScope ()
    {
        gcServices::setCurrentPlayer (nullptr);
        gcServices::setNotifier (nullptr);
        gcServices::setChainVariant (0);
    }
};

// One "card" element of a level file.
struct CardSpec
{
    int id = 0;
    int value = -1;            // "assignedValue"; -2 leaves the attribute out
    std::vector<int> under = {};
    std::vector<int> over = {};
    bool special = false;
    float x = 0.0f;
    float y = 0.0f;
    int z = 0;
};

inline std::string cardXml (const CardSpec& c)
{
    std::string s = "<card id=\"" + std::to_string (c.id) + "\" zLayer=\"" + std::to_string (c.z) + "\" x=\""
                    + std::to_string (c.x) + "\" y=\"" + std::to_string (c.y) + "\"";
    if (c.value != -2)
        s += " assignedValue=\"" + std::to_string (c.value) + "\"";
    if (c.special)
        s += " isSpecial=\"true\"";
    s += ">";
    for (int id : c.under)
        s += "<under>" + std::to_string (id) + "</under>";
    for (int id : c.over)
        s += "<over>" + std::to_string (id) + "</over>";
    return s + "</card>";
}

// A "level" document; attributes is written into the root element as it is.
inline std::string levelXml (const std::vector<CardSpec>& cards, const std::string& attributes = "")
{
    std::string s = "<level " + attributes + ">";
    for (const CardSpec& c : cards)
        s += cardXml (c);
    return s + "</level>";
}

// n plain cards with ids 1..n side by side, none special unless asked.
inline std::vector<CardSpec> plainCards (int n, int special = 0)
{
    std::vector<CardSpec> cards;
    for (int i = 0; i < n; ++i)
        cards.push_back (CardSpec {.id = i + 1, .special = i < special, .x = float (i * 10), .z = i});
    return cards;
}

// Settings with flights of the given time and an offset.
inline std::string settingsXml (float time, float dx = 0.0f, float dy = 0.0f)
{
    const std::string t = std::to_string (time);
    return "<gameplay><cards_board><fly_pair time=\"" + t + "\" turnover=\"0 0 0\"/><fly_all time=\"" + t
           + "\" turnover=\"0 0 0\"/></cards_board><gameprocess><transform>" + std::to_string (dx) + " "
           + std::to_string (dy) + " 0 0 0 0 0 0 0 1 1 1</transform></gameprocess></gameplay>";
}

// Records the card events in the order they arrive, with a snapshot taken
// by an optional hook.
class EventLog : public ZEK::gListener
{
public:
    std::vector<std::string> events;

    EventLog ()
    {
        listenCards (EV_CARD_SELECTED, "selected");
        listenCards (EV_CHAIN_CARD_CLICKED, "chain_clicked");
        listenCards (EV_CHAIN_MATCHED, "chain_matched");
        listenCards (EV_CARD_RESTORED, "restored");
        listenPair (EV_PAIR_CHOSEN, "chosen");
        listenPair (EV_PAIR_REMOVED, "pair_removed");
        listenPair (EV_PAIR_RESTORED, "pair_restored");
        listenCards (EV_CHAIN_CARD_REMOVED, "chain_removed");
        listenPlain (EV_LEVEL_STARTED, "level_started");
        listenPlain (EV_LEVEL_OPENED, "level_opened");
        listenPlain (EV_CARDS_LANDED, "cards_landed");
        listenPlain (EV_LEVEL_WON, "level_won");
        listenPlain (EV_BOARD_CLICKED, "board_clicked");
        listenPlain (EV_CHAIN_CHECK_WIN, "chain_check_win");
        gcServices::getNotifier ()->addListener (this);
    }

    // Called with the event's name and cards before it is logged.
    std::function<void (const std::string&, gcCard*, gcCard*)> hook;

    static std::string id (const gcCard* card) { return card ? std::to_string (card->live.id) : "null"; }

private:
    struct Entry
    {
        EventLog* log;
        const char* name;
    };
    std::vector<std::unique_ptr<Entry>> entries;

    Entry* entry (const char* name)
    {
        entries.push_back (std::make_unique<Entry> (Entry {this, name}));
        return entries.back ().get ();
    }
    void listenCards (int event, const char* name)
    {
        listen (event, entry (name), +[] (void* e, gcCard* card) {
            Entry* en = static_cast<Entry*> (e);
            if (en->log->hook)
                en->log->hook (en->name, card, nullptr);
            en->log->events.push_back (std::string (en->name) + " " + id (card));
        });
    }
    void listenPair (int event, const char* name)
    {
        listen (event, entry (name), +[] (void* e, gcCard* a, gcCard* b) {
            Entry* en = static_cast<Entry*> (e);
            if (en->log->hook)
                en->log->hook (en->name, a, b);
            en->log->events.push_back (std::string (en->name) + " " + id (a) + " " + id (b));
        });
    }
    void listenPlain (int event, const char* name)
    {
        listen (event, entry (name), +[] (void* e) {
            Entry* en = static_cast<Entry*> (e);
            en->log->events.push_back (en->name);
        });
    }
};

// A card's value and its description record: how the level file places a
// card, which cards lie under and over it, and the flags play changes.
#pragma once

#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/math.h"

// -1: no value. 0..51: suit x 13 + rank; rank index 0..12 = 2 .. 10, jack,
// queen, king, ace; suit 0..3 = spade, club, heart, diamond. The value is
// also the sheet frame of the card's face.
using gCardValue = int32_t;

inline constexpr gCardValue kNoCardValue = -1;

// True for -1..51, the values a card can hold.
inline bool isCardValue (int value)
{
    return value >= -1 && value <= 51;
}

struct gCardInfo
{
    bool isSpecial = false; // must be removed to win
    bool bonus = false;     // carries a bonus
    bool jokered = false;   // a joker lies on it: it matches anything
    bool selected = false;  // pairs: the current selection
    bool hovered = false;   // the pointer was over it at the last hover test
    bool flying = false;    // one of its flights runs
    bool removed = false;   // out of play
    bool faceUp = false;    // no card lies on it
    int32_t id = -1;        // unique within the level
    int32_t zLayer = 0;     // higher is drawn later (on top)
    gCardValue value = kNoCardValue;
    ZS_VECTOR2f position;   // centre, board coordinates
    float angle = 0.0f;     // radians, in the plane
    std::vector<int32_t> under; // ids of the cards this one lies on
    std::vector<int32_t> over;  // ids of the cards lying on this one

    gCardInfo () = default;
    gCardInfo (const gCardInfo& other) = default;
    // Copies every field, but the value only when other has one (not -1).
    gCardInfo& operator= (const gCardInfo& other);

    // Back to the constructor's state.
    void reset ();

    // Reads a level file's "card" element: "id", "zLayer", "x", "y",
    // "angle" (degrees), "assignedValue" (0 when absent, -1 for none; a
    // number outside -1..51 reads as -1), "isSpecial", then the "under" and
    // "over" children; faceUp := nothing over it. Other flags are left
    // alone. Always true.
    bool load (const pugi::xml_node& card);
};

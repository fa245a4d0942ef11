// The level's score window (the pass word, the bowling word, a bonus text)
// and the finish panel (the level's stored and new results). The gameplay
// hands them what to show.
#pragma once

#include <string>

#include "engine/ui/window.h"

class KT_WINDOW_LEVEL_SCORE : public ZCWindow
{
public:
    KT_WINDOW_LEVEL_SCORE () = default;

    void setBonusText (const std::wstring& text) { bonusText = text; }
    // The level's result (0 strike, 1 spare, 2 open) and the special cards removed.
    void setBowlingWord (int result, int removed)
    {
        bowlingResult = result;
        removedCount = removed;
    }

    void onButton (int) override {}

    std::wstring bonusText;
    int bowlingResult = -1;
    int removedCount = 0;
};

class KT_FINISH_PANEL : public ZCWindow
{
public:
    KT_FINISH_PANEL () = default;

    void setBowlingWord (int result, int removed)
    {
        bowlingResult = result;
        removedCount = removed;
    }
    // The level's stored result and the one just played, as score texts.
    void setTexts (const std::wstring& stored, const std::wstring& played)
    {
        storedText = stored;
        playedText = played;
    }

    void onButton (int) override {}

    int bowlingResult = -1;
    int removedCount = 0;
    std::wstring storedText;
    std::wstring playedText;
};

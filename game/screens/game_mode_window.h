// Normal or hard mode ("mode_select"), with the player's total score in each.
// A hard mode that the player has not opened yet shows its lock notice.
#pragma once

#include <string>

#include "engine/core/notifier.h"
#include "engine/ui/window.h"
#include "game/screens/tutorial_switches.h"

class KT_WINDOW_GAME_MODE : public ZCWindow, public ZEK::gListener
{
public:
    // The controls in mode_select.xml.
    enum Control { kBack = 1, kNormal = 2, kHard = 3, kScoreNormal = 4, kScoreHard = 5 };

    // Joins the services' bus for the tutorial's steps.
    KT_WINDOW_GAME_MODE ();
    ~KT_WINDOW_GAME_MODE () override;

    // With a current player: labels 4 and 5 show the totals of normal and
    // hard mode through their first texts (as they stand unless they take
    // exactly one int), then the tutorial's first step unless passed.
    void onShowBegin () override;
    // The main menu after back (1), else the pack window.
    void onHideBegin () override;
    // 1 back; 2 normal mode; 3 hard mode or, while it is locked, the notice
    // "mode_select_pack_lock" (any click on it hides it). Without a current
    // player 2 and 3 do nothing.
    void onButton (int controlId) override;

    bool backToMenu = true;
    std::wstring easyFormat;
    std::wstring hardFormat;
    gcTutorialSwitches switches;

private:
    void showScore (int labelId, std::wstring& format, int score);
    void onStepStarted (ZCTutorialStep* step);
    void onStepCompleted (ZCTutorialStep* step);
    void onStepEnded (ZCTutorialStep* step);
    static void onNoticeClicked (void* notice, int controlId);
};

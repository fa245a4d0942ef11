// The pause menu of a running level: resume, restart, options, back to the
// levels and back to the main menu, the leaving ones after a confirmation.
// The level hears of it only through the level actions gcGame::runLevelAction runs.
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_PAUSE : public ZCWindow
{
public:
    // The pause menu's buttons in gameplay_pause.xml.
    enum Control { kResume = 1, kRestart = 2, kOptions = 3, kLevels = 4, kMainMenu = 5 };

    KT_WINDOW_PAUSE () = default;
    ~KT_WINDOW_PAUSE () override;

    // Pauses the level.
    void onShowBegin () override;
    // The last click's command: 1 resume, 2 restart, 4 back to the levels
    // (then the interstitial), 5 back to the main menu; nothing for others.
    void onHidden () override;
    // 1 hides; 3 shows "options" over the window; 2, 4 and 5 ask their
    // confirmation ("gameplay_restart_confirm", "gameplay_levels_confirm",
    // "gameplay_menu_confirm"), whose yes hides the window; a confirmation
    // that cannot be shown hides it at once. With the command line's "level"
    // (one level file played directly) 2, 4 and 5 are no click at all.
    void onButton (int controlId) override;

    int clickedId = 0;

private:
    void confirm (const char* windowName);
    static void onChoice (void* self, bool yes);
};

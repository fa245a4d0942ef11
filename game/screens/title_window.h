// The main menu ("title") and the greeting bar above it ("title_top"). The
// bar and the logo ("title_logo") open and close with the menu.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/ui/window.h"

class ZCFont;

class KT_WINDOW_TITLE : public ZCWindow
{
public:
    // The menu's buttons in title.xml.
    enum Control { kPlay = 1, kOptions = 2, kExit = 3, kTrophies = 4, kHelp = 5, kPlayers = 6, kShop = 7, kOffers = 8 };

    ~KT_WINDOW_TITLE () override;

    // Shows "title_top" and "title_logo".
    void onShowBegin () override;
    // Hides them.
    void onHideStarted () override;
    // 1 play, 2 options, 3 exit, 4 trophies, 5 help, 6 players, 7 shop,
    // 8 offers. Play, options and shop ask for a name while no player is
    // current; options, trophies and shop do nothing while their window is
    // not there.
    void onButton (int controlId) override;

    // "title_exit"; its yes ends the run.
    static void confirmExit (ZCWindowManager* windows);

private:
    // The window shown once a player was made from the name dialog.
    std::string followUp;

    // "title", "title_top" and "title_logo" hidden.
    void leave ();
    void askName (const char* next);
    static void onName (void* self, bool ok, std::wstring text);
    static void onExitChoice (void* context, bool yes);
};

class KT_WINDOW_TITLE_TOP : public ZCWindow
{
public:
    // The greeting bar's controls in title_top.xml.
    enum Control { kChangePlayer = 1, kExit = 3 };

    ~KT_WINDOW_TITLE_TOP () override;

    // The greeting over the base drawing (with a big font only).
    void draw () override;
    // The greeting turns to the highlight while the mouse is strictly inside
    // the area under element 1 (with both fonts only).
    ZEK::ZS_GUI_EVENT_RECORD* onMouseMove () override;
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // Attributes "text_color", "text_color_highlight" (hexadecimal ARGB),
    // "font_big", "font_med" (font library names), "shift_x", "shift_y".
    void onSettings (const pugi::xml_node& settings) override;
    // A modal window covers the bar: back to the plain colour.
    void onInputDisabled () override;
    // The greeting follows the current player.
    void onRefresh () override;
    void onResourcesLoaded () override;
    // 3 asks whether to exit, as the title's button does.
    void onButton (int controlId) override;

    // The greeting as drawn: the player's name put in when the format takes
    // exactly one text, else the format as it stands.
    std::wstring greetingText () const;

    ZS_COLORb textColor {0xFFFFFFFFu};
    ZS_COLORb highlightColor {0xFFFF0000u};
    std::string bigFontName;
    std::string medFontName;
    ZCFont* bigFont = nullptr;
    ZCFont* medFont = nullptr;
    ZS_TRANSFORM* anchor = nullptr; // element 1's; null without it
    std::wstring greeting;
    std::wstring playerName;
    std::wstring changePlayerText;
    ZS_COLORb currentColor {0xFFFFFFFFu};
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    int shiftX = 0;
    int shiftY = 0;

private:
    bool withName = false; // the greeting is the format with a name
};

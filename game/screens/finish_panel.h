// The level's score window (a bowling word or a bonus text, shown for one
// open-close cycle) and the finish panel (the level's number, its stored and
// new results and what the pack still lacks, with next, restart and close).
// The gameplay hands them what to show; they talk back to the level only
// through the level actions gcGame::runLevelAction runs.
#pragma once

#include <map>
#include <string>

#include "engine/ui/window.h"

// Settings shared by both windows: "word_strike", "word_spare" and
// "word_other" name the localised words; "word_other" is a format taking
// the count. The level score also reads "sound_strike", "sound_spare",
// "sound_other", "sound_bonus" and "particles" (an effect of the services'
// particle library that moves with the window).
class KT_WINDOW_LEVEL_SCORE : public ZCWindow
{
public:
    // The notice's label in gameplay_score.xml.
    enum Control { kText = 1 };

    KT_WINDOW_LEVEL_SCORE () = default;
    // Takes the effect off the window's transform, which goes with the
    // window while the library keeps the effect.
    ~KT_WINDOW_LEVEL_SCORE () override;

    // Label 1 shows the text; the sound becomes "sound_bonus".
    void setBonusText (const std::wstring& text);
    // kind 0 strike, 1 spare, 2 other (the word's format with count); label
    // 1 shows the word and the sound becomes the kind's. Any other kind:
    // an empty text, the sound as it was.
    void setBowlingWord (int kind, int count);

    // The key/value children; the first of equal keys wins.
    void onSettings (const pugi::xml_node& settings) override;
    // Blocks the level's input.
    void onShowBegin () override;
    // Plays the sound and starts the effect.
    void onShowStarted () override;
    // Hides itself at once: the close animation follows the open one.
    void onShown () override;
    // Unblocks the input, then takes the hidden callback and calls it: a
    // window queued twice before it hid (a bonus text, then the level's
    // end) runs what the level's end asked for once.
    void onHidden () override;
    void onButton (int) override {}

    std::map<std::string, std::string> settings;
    std::string soundName;
};

class KT_FINISH_PANEL : public ZCWindow
{
public:
    // The controls in gameplay_finish.xml.
    enum Control
    {
        kNext = 1, kRestart = 2, kLevels = 3, kBowlingWord = 4, kLevel = 5, kBest = 6,
        kNow = 7, kMissing = 8
    };

    KT_FINISH_PANEL () = default;
    ~KT_FINISH_PANEL () override;

    // Label 4: the bowling word, as the level score shows it.
    void setBowlingWord (int kind, int count);
    // Label 5 the level's number, labels 6 and 7 the two texts (the level's
    // stored result and the one just played), each through its label's
    // first text used as a format.
    void setTexts (const std::wstring& first, const std::wstring& second);

    void onSettings (const pugi::xml_node& settings) override;
    // Blocks the input; on the current pack's last level with score still
    // missing (none without a current player), label 8 shows it and the
    // next button is disabled, else label 8 is hidden and the button enabled.
    // Without a current pack both stay as they were.
    void onShowBegin () override;
    // Unblocks the input, then the last click's command: 1 next level, 2
    // restart, 3 resume and back to the levels. Then the resources go.
    void onHidden () override;
    // 2 hides; 1 and 3 hide unless the command line has "level" (one level
    // file played directly), when they are no click at all.
    void onButton (int controlId) override;

    int clickedId = 0;
    // Each label's first text, kept the first time it is filled.
    std::wstring levelFormat;
    std::wstring firstFormat;
    std::wstring secondFormat;
    std::wstring missingFormat;
    std::map<std::string, std::string> settings;
};

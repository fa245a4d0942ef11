// Where the user is among the pages of a paged grid: a row of dots, one per
// page (the current one from the first frame of a two-frame texture, the
// others from the second), and the GUI widget that puts such a row between
// a previous and a next button.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/ui/gui_object.h"

namespace ZEK
{
class G_SPRITE;
class ZC_GUI_BUTTON5;
}

class ZCPageDots
{
public:
    ZEK::G_SPRITE* sprite;     // owned; two frames side by side
    ZS_TRANSFORM anchor;       // where the row is drawn
    unsigned pageCount = 0;
    unsigned currentPage = 0;

    // Acquires nothing.
    ZCPageDots ();
    explicit ZCPageDots (const std::string& textureName);
    ~ZCPageDots ();
    ZCPageDots (const ZCPageDots&) = delete;
    ZCPageDots& operator= (const ZCPageDots&) = delete;

    // A texture held is given back and the new one acquired.
    void setTexture (const std::string& name);
    // The texture; a dot is half its width wide, anchored middle left.
    void restoreResources ();
    void releaseResources ();

    // Negative counts become 0.
    void setPageCount (int count);
    int getPageCount () const { return int (pageCount); }
    int getCurrentPage () const { return int (currentPage); }
    // Only a page within 0..pageCount-1 is taken.
    void setCurrentPage (int page);
    void next () { setCurrentPage (int (currentPage) + 1); }
    void previous () { setCurrentPage (int (currentPage) - 1); }
    void setParentTransform (ZS_TRANSFORM* parent) { anchor.parent = parent; }
    void setPosition (float x, float y) { anchor.setPosition (x, y, 0.0f); }

    // Nothing below two pages. Otherwise the dots side by side from
    // X - width x (pageCount div 2), X and Y the anchor's world position:
    // an even count is centred on X, an odd one lies half a dot right.
    void draw ();
};

// "PAGE_NUMBER": page dots with a previous and a next button (either may be
// missing). The buttons are no children in the GUI tree: their transforms
// hang under the widget's, and the widget forwards every pass to them.
class ZCGUI_PageNumber : public ZEK::ZC_GUI_OBJECT
{
public:
    using ClickFunction = void (*) (void* context);

    struct Parts
    {
        ZCPageDots dots;                          // anchored under the widget's transform
        ZEK::ZC_GUI_BUTTON5* previous = nullptr;  // owned; may be null
        ZEK::ZC_GUI_BUTTON5* next = nullptr;      // owned; may be null
        void* context = nullptr;
        ClickFunction function = nullptr;
    };

    ZCGUI_PageNumber (int id, const std::string& dotsTexture);
    ~ZCGUI_PageNumber () override;

    // Takes the buttons (either may be null; ones held before are deleted),
    // hangs them under the widget's transform and sets their states.
    void setButtons (ZEK::ZC_GUI_BUTTON5* previous, ZEK::ZC_GUI_BUTTON5* next);
    ZEK::ZC_GUI_BUTTON5* getPreviousButton () const { return parts->previous; }
    ZEK::ZC_GUI_BUTTON5* getNextButton () const { return parts->next; }
    ZCPageDots& getDots () { return parts->dots; }

    // The dots' count or page, then the buttons' states.
    void setPageCount (int count);
    void setCurrentPage (int page);
    int getPageCount () const { return parts->dots.getPageCount (); }
    int getCurrentPage () const { return parts->dots.getCurrentPage (); }
    // Called after a button stepped the dots; the function may be null.
    void setClickCallback (void* context, ClickFunction function);

    // The pass on previous, then on next: the widget's own record when
    // either reports, else null.
    ZEK::ZS_GUI_EVENT_RECORD* update () override;
    // The dots, then each button; only while visible.
    void draw () override;
    // A click on previous steps the dots back, on next on; then the buttons'
    // states and the click callback, and the widget's own record (no event
    // of its own). Without a click: null.
    ZEK::ZS_GUI_EVENT_RECORD* onKeyUp () override;
    ZEK::ZS_GUI_EVENT_RECORD* onKeyDown () override;
    ZEK::ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The dots and both buttons together.
    void restoreResources () override;
    void releaseResources () override;
    // The buttons only; the dots keep full alpha.
    void setAlpha (float value) override;

private:
    // Next disabled on the last page, previous on the first, each enabled
    // otherwise; a button whose state changes gets a mouse-move pass.
    void updateButtons ();
    ZEK::ZS_GUI_EVENT_RECORD* forward (ZEK::ZS_GUI_EVENT_RECORD* (ZEK::ZC_GUI_OBJECT::*pass) ());

    Parts* parts;
};

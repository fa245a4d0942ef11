/*
 * Drives the paged help text. Loading reads the pages and attaches them to the window, the loaded
 * GUI then supplies the arrows and page number, and from there clicks and finished slides both end
 * in showArrows.
 */
#include "game/screens/help_window.h"

#include "engine/ui/gui_object.h"
#include "engine/ui/page_number.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"
#include "game/screens/window_grid.h"

KT_WINDOW_HELP::~KT_WINDOW_HELP ()
{
    // The flag is set only after addObject, so a description without pages has nothing to remove.
    if (hasPages)
        removeObject (&pages);
}

void KT_WINDOW_HELP::onLoad (const pugi::xml_node& root)
{
    const pugi::xml_node layout = root.child ("gPages");
    if (!layout)
        return;
    pages.load (layout, gcServices::getTextTable ());
    pages.setDelegate (this);
    placeGrid (pages, layout, &windowTransform->transform);
    pageNumberId = layout.attribute ("gui").as_int (-1);
    addObject (&pages);
    hasPages = true;
}

void KT_WINDOW_HELP::onGuiLoaded (const pugi::xml_node&)
{
    showArrows (pages.getCurrentPage ());
    pages.setPageNumber (dynamic_cast<ZCGUI_PageNumber*> (gui->findById (pageNumberId)));
}

void KT_WINDOW_HELP::onButton (int controlId)
{
    switch (controlId)
    {
    case kClose: ZCWindowManager::hideWindow (*this, false); break;
    case kPrevious:
        // The slide has only begun, so the arrows follow its target page; a refused slide leaves
        // them alone.
        if (pages.slidePrevious ())
            showArrows (pages.slideEffect.targetPage);
        break;
    case kNext:
        if (pages.slideNext ())
            showArrows (pages.slideEffect.targetPage);
        break;
    default: break;
    }
}

ZCPagesItem* KT_WINDOW_HELP::createItem (const pugi::xml_node&, int)
{
    return nullptr;
}

void KT_WINDOW_HELP::onPageChanged (int page)
{
    showArrows (page);
}

void KT_WINDOW_HELP::showArrows (int page)
{
    // With 3 pages, page 0 shows only next, page 1 both and page 2 only previous; with one page or
    // none both are hidden.
    if (ZEK::ZC_GUI_OBJECT* previous = gui->findById (kPrevious))
        previous->setVisible (page > 0);
    if (ZEK::ZC_GUI_OBJECT* next = gui->findById (kNext))
        next->setVisible (page + 1 < pages.getPageCount ());
}

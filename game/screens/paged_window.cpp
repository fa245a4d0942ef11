/*
 * Ties a paged grid to its window's arrows and page dots. A derived screen loads the grid through
 * loadGrid or loadGridFromFile, which make it a child object, and passes its clicks to turnPage.
 * Because the window is the grid's delegate, a page change comes back through onPageChanged, which
 * updates the arrows and then the dots. Swiping and arrows exclude each other: onGuiLoaded picks
 * one by platform, and updateArrows does nothing while swiping is on.
 */
#include "game/screens/paged_window.h"

#include "engine/ui/button.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/page_number.h"
#include "game/app/services.h"
#include "game/screens/window_grid.h"

gcPagedWindow::gcPagedWindow () : gcPagedWindow (Arrows ()) {}

gcPagedWindow::gcPagedWindow (const Arrows& arrows) : arrows (arrows)
{
    pages.setDelegate (this);
}

gcPagedWindow::~gcPagedWindow ()
{
    removeObject (&pages);
}

void gcPagedWindow::draw ()
{
    ZCWindow::draw ();
    if (dots)
        dots->draw ();
}

void gcPagedWindow::onGuiLoaded (const pugi::xml_node&)
{
    const bool touch = gcServices::isMobilePlatform ();
    pages.setSwipeEnabled (touch);
    for (int id : {arrows.previous, arrows.next})
    {
        if (id == 0)
            continue;
        if (arrows.style == Arrows::LOOK_ONLY)
        {
            if (touch)
                ZEK::hideGuiButton (gui, id);
            else
                ZEK::showGuiButton (gui, id);
        }
        else if (ZEK::ZC_GUI_OBJECT* arrow = gui->findById (id))
            arrow->setVisible (!touch);
    }
}

void gcPagedWindow::onSettings (const pugi::xml_node& settings)
{
    // The number of dots is the grid's page count at this moment, so the grid has to be loaded
    // before the settings are read.
    if (std::unique_ptr<ZCPageDots> made = makePageDots (settings, &windowTransform->transform, pages.getPageCount ()))
        dots = std::move (made);
}

void gcPagedWindow::onRefresh ()
{
    pages.refreshItems ();
}

// The dots are no child object: the window's own pass does not reach them.
void gcPagedWindow::onResourcesLoaded ()
{
    if (dots)
        dots->restoreResources ();
}

void gcPagedWindow::onResourcesUnloaded ()
{
    if (dots)
        dots->releaseResources ();
}

void gcPagedWindow::onPageChanged (int page)
{
    updateArrows ();
    if (dots)
        dots->setCurrentPage (page);
}

void gcPagedWindow::updateArrows ()
{
    if (pages.isSwipeEnabled ())
        return;
    // Both directions are worked out first, so one loop serves both arrows. On the first of three
    // pages, next is on and previous is off.
    const struct
    {
        int id;
        bool on;
    } states[] = {{arrows.next, pages.hasNextPage ()}, {arrows.previous, pages.hasPreviousPage ()}};
    for (const auto& arrow : states)
    {
        if (arrow.id == 0)
            continue;
        if (arrows.style == Arrows::ENABLED_FLAG)
        {
            if (arrow.on)
                ZEK::enableGuiButton (gui, arrow.id);
            else
                ZEK::disableGuiButton (gui, arrow.id);
        }
        else if (auto* button = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (gui->findById (arrow.id)))
        {
            if (arrow.on)
                button->enable ();
            else
                button->disable ();
            // An arrow enabled under the pointer takes its hover look at once.
            button->dispatchMouseMove ();
        }
    }
}

bool gcPagedWindow::loadGrid (const pugi::xml_node& root)
{
    const pugi::xml_node layout = root.child ("gPages");
    if (!layout)
        return false;
    pages.load (layout, nullptr);
    placeGrid (pages, layout, &windowTransform->transform);
    addObject (&pages);
    return true;
}

bool gcPagedWindow::loadGridFromFile (const pugi::xml_node& root)
{
    if (!loadGridFile (pages, root.child ("gPages"), &windowTransform->transform))
        return false;
    addObject (&pages);
    return true;
}

bool gcPagedWindow::turnPage (int controlId)
{
    // Id 0 means "no arrow". Without this test a control numbered 0 would match an arrow left at
    // its default and turn the page.
    if (controlId == 0)
        return false;
    if (controlId == arrows.previous)
        pages.slidePrevious ();
    else if (controlId == arrows.next)
        pages.slideNext ();
    else
        return false;
    return true;
}

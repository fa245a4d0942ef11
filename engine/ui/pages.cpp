/*
 * Builds a paged grid from an XML layout and runs it. readLayout creates the items and addItem
 * hangs each under one container transform, so the slide effect turns pages by moving that
 * transform alone. Drawing goes through a container of borrowed GUI roots, while mouse passes go
 * to the slide effect first and then to the current page's items. When the pages come to rest,
 * onPageChanged updates currentPage, the delegate and the dots. Cells get their positions in
 * layout, which activate calls, so a grid freshly filled by readLayout needs activate before it is
 * shown.
 */
#include "engine/ui/pages.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/page_number.h"
#include "engine/ui/window.h"

namespace
{
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kCellHotSpot = 4; // items are placed by their centres

// A grid's extent along one axis: count cells of size with interval
// between them, in 64 bits (the counts, sizes and intervals come from the
// data) and held to the int range.
int gridExtent (int count, int size, int interval)
{
    // Three cells of 100 with interval 10 give 300 + 20 = 320. A count of 0 leaves minus one
    // interval, so the result can be negative.
    const int64_t extent = int64_t (count) * size + (int64_t (count) - 1) * interval;
    return int (std::clamp<int64_t> (extent, INT_MIN, INT_MAX));
}

// The logical screen of the windows (ZCWindow::setScreenSize), the same on
// every machine, never the desktop's size.
ZS_VECTOR2f logicalScreenSize ()
{
    return ZS_VECTOR2f (float (ZCWindow::screenWidth ()), float (ZCWindow::screenHeight ()));
}

// The blank-separated pieces of text (runs of blanks count once).
std::vector<std::string> numberPieces (const char* text)
{
    std::vector<std::string> out;
    std::string piece;
    for (const char* c = text; c && *c; ++c)
    {
        // isspace is undefined for negative values other than EOF, which a plain char can hold for
        // bytes above 127, hence the cast.
        if (std::isspace (static_cast<unsigned char> (*c)))
        {
            if (!piece.empty ())
                out.push_back (piece);
            piece.clear ();
        }
        else
            piece += *c;
    }
    // Text that does not end in a blank leaves its last piece open; it is added here. A null text
    // reaches this point with nothing collected.
    if (!piece.empty ())
        out.push_back (piece);
    return out;
}

// The first count numbers of text (C locale); false when it has fewer.
bool readFloats (const char* text, float* out, size_t count)
{
    // out is written only after the count is known to suffice, so a caller's values survive a
    // short text. Pieces beyond count are ignored.
    const std::vector<std::string> pieces = numberPieces (text);
    if (pieces.size () < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        out[i] = ZEK::stringToFloat (pieces[i]);
    return true;
}
}

// ZCPagesItem

ZCPagesItem::ZCPagesItem (const pugi::xml_node& node, const ZCTextTable* table)
{
    load (node, table);
}

ZCPagesItem::~ZCPagesItem ()
{
    delete gui;
}

// Each part is optional and an absent one leaves what the item already holds, so a second load can
// replace the GUI and keep the size.
void ZCPagesItem::load (const pugi::xml_node& node, const ZCTextTable* table)
{
    if (pugi::xml_attribute attribute = node.attribute ("size"))
    {
        const std::vector<std::string> pieces = numberPieces (attribute.value ());
        // A size with a single number is ignored as a whole; the old one stays.
        if (pieces.size () >= 2)
            size = ZS_POINTi (ZEK::stringToInt (pieces[0]), ZEK::stringToInt (pieces[1]));
    }
    if (pugi::xml_node description = node.child ("GUI"))
    {
        delete gui;
        gui = new ZEK::ZC_GUI_CONTAINER;
        // With the root under the item's transform, moving the item or the pages' container
        // carries the widgets along without touching them.
        gui->root->transform->parent = &transform;
        ZEK::loadGui (gui, description, nullptr);
        ZEK::localizeGui (gui->root, table);
    }
    if (pugi::xml_node property = node.child ("property"))
        properties.loadFromXml (property);
}

// The numbered interface through which ZCPages drives its items. Width and height are asked for
// this way by layout and by onKeyUp too, so a derived item can override message and answer with a
// size other than the field.
int ZCPagesItem::message (int code, float x, float y, float, intptr_t extra)
{
    switch (code)
    {
    case ZEK::MSG_UPDATE:
        update ();
        return 0;
    case ZEK::MSG_DRAW:
        draw ();
        return 0;
    case ZEK::MSG_SET_POSITION:
        transform.setPosition (x, y, 0.0f);
        return 1;
    case ZEK::MSG_GET_WIDTH:
        return size.x;
    case ZEK::MSG_GET_HEIGHT:
        return size.y;
    case ZEK::MSG_SET_PARENT:
        transform.parent = reinterpret_cast<ZS_TRANSFORM*> (extra);
        return 0;
    case ZEK::MSG_MOUSE_DOWN:
        return onKeyDown (int (extra));
    case ZEK::MSG_MOUSE_UP:
        return onKeyUp (int (extra));
    case ZEK::MSG_MOUSE_MOVE:
        return onMouseMove ();
    case ZEK::MSG_ACTIVATE:
        activate ();
        return 1;
    case ZEK::MSG_DEACTIVATE:
        deactivate ();
        return 1;
    case ZEK::MSG_REFRESH:
        refresh ();
        return 1;
    default:
        return 0;
    }
}

ZCPropertyValue& ZCPagesItem::getProperty (const std::string& key)
{
    return properties.get (key);
}

ZCPropertyValue& ZCPagesItem::getPropertyConst (const std::string& key)
{
    return properties.get (key);
}

void ZCPagesItem::activate ()
{
    if (gui)
        gui->restoreResources ();
}

void ZCPagesItem::deactivate ()
{
    if (gui)
        gui->releaseResources ();
}

void ZCPagesItem::draw ()
{
    if (gui)
        gui->draw ();
}

int ZCPagesItem::onKeyUp (int)
{
    if (!gui)
        return 0;
    // A widget that reports the release settles it before the cell's rectangle is looked at.
    if (gui->onKeyUp ())
        return ZEK::MSG_RESULT_STOP;
    ZS_TRANSFORM world;
    gui->root->transform->compose (world);
    const int width = message (ZEK::MSG_GET_WIDTH, 0.0f, 0.0f, 0.0f, 0);
    const int height = message (ZEK::MSG_GET_HEIGHT, 0.0f, 0.0f, 0.0f, 0);
    // The halves are whole numbers: a width of 101 puts the left edge at centre - 50 and the right
    // edge at centre + 51.
    const float left = world.position.x - float (width / 2);
    const float top = world.position.y - float (height / 2);
    const ZCInput* input = ZCInput::instance ();
    const float x = input ? float (input->mousePosition.x) : 0.0f;
    const float y = input ? float (input->mousePosition.y) : 0.0f;
    // Both edges count, so with interval 0 a pointer exactly on a shared edge lies in two cells;
    // ZCPages::onKeyUp then gives the click to the earlier item.
    const bool inside = left <= x && x <= left + float (width) && top <= y && y <= top + float (height);
    return inside ? ZEK::MSG_RESULT_STOP : 0;
}

int ZCPagesItem::onKeyDown (int)
{
    if (gui)
        gui->onKeyDown ();
    return 0;
}

int ZCPagesItem::onMouseMove ()
{
    if (gui)
        gui->onMouseMove ();
    return 0;
}

// ZCPages

ZCPages::ZCPages ()
{
    slideEffect.setDelegate (this);
    slideEffect.setTarget (&container);
}

ZCPages::~ZCPages ()
{
    // The container borrows roots that the items own, so it has to let go of them before the items
    // delete their GUIs.
    gui.clear ();
    for (ZCPagesItem* item : items)
        delete item;
}

int ZCPages::message (int code, float, float, float, intptr_t extra)
{
    // Only update and the keys answer; the rest report nothing.
    switch (code)
    {
    case ZEK::MSG_UPDATE: return update ();
    case ZEK::MSG_MOUSE_DOWN: return onKeyDown (int (extra));
    case ZEK::MSG_MOUSE_UP: return onKeyUp (int (extra));
    case ZEK::MSG_DRAW: draw (); break;
    case ZEK::MSG_MOUSE_MOVE: onMouseMove (); break;
    case ZEK::MSG_ACTIVATE: activate (); break;
    case ZEK::MSG_DEACTIVATE: deactivate (); break;
    default: break;
    }
    return 0;
}

// Draws the merged container and not item by item: ZCPagesItem::draw is not called on this path,
// so what a cell shows has to be in its GUI tree.
void ZCPages::draw ()
{
    gui.draw ();
}

int ZCPages::update ()
{
    for (ZCPagesItem* item : items)
        item->message (ZEK::MSG_UPDATE, 0.0f, 0.0f, 0.0f, 0);
    slideEffect.message (ZEK::MSG_UPDATE, 0.0f, 0.0f, 0.0f, 0);
    return 1;
}

int ZCPages::pageBegin () const
{
    // Page 2 with 6 cells per page and 14 items begins at 12; pageEnd gets 18 and clamps it to 14.
    // Both ends are held to the list, so loops over the page can index without a check, and
    // itemsPerPage 0 gives an empty range.
    const int64_t begin = int64_t (currentPage) * int64_t (itemsPerPage);
    return int (std::clamp<int64_t> (begin, 0, int64_t (items.size ())));
}

int ZCPages::pageEnd () const
{
    const int64_t end = int64_t (pageBegin ()) + int64_t (itemsPerPage);
    return int (std::clamp<int64_t> (end, 0, int64_t (items.size ())));
}

int ZCPages::onKeyDown (int key)
{
    if (key != kLeftButton && key != kRightButton)
        return 0;
    // The effect's answer is not looked at. Whether the press becomes a swipe or a click is
    // settled on release, so the items get it as well.
    slideEffect.message (ZEK::MSG_MOUSE_DOWN, 0.0f, 0.0f, 0.0f, key);
    for (int i = pageBegin (), end = pageEnd (); i < end; ++i)
        if (items[size_t (i)]->message (ZEK::MSG_MOUSE_DOWN, 0.0f, 0.0f, 0.0f, key) == ZEK::MSG_RESULT_STOP)
            return ZEK::MSG_RESULT_STOP;
    return 0;
}

int ZCPages::onKeyUp (int key)
{
    if (key != kLeftButton && key != kRightButton)
        return 0;
    // Asked before the items because a swipe can end with the pointer over a cell, which would
    // otherwise take the release as a click.
    if (slideEffect.message (ZEK::MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f, key) == ZEK::MSG_RESULT_STOP)
        return 0;
    for (int i = pageBegin (), end = pageEnd (); i < end; ++i)
    {
        ZCPagesItem* item = items[size_t (i)];
        if (item->message (ZEK::MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f, key) != ZEK::MSG_RESULT_STOP)
            continue;
        // The item is used again after this call, so the delegate must not delete it while
        // handling the click.
        if (delegate)
            delegate->onItemClicked (item);
        onItemClicked (item);
        return 1;
    }
    return 0;
}

int ZCPages::onMouseMove ()
{
    slideEffect.message (ZEK::MSG_MOUSE_MOVE, 0.0f, 0.0f, 0.0f, 0);
    // A plain item answers 0 to a move, so the pass goes on to the rest of the page and widgets in
    // other cells can notice that the pointer left them.
    for (int i = pageBegin (), end = pageEnd (); i < end; ++i)
        if (items[size_t (i)]->message (ZEK::MSG_MOUSE_MOVE, 0.0f, 0.0f, 0.0f, 0) == ZEK::MSG_RESULT_STOP)
            return ZEK::MSG_RESULT_STOP;
    return 0;
}

void ZCPages::load (const pugi::xml_node& layout, const ZCTextTable* table)
{
    readLayout (layout, table);
}

void ZCPages::loadFromResource (const std::string& name)
{
    pugi::xml_document* document = g_repository ? g_repository->acquireXml (name.c_str ()) : nullptr;
    ZEK::checkXmlLoaded (document, name.c_str ());
    // The items are built from nodes of this document, which is given back right afterwards, so an
    // item has to copy what it needs and keep no node.
    readLayout (document->document_element (), nullptr);
    g_repository->release (document);
}

void ZCPages::readLayout (const pugi::xml_node& description, const ZCTextTable* table)
{
    // An absent attribute leaves the field as it was; the result tells whether one was there.
    auto integer = [&description] (const char* name, int& out) {
        const pugi::xml_attribute attribute = description.attribute (name);
        if (attribute)
            out = ZEK::stringToInt (attribute.value ());
        return bool (attribute);
    };
    // cols is handled before rows, so on a first read the page count stays 0 until rows is in. The
    // layout call matters for a grid that already has items and returns at once for an empty one.
    for (auto [name, value] : {std::pair {"cols", &cols}, std::pair {"rows", &rows}})
        if (integer (name, *value))
        {
            updatePageCount ();
            layout ();
        }
    integer ("interval_x", intervalX);
    integer ("interval_y", intervalY);
    if (pugi::xml_attribute type = description.attribute ("turn_type"))
    {
        turnType = ZCSlideEffect::parseMode (type.value ());
        slideEffect.setMode (turnType);
    }
    if (pugi::xml_attribute speed = description.attribute ("turn_speed"))
        turnSpeed = ZEK::stringToFloat (speed.value ());
    if (pugi::xml_attribute time = description.attribute ("turn_time"))
    {
        // Read after turn_speed, so when a layout gives both, the time stays and the speed ends up
        // 0.
        turnTime = ZEK::stringToFloat (time.value ());
        turnSpeed = 0.0f;
    }
    float offset[2];
    // A short one counts as absent: pages 0 apart would all lie on page 0.
    if (readFloats (description.attribute ("turn_offset").value (), offset, 2))
        pageOffset = ZS_VECTOR2f (offset[0], offset[1]);
    else
        pageOffset = logicalScreenSize ();
    float position[2];
    if (readFloats (description.attribute ("pos").value (), position, 2))
        setPosition (position[0], position[1]);
    slideEffect.setPageStep (pageOffset);
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!readFloats (description.attribute ("slide_rect").value (), rect, 4))
        std::fill (rect, rect + 4, 0.0f);
    const ZS_VECTOR2f area[2] = {ZS_VECTOR2f (rect[0], rect[1]), ZS_VECTOR2f (rect[2], rect[3])};
    slideEffect.setDragArea (area);

    // Counts items, not nodes: if the second of three elements is skipped, the third still gets
    // index and id 1. Each call starts again at 0.
    int index = 0;
    for (pugi::xml_node child = description.first_child (); child; child = child.next_sibling ())
    {
        if (child.type () != pugi::node_element)
            continue;
        ZCPagesItem* item = nullptr;
        if (delegate)
            item = delegate->createItem (child, index);
        else
        {
            // Without a delegate, null from createItem means a plain item, whereas null from a
            // delegate drops the node. The text table is handed to plain items only.
            item = createItem (child, index);
            if (!item)
                item = new ZCPagesItem (child, table);
        }
        if (!item)
            continue;
        item->id = uint32_t (index);
        ++index;
        addItem (item);
    }
}

bool ZCPages::addItem (ZCPagesItem* item)
{
    if (!item)
        return false;
    item->message (ZEK::MSG_SET_PARENT, 0.0f, 0.0f, 0.0f, reinterpret_cast<intptr_t> (&container));
    items.push_back (item);
    // The count comes first because rebuildGui may pick the current page's items through
    // itemsPerPage. The new cell is not placed here; that is left to layout.
    updatePageCount ();
    rebuildGui ();
    return true;
}

ZCPagesItem* ZCPages::getItem (int index) const
{
    if (index < 0 || size_t (index) >= items.size ())
        return nullptr;
    return items[size_t (index)];
}

void ZCPages::refreshItems ()
{
    for (ZCPagesItem* item : items)
        item->message (ZEK::MSG_REFRESH, 0.0f, 0.0f, 0.0f, 0);
}

void ZCPages::activate ()
{
    for (ZCPagesItem* item : items)
        item->message (ZEK::MSG_ACTIVATE, 0.0f, 0.0f, 0.0f, 0);
    layout ();
}

void ZCPages::deactivate ()
{
    for (ZCPagesItem* item : items)
        item->message (ZEK::MSG_DEACTIVATE, 0.0f, 0.0f, 0.0f, 0);
}

bool ZCPages::slideNext ()
{
    return slideEffect.slideNext ();
}

bool ZCPages::slidePrevious ()
{
    return slideEffect.slidePrevious ();
}

void ZCPages::setPosition (float x, float y)
{
    container.setPosition (x, y, 0.0f);
    slideEffect.setTarget (&container);
}

ZCPagesItem* ZCPages::createItem (const pugi::xml_node&, int)
{
    return nullptr;
}

void ZCPages::onSlideBegin ()
{
    if (delegate)
        delegate->onSlideBegin ();
}

void ZCPages::onPageChanged (int page)
{
    // Stored before anything else: rebuildGui finds the page's items through it, and a delegate
    // that asks getCurrentPage gets the new page.
    currentPage = page;
    // Only the page shown is drawn: the one at rest now.
    if (currentPageOnly)
        rebuildGui ();
    if (delegate)
        delegate->onPageChanged (page);
    if (pageNumber)
        pageNumber->setCurrentPage (page);
}

void ZCPages::setPageNumber (ZCGUI_PageNumber* widget)
{
    pageNumber = widget;
    if (!widget)
        return;
    // The count goes before the page. Dots refuse a page outside their count, so in the other
    // order a new widget, whose count is 0, would stay on page 0.
    widget->setPageCount (pageCount);
    widget->setCurrentPage (currentPage);
    widget->setVisible (pageCount >= 2);
    widget->setClickCallback (this, &ZCPages::onPageNumberClicked);
}

bool ZCPages::setPage (int page)
{
    if (page < 0 || page >= pageCount)
        return false;
    // currentPage is not written here; onPageChanged does that when the effect reports the page.
    return slideEffect.jumpTo (page);
}

void ZCPages::updateSlideEnabled ()
{
    // Both flags gate dragging, but slideToPageNumber looks at slideEnabled alone. With swiping
    // off, which is the default, the page-number buttons can still turn the pages.
    slideEffect.setEnabled (slideEnabled && swipeEnabled);
}

void ZCPages::setSlideEnabled (bool value)
{
    slideEnabled = value;
    updateSlideEnabled ();
}

void ZCPages::setSwipeEnabled (bool value)
{
    swipeEnabled = value;
    updateSlideEnabled ();
}

void ZCPages::setCurrentPageOnly (bool value)
{
    currentPageOnly = value;
    rebuildGui ();
}

void ZCPages::onPageNumberClicked (void* pages)
{
    // The context is the pointer setPageNumber passed. ZCPages has two bases, so it must have been
    // stored as a ZCPages pointer, not as one to a base, for this cast to hold.
    static_cast<ZCPages*> (pages)->slideToPageNumber ();
}

void ZCPages::slideToPageNumber ()
{
    // A widget detached by setPageNumber with null keeps its callback, so a click can still arrive
    // when none is stored.
    if (!pageNumber)
        return;
    // The widget has stepped its dots already: when the grid does not
    // follow, the dots go back to the page it shows.
    if (!slideEnabled || !slideEffect.slideTo (pageNumber->getCurrentPage ()))
        pageNumber->setCurrentPage (currentPage);
}

void ZCPages::updatePageCount ()
{
    const bool hasCells = cols >= 1 && rows >= 1;
    itemsPerPage = hasCells ? int (std::min<int64_t> (int64_t (cols) * int64_t (rows), INT_MAX)) : 0;
    const int64_t count = int64_t (items.size ());
    // Rounds up: 14 items at 6 per page give 19 / 6 = 3 pages, 12 give 17 / 6 = 2 and none give 0.
    // The test keeps a grid without cells from dividing by zero.
    pageCount = itemsPerPage >= 1 ? int ((count + itemsPerPage - 1) / itemsPerPage) : 0;
    slideEffect.setPageCount (pageCount);
    if (pageNumber)
    {
        pageNumber->setPageCount (pageCount);
        pageNumber->setVisible (pageCount >= 2);
    }
}

void ZCPages::layout ()
{
    if (items.empty ())
        return;
    // The first item's size stands for every cell, so items of other sizes are still spaced by
    // this one.
    const int w = items[0]->message (ZEK::MSG_GET_WIDTH, 0.0f, 0.0f, 0.0f, 0);
    const int h = items[0]->message (ZEK::MSG_GET_HEIGHT, 0.0f, 0.0f, 0.0f, 0);
    gridWidth = gridExtent (cols, w, intervalX);
    gridHeight = gridExtent (rows, h, intervalY);
    // The centre of the first cell. With 3 columns of 100 and interval 10 the grid is 320 wide, x0
    // is -160 + 50 = -110, and the columns stand at -110, 0 and 110.
    float x0 = float (-gridWidth) / 2.0f + float (w) / 2.0f;
    float y0 = float (-gridHeight) / 2.0f + float (h) / 2.0f;
    int c = 0, r = 0;
    for (ZCPagesItem* item : items)
    {
        // The wraps are made before a cell is placed, not after, so a full last page opens no
        // further one. With 2 columns and 1 row, the third item makes c reach 2, r become 1 and
        // wrap to 0, and the origin move on by one page.
        if (c == cols)
        {
            ++r;
            c = 0;
        }
        if (r == rows)
        {
            r = 0;
            c = 0;
            if (turnType == ZS_SLIDE_SETTINGS::SLIDE_VERTICAL)
                y0 += pageOffset.y;
            else
                x0 += pageOffset.x;
        }
        // The step is computed in double because interval plus size, times the column, could leave
        // the int range.
        item->message (ZEK::MSG_SET_POSITION, float ((double (intervalX) + w) * c) + x0,
                       float ((double (intervalY) + h) * r) + y0, 0.0f, 0);
        // A plain ZCPagesItem does nothing with this message; it is there for derived items that
        // have a hot spot to set.
        item->message (ZEK::MSG_SET_HOT_SPOT, 0.0f, 0.0f, 0.0f, kCellHotSpot);
        ++c;
    }
}

void ZCPages::rebuildGui ()
{
    gui.clear ();
    const int begin = currentPageOnly ? pageBegin () : 0;
    const int end = currentPageOnly ? pageEnd () : int (items.size ());
    // Items without a GUI are passed over. The roots are added with their transforms kept, since
    // each has to go on hanging under its own item.
    for (int i = begin; i < end; ++i)
        if (ZEK::ZC_GUI_CONTAINER* itemGui = items[size_t (i)]->gui)
            gui.addObjectKeepTransform (itemGui->root);
    gui.rebuildLevels ();
}

/*
 * Takes windows from loading to deletion and drives the open ones. loadWindow adds a window to the
 * owning list; show brings it into the open list, directly or through pendingOpens while a pass
 * runs; update drops it once its hide has finished and lets the next queued popup in. Window code
 * may call back into the manager, so two guards are shared: dispatching delays insertions while
 * the open list is walked by index, and holds delays deletions while a window is in use. After
 * such a call isDeleted is asked before the window is used again.
 */
#include "engine/ui/window_manager.h"

#include <algorithm>

#include "engine/io/repository.h"
#include "engine/shell/error_text.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window_registry.h"

// While a pass walks openWindows by index, shown windows wait in
// pendingOpens. A pass begun inside another (a callback that runs one) keeps
// the outer mark and leaves the opening to the outer pass.
class ZCWindowManager::Pass
{
public:
    explicit Pass (ZCWindowManager& manager) : hold (&manager), manager (manager), outer (manager.dispatching)
    {
        manager.dispatching = true;
    }
    ~Pass ()
    {
        // The mark is restored before the flush, so that a show made by an opening window's
        // callback opens at once, unless that callback runs a pass itself.
        manager.dispatching = outer;
        if (!outer)
            manager.flushPendingOpens ();
    }
    Pass (const Pass&) = delete;
    Pass& operator= (const Pass&) = delete;

private:
    // Ends after the body above: windows deleted during the pass go once
    // the opening, whose callbacks may delete them too, is done.
    Hold hold;
    ZCWindowManager& manager;
    const bool outer;
};

ZCWindowManager::Hold::Hold (ZCWindowManager* manager) : manager (manager)
{
    if (manager)
        ++manager->holds;
}

ZCWindowManager::Hold::~Hold ()
{
    if (!manager || --manager->holds > 0)
        return;
    std::vector<ZCWindow*> gone;
    // The member list is emptied before the first delete, so a hold that begins and ends inside a
    // window's destructor finds nothing to delete twice.
    gone.swap (manager->deleted);
    for (ZCWindow* window : gone)
        delete window;
}

namespace
{
pugi::xml_document* acquireDocument (const std::string& name)
{
    pugi::xml_document* const document = g_repository ? g_repository->acquireXml (name.c_str ()) : nullptr;
    ZEK::checkXmlLoaded (document, name.c_str ());
    return document;
}

void releaseDocument (pugi::xml_document* document)
{
    if (g_repository)
        g_repository->release (document);
}
}

ZCWindowManager::ZCWindowManager (Factory factory, ZCTextTable* texts) : texts (texts), factory (factory) {}

ZCWindowManager::~ZCWindowManager ()
{
    deleteAllWindows ();
}

void ZCWindowManager::setScriptCallback (void* context, ScriptCallback fn)
{
    scriptContext = context;
    scriptFunction = fn;
}

void ZCWindowManager::setClickSoundCallback (void* context, ZCWindow::ClickSoundFunction fn)
{
    clickSoundContext = context;
    clickSoundFunction = fn;
}

void ZCWindowManager::sendScript (const std::string& script)
{
    if (scriptFunction)
        scriptFunction (scriptContext, script);
}

bool ZCWindowManager::loadWindowList (const std::string& listName)
{
    if (!factory)
        return false;
    pugi::xml_document* const list = acquireDocument (listName);
    // The child nodes belong to the list document, so it is released after the loop. A description
    // that yields no window does not stop the loop.
    for (pugi::xml_node child = list->document_element ().first_child (); child; child = child.next_sibling ())
        if (pugi::xml_attribute file = child.attribute ("file"))
            loadWindow (file.value ());
    releaseDocument (list);
    return true;
}

ZCWindow* ZCWindowManager::loadWindow (const std::string& descriptionName)
{
    pugi::xml_document* const document = acquireDocument (descriptionName);
    // The factory is asked when the registry gives no window. Both read the document while making
    // one, so it is released after them.
    ZCWindow* window = createRegisteredWindow (document);
    if (!window && factory)
        window = factory (document);
    releaseDocument (document);
    if (!window)
    {
        ZEK::setErrorText ("Cant create window " + descriptionName);
        return nullptr;
    }
    window->setManager (this);
    window->setClickSoundCallback (clickSoundContext, clickSoundFunction);
    ZEK::localizeGui (window->getGui ()->root, texts);
    windows.push_back (window);
    return window;
}

ZCWindow* ZCWindowManager::createRegisteredWindow (pugi::xml_document* document)
{
    if (!document)
        return nullptr;
    const pugi::xml_node root = document->document_element ();
    ZCWindow* const window = createByType (root.attribute ("_type").value ());
    if (window)
        window->load (root);
    return window;
}

ZCWindow* ZCWindowManager::createByType (const std::string& type)
{
    const ZCWindowCreatorRegistry::Creator creator = ZCWindowCreatorRegistry::find (type);
    return creator ? creator () : nullptr;
}

// Searches in load order, so of two windows with the same name the later one cannot be reached by
// name.
ZCWindow* ZCWindowManager::findWindow (const std::string& name) const
{
    for (ZCWindow* window : windows)
        if (window->getName () == name)
            return window;
    return nullptr;
}

ZCWindow* ZCWindowManager::findOpenWindow (const std::string& name) const
{
    for (ZCWindow* window : openWindows)
        if (window->getName () == name)
            return window;
    return nullptr;
}

ZCWindow* ZCWindowManager::show (const std::string& name, bool immediate)
{
    ZCWindow* const window = findWindow (name);
    if (!window || window->isShown ())
        return window;
    // The show's callbacks, and the opening's, may delete every window.
    Hold hold (this);
    if (!window->isLoaded ())
        window->loadResources ();
    window->show (immediate);
    if (isDeleted (window))
        return nullptr;
    if (dispatching)
        pendingOpens.push_back (window);
    else
        open (window);
    // Worked out while hold is alive: the end of the last hold empties deleted, and isDeleted
    // would then no longer know the window.
    return isDeleted (window) ? nullptr : window;
}

ZCWindow* ZCWindowManager::openOrWaiting (const std::string& name) const
{
    if (ZCWindow* window = findOpenWindow (name))
        return window;
    // Shown earlier in the running pass: it still opens after the pass and
    // is dropped once a hide has finished.
    const auto waiting = std::find_if (pendingOpens.begin (), pendingOpens.end (),
                                       [&name] (const ZCWindow* w) { return w->getName () == name; });
    return waiting != pendingOpens.end () ? *waiting : nullptr;
}

ZCWindow* ZCWindowManager::hide (const std::string& name, bool immediate)
{
    ZCWindow* const window = openOrWaiting (name);
    if (!window)
        return nullptr;
    Hold hold (this);
    window->hide (immediate);
    return isDeleted (window) ? nullptr : window;
}

void ZCWindowManager::hideAll (bool immediate)
{
    Hold hold (this);
    // Called from inside passes too: the running pass must keep its mark,
    // or the shows after this would open at once under its index.
    const bool outer = dispatching;
    dispatching = true;
    // The size is read again in each round, because a callback that deletes the windows empties
    // this vector.
    for (size_t i = 0; i < openWindows.size (); ++i)
        openWindows[i]->hide (immediate);
    // Appending to a std::list keeps its iterators valid, so a window that a callback shows during
    // this loop joins at the end and is hidden too.
    for (auto waiting = pendingOpens.begin (); waiting != pendingOpens.end (); ++waiting)
    {
        ZCWindow* const window = *waiting;
        window->hide (immediate);
        if (isDeleted (window))
            break; // the list was emptied under the iterator
    }
    dispatching = outer;
}

void ZCWindowManager::hideWindow (ZCWindow& window, bool immediate)
{
    ZCWindowManager* const owner = window.manager;
    // A window deleted by the callbacks of its own click is not hidden.
    if (owner && owner->isDeleted (&window))
        return;
    if (owner && owner->openOrWaiting (window.getName ()))
        owner->hide (window.getName (), immediate);
    else
        window.hide (immediate);
}

ZCWindow* ZCWindowManager::enqueue (const std::string& name, bool immediate)
{
    ZCWindow* const window = findWindow (name);
    if (!window)
        return nullptr;
    Hold hold (this);
    // The first popup is queued as well, though it is shown at once: the front stands for the
    // popup on screen. After A and then B are enqueued the queue is A, B; when A is dropped, B
    // moves to the front and is shown.
    if (queue.empty ())
        show (name, immediate);
    if (isDeleted (window))
        return nullptr;
    queue.push_back (window);
    return window;
}

ZCWindow_Confirm* ZCWindowManager::showConfirm (const std::string& name, void* context, ChoiceFunction fn,
                                                bool immediate)
{
    // A confirm window that is already shown comes back from show as it is, so a second call
    // replaces the receiver of the first. Casting a null result gives null.
    auto* const confirm = dynamic_cast<ZCWindow_Confirm*> (show (name, immediate));
    if (confirm)
    {
        // Only the new receiver may hear this answer.
        confirm->setChoiceCallback (context, fn);
        confirm->setResultCallback (nullptr, nullptr);
    }
    return confirm;
}

ZCWindow_Confirm* ZCWindowManager::showConfirmWithResult (const std::string& name, void* context,
                                                          ResultFunction fn, bool immediate)
{
    auto* const confirm = dynamic_cast<ZCWindow_Confirm*> (show (name, immediate));
    if (confirm)
    {
        confirm->setResultCallback (context, fn);
        confirm->setChoiceCallback (nullptr, nullptr);
    }
    return confirm;
}

ZCWindow* ZCWindowManager::loadResources (const std::string& name)
{
    ZCWindow* const window = findWindow (name);
    if (window)
        window->loadResources ();
    return window;
}

ZCWindow* ZCWindowManager::unloadResources (const std::string& name)
{
    ZCWindow* const window = findWindow (name);
    if (window)
        window->unloadResources (false);
    return window;
}

void ZCWindowManager::unloadAllResources (bool now)
{
    for (ZCWindow* window : windows)
        if (window->isLoaded ())
            window->unloadResources (now);
    if (g_repository)
        g_repository->collectGarbage ();
}

void ZCWindowManager::refreshAll ()
{
    for (ZCWindow* window : windows)
        window->refresh ();
}

ZCWindow* ZCWindowManager::refresh (const std::string& name)
{
    ZCWindow* const window = findWindow (name);
    if (window)
        window->refresh ();
    return window;
}

bool ZCWindowManager::deleteAllWindows ()
{
    // The borrowed lists are emptied first, so code run by a window's destructor finds no dead
    // pointer in them.
    openWindows.clear ();
    queue.clear ();
    pendingOpens.clear ();
    // Under a hold, ownership moves to deleted. The windows are appended because a second call
    // under the same hold, after new windows were loaded, must keep the first batch.
    if (holds > 0)
        deleted.insert (deleted.end (), windows.begin (), windows.end ());
    else
        for (ZCWindow* window : windows)
            delete window;
    windows.clear ();
    return true;
}

// Compares addresses without touching the window. The answer has meaning only under a Hold:
// without one, deleteAllWindows deletes directly and records nothing.
bool ZCWindowManager::isDeleted (const ZCWindow* window) const
{
    return std::find (deleted.begin (), deleted.end (), window) != deleted.end ();
}

bool ZCWindowManager::compareLayer (const ZCWindow* a, const ZCWindow* b)
{
    // Strictly greater, as the sort requires; equal layers keep their order.
    return a->layer > b->layer;
}

void ZCWindowManager::open (ZCWindow* window)
{
    // Shown again before its drop (from its own hidden callback, say): one
    // entry only.
    const auto listed = std::find (openWindows.begin (), openWindows.end (), window);
    if (listed != openWindows.end ())
        openWindows.erase (listed);
    // Placed in front, the window ends up above older ones of its own layer, since the sort is
    // stable. With layers 5 and 1 open, a new window of layer 1 gives 1, 5, 1 and then 5, new 1,
    // old 1.
    openWindows.insert (openWindows.begin (), window);
    if (window->isModal ())
    {
        updateInputEnabled ();
        // The input callbacks may have deleted every window.
        if (isDeleted (window))
            return;
    }
    std::stable_sort (openWindows.begin (), openWindows.end (), &compareLayer);
    sendScript ("open." + window->getName ());
}

void ZCWindowManager::updateInputEnabled ()
{
    // Input stays enabled from the top down to and including the first modal window and is
    // disabled below it. With a hint above a modal dialog above a menu, the hint and the dialog
    // get input and the menu does not.
    bool belowModal = false;
    for (size_t i = 0; i < openWindows.size (); ++i)
    {
        ZCWindow* const window = openWindows[i];
        if (belowModal)
            window->disableInput ();
        else
        {
            window->enableInput ();
            belowModal = window->isModal ();
        }
    }
}

void ZCWindowManager::showNextQueued ()
{
    // The queue must not be empty here. update calls this inside its pass, so show puts the next
    // popup into pendingOpens and it opens when the pass ends.
    queue.pop_front ();
    if (!queue.empty ())
        show (queue.front ()->getName (), false);
}

void ZCWindowManager::flushPendingOpens ()
{
    // Opening runs callbacks, which may show more windows: those join too.
    while (!pendingOpens.empty ())
    {
        ZCWindow* const window = pendingOpens.front ();
        // Taken off before open runs, because callbacks in open may change the list.
        pendingOpens.pop_front ();
        open (window);
    }
}

void ZCWindowManager::update ()
{
    Pass pass (*this);
    for (size_t i = 0; i < openWindows.size ();)
    {
        ZCWindow* const window = openWindows[i];
        // An answer of 0 drops the window and ends the walk, 1 ends it at once, and other values
        // go on to the window below.
        const int answer = window->update ();
        // Its callbacks may have deleted every window: the pass ends, and
        // the window goes with it, unannounced.
        if (isDeleted (window))
            return;
        if (answer == 0)
        {
            // Found again by identity: the window's callbacks may have
            // changed the list.
            const auto listed = std::find (openWindows.begin (), openWindows.end (), window);
            if (listed != openWindows.end ())
                openWindows.erase (listed);
            sendScript ("close." + window->getName ());
            // The receiver may have deleted every window.
            if (isDeleted (window))
                return;
            // A modal window kept input from those below it, so the input state is worked out
            // again without it. If a callback deletes the windows here, the queue is empty and the
            // next test fails.
            if (window->isModal ())
                updateInputEnabled ();
            if (!queue.empty () && queue.front () == window)
                showNextQueued ();
            return;
        }
        if (answer == 1)
            return;
        ++i;
    }
}

void ZCWindowManager::draw ()
{
    // Testing before the decrement makes three windows run as 2, 1, 0 without the unsigned index
    // wrapping inside the loop. The second test covers a list that shrinks while a window draws.
    for (size_t i = openWindows.size (); i-- > 0;)
        if (i < openWindows.size ())
            openWindows[i]->draw ();
}

bool ZCWindowManager::dispatchKeyDown (int key)
{
    Pass pass (*this);
    for (size_t i = 0; i < openWindows.size (); ++i)
    {
        ZCWindow* const window = openWindows[i];
        // The window gets the key before its modality counts, so a modal window hears it and then
        // keeps it from those below.
        if (window->onKeyDown (key) != 0 || window->isModal ())
            return true;
    }
    return false;
}

bool ZCWindowManager::dispatchKeyUp (int key)
{
    Pass pass (*this);
    for (size_t i = 0; i < openWindows.size (); ++i)
    {
        ZCWindow* const window = openWindows[i];
        // A key-up answered by element 7 of a window named menu sends click.menu.7. The pass keeps
        // the window alive, so its name can be read even after a callback has called
        // deleteAllWindows.
        if (const ZEK::ZS_GUI_EVENT_RECORD* record = window->onKeyUp (key))
        {
            sendScript ("click." + window->getName () + "." + std::to_string (record->id));
            return true;
        }
        if (window->isModal ())
            return true;
    }
    return false;
}

bool ZCWindowManager::dispatchMouseMove ()
{
    // A window that a callback opens meanwhile is open at once and hears the
    // next move.
    const std::vector<ZCWindow*> walked = openWindows;
    for (ZCWindow* window : walked)
        if (window->onMouseMove () || window->isModal ())
            return true;
    return false;
}

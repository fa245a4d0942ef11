/*
 * Keeps a tree of GUI elements and runs input, updates and drawing over it. Flags, alpha and
 * resource calls spread from an element down to its descendants, while an event goes the other
 * way: the first record a child reports is handed up through its ancestors, which settle the focus
 * on the way. A container puts one tree under a root of its own for these passes, but draws from
 * separate lists of levels. A change of the tree therefore has to be followed by rebuildLevels
 * before the next draw.
 */
#include "engine/ui/gui_object.h"

#include <utility>

#include "engine/data/math.h"
#include "engine/shell/input.h"

namespace ZEK
{
// Hover, drag and value-change reports travel up like the others but leave the focus where it is.
bool isFocusEvent (int event)
{
    return event == GUI_EVENT_PRESS || event == GUI_EVENT_CLICK || event == GUI_EVENT_FOCUS;
}

// --- ZC_GUI_OBJECT ---

ZC_GUI_OBJECT::ZC_GUI_OBJECT (int id)
    : transform (new ZS_TRANSFORM)
{
    record.id = id;
}

// An element does not take itself out of its parent's list, so one that is deleted directly must
// be removed there first, or the parent deletes it again.
ZC_GUI_OBJECT::~ZC_GUI_OBJECT ()
{
    for (ZC_GUI_OBJECT* child : children)
        delete child;
    delete transform;
}

void ZC_GUI_OBJECT::setPosition (float x, float y, float z)
{
    transform->setPosition (x, y, z);
}

void ZC_GUI_OBJECT::setEnabled (bool value)
{
    enabled = value;
    // The child's own earlier state is overwritten: a child disabled separately comes back on when
    // its parent is enabled.
    for (ZC_GUI_OBJECT* child : children)
        child->setEnabled (value);
}

void ZC_GUI_OBJECT::addChild (ZC_GUI_OBJECT* child)
{
    if (!child)
        return;
    child->transform->parent = transform;
    addChildKeepTransform (child);
}

void ZC_GUI_OBJECT::addChildKeepTransform (ZC_GUI_OBJECT* child)
{
    if (!child)
        return;
    // A former parent's list is not touched, so an element must be detached there first, or both
    // parents would delete it.
    child->parent = this;
    // Only the child itself takes the context; descendants it already has keep theirs.
    child->context = context;
    children.push_back (child);
}

// The detached children keep their parent and transform links to this object, and deleting them is
// now up to whoever holds them.
void ZC_GUI_OBJECT::clearChildren ()
{
    children.clear ();
}

ZC_GUI_OBJECT* ZC_GUI_OBJECT::findById (int id)
{
    for (ZC_GUI_OBJECT* child : children)
    {
        if (child->record.id == id)
            return child;
        if (ZC_GUI_OBJECT* found = child->findById (id))
            return found;
    }
    return nullptr;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_OBJECT::dispatch (Pass pass)
{
    if (pass == Pass::mouseMove)
    {
        // Copied before the enabled test, so a disabled subtree still knows
        // where the pointer is. Without an input object it reads (0, 0).
        const ZCInput* input = ZCInput::instance ();
        mouseX = input ? float (input->mousePosition.x) : 0.0f;
        mouseY = input ? float (input->mousePosition.y) : 0.0f;
    }
    // Only enabled gates a pass; visible is left to the slots themselves.
    if (!enabled)
        return nullptr;
    for (size_t i = 0; i < children.size (); ++i)
    {
        ZS_GUI_EVENT_RECORD* reported = children[i]->dispatch (pass);
        if (!reported)
            continue;
        if (isFocusEvent (reported->event))
        {
            // Each ancestor repeats this as the record travels up, so the whole path above the
            // reporting element ends focused. An element reporting from its own slot does not get
            // its flag set here.
            focused = true;
            // The update pass unfocuses only the children before the
            // reporting one; the input passes every other subtree.
            const size_t end = pass == Pass::update ? i : children.size ();
            // With three children and a report from index 1, an input pass unfocuses 0 and 2, an
            // update pass only 0.
            for (size_t j = 0; j < end; ++j)
            {
                if (j == i)
                    continue;
                children[j]->focused = false;
                for (ZC_GUI_OBJECT* grandchild : children[j]->children)
                    grandchild->setFocused (false);
            }
        }
        return reported;
    }
    switch (pass)
    {
    case Pass::keyDown: return onKeyDown ();
    case Pass::keyUp: return onKeyUp ();
    case Pass::mouseMove: return onMouseMove ();
    case Pass::update: return update ();
    }
    return nullptr;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_OBJECT::dispatchKeyDown ()
{
    return dispatch (Pass::keyDown);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_OBJECT::dispatchKeyUp ()
{
    return dispatch (Pass::keyUp);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_OBJECT::dispatchMouseMove ()
{
    return dispatch (Pass::mouseMove);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_OBJECT::dispatchUpdate ()
{
    return dispatch (Pass::update);
}

void ZC_GUI_OBJECT::drawRecursive ()
{
    if (!visible)
        return;
    if (drawsInState ())
        draw ();
    // An element held back by showWhen still has its children drawn; only a false visible cuts off
    // the subtree.
    for (ZC_GUI_OBJECT* child : children)
        child->drawRecursive ();
}

void ZC_GUI_OBJECT::setVisible (bool value)
{
    visible = value;
    for (ZC_GUI_OBJECT* child : children)
        child->setVisible (value);
}

void ZC_GUI_OBJECT::setFocused (bool value)
{
    focused = value;
    for (ZC_GUI_OBJECT* child : children)
        child->setFocused (value);
}

void ZC_GUI_OBJECT::setAlphaRecursive (float a)
{
    // Replaces the element's own value rather than multiplying with it. It is stored because an
    // image applies it again in restoreResources.
    alpha = a;
    for (ZC_GUI_OBJECT* child : children)
        child->setAlphaRecursive (a);
    setAlpha (a);
}

void ZC_GUI_OBJECT::restoreResourcesRecursive ()
{
    restoreResources ();
    for (ZC_GUI_OBJECT* child : children)
        child->restoreResourcesRecursive ();
}

void ZC_GUI_OBJECT::releaseResourcesRecursive ()
{
    releaseResources ();
    for (ZC_GUI_OBJECT* child : children)
        child->releaseResourcesRecursive ();
}

// --- ZC_GUI_CONTAINER ---

ZC_GUI_CONTAINER::ZC_GUI_CONTAINER ()
    : root (new ZC_GUI_OBJECT (0))
{
}

ZC_GUI_CONTAINER::~ZC_GUI_CONTAINER ()
{
    delete root;
}

void ZC_GUI_CONTAINER::addObject (ZC_GUI_OBJECT* element)
{
    root->addChild (element);
}

void ZC_GUI_CONTAINER::addObjectKeepTransform (ZC_GUI_OBJECT* element)
{
    root->addChildKeepTransform (element);
}

void ZC_GUI_CONTAINER::clear ()
{
    root->clearChildren ();
}

ZC_GUI_OBJECT* ZC_GUI_CONTAINER::findById (int id)
{
    return root->findById (id);
}

// The result points at the record inside the reporting element, so neither it nor lastEvent may be
// used once that element is deleted.
ZS_GUI_EVENT_RECORD* ZC_GUI_CONTAINER::onKeyDown ()
{
    return lastEvent = root->dispatchKeyDown ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CONTAINER::onKeyUp ()
{
    return lastEvent = root->dispatchKeyUp ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CONTAINER::onMouseMove ()
{
    return lastEvent = root->dispatchMouseMove ();
}

void ZC_GUI_CONTAINER::update ()
{
    // Replaces what an input pass stored, even with null, so lastEvent has to be read before the
    // next update.
    lastEvent = root->dispatchUpdate ();
}

void ZC_GUI_CONTAINER::draw ()
{
    for (const std::vector<ZC_GUI_OBJECT*>& level : levels)
        for (ZC_GUI_OBJECT* element : level)
            if (element->drawsInState ())
                element->draw ();
}

void ZC_GUI_CONTAINER::setAlpha (float a)
{
    root->setAlphaRecursive (a);
}

void ZC_GUI_CONTAINER::setEnabled (bool value)
{
    root->setEnabled (value);
}

void ZC_GUI_CONTAINER::restoreResources ()
{
    root->restoreResourcesRecursive ();
}

void ZC_GUI_CONTAINER::releaseResources ()
{
    root->releaseResourcesRecursive ();
}

namespace
{
// Appends object's children to level depth and, after each, walks its own
// children into the next level, so every level lists its elements in tree
// order. Entering an element of the deepest level so far adds the next
// level, so the last level may stay empty.
void collectLevels (std::vector<std::vector<ZC_GUI_OBJECT*>>& levels, const ZC_GUI_OBJECT* object, size_t depth)
{
    for (ZC_GUI_OBJECT* child : object->children)
    {
        if (levels.size () <= depth)
            levels.emplace_back ();
        // Indexed afresh for each child, since the emplace_back calls here and in the recursion
        // can move the inner vectors.
        levels[depth].push_back (child);
        if (levels.size () == depth + 1)
            levels.emplace_back ();
        collectLevels (levels, child, depth + 1);
    }
}

// Elements of one texture next to each other, groups in order of first
// appearance, by the swap walk the drawing order has always followed.
void groupByTexture (std::vector<ZC_GUI_OBJECT*>& level)
{
    // Slots before next are already grouped. Textures A, B, A become A, A, B; an element swapped
    // out takes the match's old slot, so A, B, C, A become A, A, C, B.
    size_t next = 0;
    for (size_t i = 0; i < level.size (); ++i)
    {
        const uintptr_t texture = level[i]->getTexture ();
        for (size_t j = next; j < level.size (); ++j)
            if (level[j]->getTexture () == texture)
                std::swap (level[next++], level[j]);
    }
}
}

// The levels hold plain pointers that adding and clearing do not update: new elements are not
// drawn until this has run, and draw must not run while a listed element is already deleted.
void ZC_GUI_CONTAINER::rebuildLevels ()
{
    levels.clear ();
    collectLevels (levels, root, 0);
    for (std::vector<ZC_GUI_OBJECT*>& level : levels)
        groupByTexture (level);
}

// --- button helpers ---

namespace
{
ZC_GUI_OBJECT* findButton (ZC_GUI_CONTAINER* container, int id)
{
    if (!container)
        return nullptr;
    ZC_GUI_OBJECT* element = container->findById (id);
    // Only the first element with the id counts: if it is not a button, a later button with the
    // same id is not looked for.
    return element && element->type == GUI_TYPE_BUTTON5 ? element : nullptr;
}
}

void disableGuiButton (ZC_GUI_CONTAINER* container, int id)
{
    if (ZC_GUI_OBJECT* button = findButton (container, id))
        button->setEnabled (false);
}

void enableGuiButton (ZC_GUI_CONTAINER* container, int id)
{
    if (ZC_GUI_OBJECT* button = findButton (container, id))
        button->setEnabled (true);
}

void hideGuiButton (ZC_GUI_CONTAINER* container, int id)
{
    if (ZC_GUI_OBJECT* button = findButton (container, id))
    {
        button->setVisible (false);
        // Hiding alone would not keep dispatch from asking the button.
        button->setEnabled (false);
    }
}

void showGuiButton (ZC_GUI_CONTAINER* container, int id)
{
    if (ZC_GUI_OBJECT* button = findButton (container, id))
    {
        // Nested elements are shown and enabled too, whatever their state was before the button
        // was hidden.
        button->setVisible (true);
        button->setEnabled (true);
    }
}
}

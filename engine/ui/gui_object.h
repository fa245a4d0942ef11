// The GUI object model: every control of a window is a node of a tree with an
// id, a type code, a transform, flags and an event record. A container holds
// one tree, runs the input and update passes over it and draws it level by
// level, nested elements over their parents.
#pragma once

#include <cstdint>
#include <vector>

class ZCCallback;
struct ZS_TRANSFORM;

namespace ZEK
{
// What a pass reports.
enum GUI_EVENT
{
    GUI_EVENT_NONE = 0,
    GUI_EVENT_ENTER = 3,          // the pointer entered the widget
    GUI_EVENT_LEAVE = 4,          // the pointer left the widget
    GUI_EVENT_PRESS = 7,          // pressed
    GUI_EVENT_CLICK = 8,          // clicked; the only code a window's button handler hears
    GUI_EVENT_DRAG = 9,           // dragged (movable panel, simple slider)
    GUI_EVENT_VALUE_CHANGED = 10, // a slider value or a text box text changed
    GUI_EVENT_FOCUS = 11,         // the text box holds the input focus
};

// Set by each widget's constructor.
enum GUI_TYPE
{
    GUI_TYPE_OBJECT = 0, // container root, simple slider, page number
    GUI_TYPE_BUTTON5 = 1,
    GUI_TYPE_CHECKBOX = 2,
    GUI_TYPE_LINEBOX = 4,
    GUI_TYPE_PROGRESS_BAR = 5,
    GUI_TYPE_PANEL = 7,
    GUI_TYPE_IMAGE = 9,
    GUI_TYPE_SLIDER13 = 11,
    GUI_TYPE_WLABEL = 13,
    GUI_TYPE_LISTBOX = 14,
    GUI_TYPE_PANEL9 = 15,
    GUI_TYPE_CHECKBOX_IOS = 16,
};

// In which enabled state an element is drawn ("SHOW_WHEN"): a mark that only
// a disabled element shows (a lock), or a look only an enabled one has.
enum GUI_SHOW_WHEN
{
    GUI_SHOW_ALWAYS = 0,
    GUI_SHOW_ENABLED = 1,
    GUI_SHOW_DISABLED = 2,
};

// The press, click and focus codes make the reporting subtree the focused one.
bool isFocusEvent (int event);

// What a pass returns: the reporting object's id and event.
struct ZS_GUI_EVENT_RECORD
{
    int id = 0;
    int event = GUI_EVENT_NONE;
};

class ZC_GUI_OBJECT
{
public:
    ZS_GUI_EVENT_RECORD record;               // id from the description (0 for a root), event 0
    uintptr_t context = 0;                    // a child takes its parent's when added
    ZC_GUI_OBJECT* parent = nullptr;          // null for a root
    std::vector<ZC_GUI_OBJECT*> children;     // owned, in the order added
    ZCCallback* enter = nullptr;              // set by owners, called by the widgets; not owned
    ZCCallback* leave = nullptr;
    ZCCallback* press = nullptr;
    ZCCallback* click = nullptr;
    int type = GUI_TYPE_OBJECT;
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    int showWhen = GUI_SHOW_ALWAYS;           // a GUI_SHOW_WHEN; the element's own drawing only
    ZS_TRANSFORM* transform;                  // owned; a child's usually hangs under its parent's
    float mouseX = 0.0f, mouseY = 0.0f;       // the pointer, copied in by each mouse-move pass
    float alpha = 1.0f;

    explicit ZC_GUI_OBJECT (int id = 0);
    // Frees the transform and deletes every child.
    virtual ~ZC_GUI_OBJECT ();
    ZC_GUI_OBJECT (const ZC_GUI_OBJECT&) = delete;
    ZC_GUI_OBJECT& operator= (const ZC_GUI_OBJECT&) = delete;

    int getId () const { return record.id; }
    // Whether showWhen lets the element draw in its current enabled state
    // (visible is the widget's own test).
    bool drawsInState () const
    {
        return showWhen == GUI_SHOW_ALWAYS || (showWhen == GUI_SHOW_ENABLED) == enabled;
    }

    // The slots a widget overrides; an input or update slot that has
    // something to report sets record.event and returns &record, else null.
    virtual ZS_GUI_EVENT_RECORD* update () { return nullptr; }
    // Implementations test visible themselves.
    virtual void draw () {}
    // Widgets ask the input object which key went up or down (mouse buttons
    // are keys 1, 2 and 4).
    virtual ZS_GUI_EVENT_RECORD* onKeyUp () { return nullptr; }
    virtual ZS_GUI_EVENT_RECORD* onKeyDown () { return nullptr; }
    // Hover and drag tests use mouseX, mouseY.
    virtual ZS_GUI_EVENT_RECORD* onMouseMove () { return nullptr; }
    virtual float getWidth () const { return 0.0f; }
    virtual float getHeight () const { return 0.0f; }
    // The drawn texture record's address, 0 for none: the container draws
    // elements of one texture together.
    virtual uintptr_t getTexture () const { return 0; }
    virtual void setPosition (float x, float y, float z);
    virtual void setSize (int width, int height) { (void) width; (void) height; }
    // enabled = value, then the same on every child.
    virtual void setEnabled (bool value);
    // Widgets acquire their textures and fonts by name here; it may run on
    // the loader thread.
    virtual void restoreResources () {}
    // Widgets give their textures back.
    virtual void releaseResources () {}
    // Widgets apply the alpha to their sprites and text.
    virtual void setAlpha (float value) { (void) value; }

    // child->parent = this, child's transform under this one's, child's
    // context = this one's; appended.
    void addChild (ZC_GUI_OBJECT* child);
    // addChild without touching the child's transform parent.
    void addChildKeepTransform (ZC_GUI_OBJECT* child);
    // Empties children without deleting them.
    void clearChildren ();
    // The first descendant with that id, pre-order (this object is not tested).
    ZC_GUI_OBJECT* findById (int id);

    // The passes: a disabled object answers null for its whole subtree;
    // otherwise the children are asked in order and the first report wins
    // (a focus code focuses this object and unfocuses the other subtrees);
    // only when no child reports is this object's own slot asked.
    ZS_GUI_EVENT_RECORD* dispatchKeyDown ();
    ZS_GUI_EVENT_RECORD* dispatchKeyUp ();
    // Copies the input object's pointer into mouseX, mouseY first.
    ZS_GUI_EVENT_RECORD* dispatchMouseMove ();
    // A report unfocuses only the children before the reporting one.
    ZS_GUI_EVENT_RECORD* dispatchUpdate ();

    // When visible: draw (when drawsInState), then each child's drawRecursive.
    void drawRecursive ();
    // Set the flag on this object and all its descendants.
    void setVisible (bool value);
    void setFocused (bool value);
    // alpha = a on this object and every descendant, then setAlpha (a) here.
    void setAlphaRecursive (float a);
    // The slot here, then on each child recursively.
    void restoreResourcesRecursive ();
    void releaseResourcesRecursive ();

private:
    enum class Pass { keyDown, keyUp, mouseMove, update };
    ZS_GUI_EVENT_RECORD* dispatch (Pass pass);
};

// One GUI tree, its passes and its drawing by levels.
class ZC_GUI_CONTAINER
{
public:
    ZS_GUI_EVENT_RECORD* lastEvent = nullptr;       // what the last pass returned
    ZC_GUI_OBJECT* root;                            // owned, id 0; the top-level elements are its children
    std::vector<std::vector<ZC_GUI_OBJECT*>> levels; // level n+1: the children of level n's elements

    ZC_GUI_CONTAINER ();
    // Deletes the root and with it the tree.
    ~ZC_GUI_CONTAINER ();
    ZC_GUI_CONTAINER (const ZC_GUI_CONTAINER&) = delete;
    ZC_GUI_CONTAINER& operator= (const ZC_GUI_CONTAINER&) = delete;

    void addObject (ZC_GUI_OBJECT* element);
    void addObjectKeepTransform (ZC_GUI_OBJECT* element);
    // Detaches the elements; never deletes them (paged grids detach the
    // roots they borrow with it).
    void clear ();
    ZC_GUI_OBJECT* findById (int id);

    // lastEvent = the root's pass of that kind; returned by the key and mouse forms.
    ZS_GUI_EVENT_RECORD* onKeyDown ();
    ZS_GUI_EVENT_RECORD* onKeyUp ();
    ZS_GUI_EVENT_RECORD* onMouseMove ();
    void update ();
    // Level 0 first, each level in its grouped order; only each element's own
    // draw, and only when it drawsInState.
    void draw ();
    void setAlpha (float a);
    void setEnabled (bool value);
    void restoreResources ();
    void releaseResources ();
    // The levels again, from the tree: tree order per level, then elements of
    // one texture grouped together in order of first appearance.
    void rebuildLevels ();
};

// disableGuiButton / enableGuiButton: setEnabled (false / true) on the
// element of that id when it is a button; hideGuiButton: setVisible (false)
// and setEnabled (false); showGuiButton: both true. Anything else is left alone.
void disableGuiButton (ZC_GUI_CONTAINER* container, int id);
void enableGuiButton (ZC_GUI_CONTAINER* container, int id);
void hideGuiButton (ZC_GUI_CONTAINER* container, int id);
void showGuiButton (ZC_GUI_CONTAINER* container, int id);
}

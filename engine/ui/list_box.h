// The list box: a column of wide-text rows over a panel, one of them
// selected. A click picks the row under the pointer, Up and Down move the
// selection. Only the first rows fit (as many as it draws); the selection
// may go below them.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/gui_object.h"

class ZCSimpleFont;

namespace ZEK
{
class ZC_GUI_PANEL;
class ZC_HIT_AREA;
class ZC_QUAD;

class ZC_GUI_LISTBOX : public ZC_GUI_OBJECT
{
public:
    static constexpr int kAllRows = 99999; // a row texture's draw count 0

    std::string rowTextureName;       // empty: no row background
    std::string selectionTextureName; // the selection bar
    std::string fontTextureName;
    std::string sliderTextureName;    // kept; nothing is drawn with it
    std::string panelTextureName;
    std::string fontName;             // the BMFont description
    ZC_HIT_AREA* hitArea = nullptr;   // owned; the panel's rectangle on the panel's transform
    bool created = false;
    unsigned maxItems = ~0u;          // rows beyond it are refused
    int drawnRows = 3;                // at least 1
    int selected = 0;                 // -1 after clear
    int rowHeight = 1;                // pixels, at least 1; known from the first restore
    ZC_GUI_PANEL* panel;              // owned, id 1, not movable, under the list's transform; not in the tree
    ZCSimpleFont* font = nullptr;     // owned; made at the first restore
    unsigned normalColour = 0xFF000000u;
    unsigned selectedColour = 0xFF000000u;
    ZC_QUAD* selectionQuad = nullptr; // owned; both under the list's transform, centred
    ZC_QUAD* rowQuad = nullptr;
    float sliderButtonDistance = 0.0f; // kept; no effect
    std::vector<std::wstring> items;
    int leftMargin = 0, upperMargin = 0;
    bool sizeGiven = false;           // setSize before the first restore: applied then
    int givenWidth = 0, givenHeight = 0;

    // Acquires nothing: textures, panel sprite and font come at the first restore.
    ZC_GUI_LISTBOX (int id, const std::string& selectionTextureName, const std::string& panelTextureName,
                    const std::string& sliderTextureName, const std::string& fontName,
                    const std::string& fontTextureName);
    // Gives the held textures back.
    ~ZC_GUI_LISTBOX () override;

    // Appends a row unless there are maxItems already.
    void addItem (const char* utf8);
    void addItem (const wchar_t* text);
    // No rows; selected -1.
    void clear ();
    int getCount () const { return int (items.size ()); }
    int getSelected () const { return selected; }
    // The row's text; empty unless 0 <= index < count.
    std::wstring getItem (int index) const;
    // The selected row's text; null when the selection is not a row.
    const wchar_t* getSelectedText () const;
    // Selects the last row equal to text; unchanged when none is.
    void selectByText (const std::wstring& text);
    // Rows drawn (below 1 counts as 1); the row height follows the panel's.
    void setVisibleCount (int n);
    // A background under each drawn row; drawCount 0 draws every row. The
    // row quad is made at the first restore only.
    void setRowTexture (const std::string& name, int drawCount);
    // Both the row and the selected row colour (ARGB).
    void setFontColor (unsigned argb);
    void setSelectedColor (unsigned argb);
    void setLeftMargin (int value) { leftMargin = value; }
    void setUpperMargin (int value) { upperMargin = value; }

    // The panel, the selection bar and row backgrounds, the rows' texts;
    // nothing before the first restore or while hidden.
    void draw () override;
    // Down and Up released: the selection one row on or back, within the rows.
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    // A left-button press over the panel selects the row under it (the last
    // row below the rows): a press.
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    // Focused while the pointer is over the panel; reports nothing.
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The panel, hit area and bars take the size; before the first restore
    // it is kept and applied then.
    void setSize (int width, int height) override;
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

private:
    float panelWidth () const;
    float panelHeight () const;
    // The panel's height shared among the drawn rows, at least 1 pixel.
    void shareRowHeight (float height);
};
}

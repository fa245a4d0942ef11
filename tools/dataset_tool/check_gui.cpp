// The widget pictures of data/share/image/gui. Which pictures are widgets
// goes by the entry's name; buttons and check boxes are five equal columns
// side by side, one per state:
//   btn_*, arrow_*
//             a button: normal, hover, pressed, (unused, clear), disabled.
//             The centres of columns 0, 1, 2 and 4 differ pairwise: two
//             states that look alike at the centre tell the player nothing.
//   checkbox* a check box: normal, hover, pressed, the tick, (unused). The
//             tick is drawn over one of the boxes, so its column is opaque
//             at the centre and clear at the four corners.
//   page_dots* the page dots: two equal frames side by side.
// The value widgets' pictures, by their names:
//   slider_track.png, progress_bar.png  two halves side by side (empty,
//             filled): an even width.
//   slider_thumb.png  the simple slider's thumb: opaque at its centre.
//   slider13.png  thirteen equal columns: a width divisible by 13.
// Every other picture of the group is left to the kinds that use it.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/gpu/image_decoder.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kGuiGroup[] = "data/share/image/gui";
constexpr int kColumns = 5;

enum class Widget
{
    none,
    button,
    checkBox,
    dots,
    twoPart,
    thumb,
    slider13,
};

Widget widgetOf (const std::string& entry)
{
    if (entry.rfind ("btn_", 0) == 0 || entry.rfind ("arrow_", 0) == 0)
        return Widget::button;
    if (entry.rfind ("page_dots", 0) == 0)
        return Widget::dots;
    if (entry.rfind ("checkbox", 0) == 0)
        return Widget::checkBox;
    if (entry == "slider_track.png" || entry == "progress_bar.png")
        return Widget::twoPart;
    if (entry == "slider_thumb.png")
        return Widget::thumb;
    if (entry == "slider13.png")
        return Widget::slider13;
    return Widget::none;
}

// The equal columns of the widget's picture (1 for a picture of no columns).
int columnsOf (Widget widget)
{
    switch (widget)
    {
    case Widget::button:
    case Widget::checkBox: return kColumns;
    case Widget::twoPart: return 2;
    case Widget::slider13: return 13;
    default: return 1;
    }
}

struct Picture
{
    gpu::DecodedImage image;
    int columnWidth = 0;

    const uint8_t* at (int x, int y) const
    {
        const size_t pixel = static_cast<size_t> (y) * static_cast<size_t> (image.width) + static_cast<size_t> (x);
        return &image.rgba[pixel * 4u];
    }
    const uint8_t* centre (int column) const { return at (column * columnWidth + columnWidth / 2, image.height / 2); }
    bool sameCentre (int a, int b) const
    {
        const uint8_t *p = centre (a), *q = centre (b);
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == q[3];
    }
};

// Empty when the button is sound, else why not.
std::string buttonFault (const Picture& picture)
{
    const int states[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (picture.sameCentre (states[i], states[j]))
                return "columns " + std::to_string (states[i]) + " and " + std::to_string (states[j])
                       + " have the same colour at their centres";
    return "";
}

std::string checkBoxFault (const Picture& picture)
{
    if (picture.centre (3)[3] != 255)
        return "the tick's column 3 is not opaque at its centre";
    const int left = 3 * picture.columnWidth, right = 4 * picture.columnWidth - 1, bottom = picture.image.height - 1;
    for (int x : {left, right})
        for (int y : {0, bottom})
            if (picture.at (x, y)[3] != 0)
                return "the tick's column 3 is not clear at its corners";
    return "";
}
}

void checkGui (CheckEngine& engine, CheckState& state)
{
    // A group that did not mount is a group problem already.
    ZCResourceGroup* group = engine.repository->findGroup (kGuiGroup);
    if (!group)
        return;
    for (const auto& [entry, resource] : group->entries)
    {
        const Widget widget = widgetOf (entry);
        if (widget == Widget::none)
            continue;
        const std::string name = std::string (kGuiGroup) + " " + entry;
        state.report.count ("gui");
        state.report.touch (name);
        unsigned size = 0;
        void* bytes = engine.repository->acquireData (name.c_str (), &size);
        Picture picture;
        const bool decoded = bytes && gpu::decodeImage (bytes, size, picture.image);
        if (bytes)
            engine.repository->release (bytes);
        if (!decoded)
        {
            state.report.bad ("gui", name, "not a picture that decodes");
            continue;
        }
        if (widget == Widget::dots)
        {
            if (picture.image.width % 2 != 0)
                state.report.bad ("gui", name,
                                  std::to_string (picture.image.width) + " pixels wide: not two equal frames");
            continue;
        }
        const int columns = columnsOf (widget);
        if (picture.image.width % columns != 0)
        {
            state.report.bad ("gui", name,
                              std::to_string (picture.image.width) + " pixels wide: not " + std::to_string (columns)
                                  + " equal columns");
            continue;
        }
        picture.columnWidth = picture.image.width / columns;
        std::string fault;
        if (widget == Widget::button)
            fault = buttonFault (picture);
        else if (widget == Widget::checkBox)
            fault = checkBoxFault (picture);
        else if (widget == Widget::thumb && picture.centre (0)[3] != 255)
            fault = "the thumb is not opaque at its centre";
        if (!fault.empty ())
            state.report.bad ("gui", name, fault);
    }
}

/*
 * Feeds short XML descriptions to createGuiObject and loadGui and checks the elements and trees
 * they build. The label and image helpers write the element text, Loaded parses a whole
 * description into a container, and ids and xyz turn the results into plain vectors that compare
 * in one step. The tests move from single elements to set choice, placement, nesting, draw
 * grouping and translation. No resources are restored here, so the file names in the XML are only
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/data/text_table.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "tests/media/sprite_fixture.h"

namespace
{
using ZEK::ZC_GUI_CONTAINER;
using ZEK::ZC_GUI_OBJECT;
using ZEK::ZC_GUI_WLABEL;

// A label element of that id and its extra attributes and children.
std::string label (int id, const std::string& more = "", const std::string& children = "")
{
    return "<WLABEL ID='" + std::to_string (id) + "' FONT='f.xml' FONT_TEXTURE='f.png' " + more + ">" + children +
           "</WLABEL>";
}

std::string image (int id, const std::string& more = "", const std::string& children = "")
{
    return "<IMAGE ID='" + std::to_string (id) + "' " + more + ">" + children + "</IMAGE>";
}

std::vector<int> ids (const std::vector<ZC_GUI_OBJECT*>& objects)
{
    std::vector<int> out;
    for (const ZC_GUI_OBJECT* o : objects)
        out.push_back (o->getId ());
    return out;
}

std::vector<float> xyz (const ZS_VECTOR3f& v)
{
    return {v.x, v.y, v.z};
}

// A container loaded from a description.
struct Loaded
{
    // Members are destroyed in reverse order, so the container goes first, while the XML it was
    // loaded from still exists.
    pugi::xml_document document;
    ZC_GUI_CONTAINER container;

    explicit Loaded (const std::string& gui, const char* setName = nullptr)
    {
        EXPECT_TRUE (document.load_string (gui.c_str ())) << gui;
        ZEK::loadGui (&container, document.document_element (), setName);
    }
    ZC_GUI_OBJECT* find (int id) { return container.findById (id); }
};

// A started recording renderer for a plain test (the suite's other tests
// need none): images then show its default texture.
struct Renderer : SpriteFixture
{
    // GoogleTest does not run this object as a test, so set-up and tear-down are called by hand,
    // which ties the renderer to the scope of the variable.
    Renderer () { SetUp (); }
    ~Renderer () override { TearDown (); }
    void TestBody () override {}
    ZCRenderer* get () const { return renderer; }
};
}

TEST (GuiObject, EachTagNeedsItsReaderAndItsRequiredAttributes)
{
    struct Case
    {
        std::string xml;
        int type; // -1: no element
    };
    // A complete WLABEL is followed by three copies that each lack one attribute, so a failure
    // points at the attribute concerned.
    const std::vector<Case> cases = {
        {label (1), ZEK::GUI_TYPE_WLABEL},
        {"<WLABEL FONT='f.xml' FONT_TEXTURE='f.png'/>", -1},
        {"<WLABEL ID='1' FONT_TEXTURE='f.png'/>", -1},
        {"<WLABEL ID='1' FONT='f.xml'/>", -1},
        {image (1), ZEK::GUI_TYPE_IMAGE},
        {"<IMAGE TEXTURE='a.png'/>", -1},
        {"<image ID='1'/>", -1}, // tags are compared exactly
        {"<FOO ID='1'/>", -1},
        {"<PANEL ID='1' TEXTURE='a.png'/>", ZEK::GUI_TYPE_PANEL},
        {"<PANEL9 ID='1'/>", ZEK::GUI_TYPE_PANEL9},
        {"<LISTBOX ID='1' LIST_TEXTURE='a' PANEL_TEXTURE='b' SLIDER12_TEXTURE='c' FONT='f.xml' FONT_TEXTURE='f.png'/>",
         ZEK::GUI_TYPE_LISTBOX},
        {"<LINEBOX ID='1' TEXTURE='a.png' FONT='f.xml' FONT_TEXTURE='f.png'/>", ZEK::GUI_TYPE_LINEBOX},
        {"<SLIDER13 ID='1' TEXTURE='a.png' START='0' END='1'/>", ZEK::GUI_TYPE_SLIDER13},
        {"<SLIDER13 ID='1' TEXTURE='a.png' START='0'/>", -1},
    };
    for (const Case& c : cases)
    {
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (c.xml.c_str ())) << c.xml;
        std::unique_ptr<ZC_GUI_OBJECT> object (ZEK::createGuiObject (document.document_element ()));
        if (c.type < 0)
        {
            EXPECT_EQ (object, nullptr) << c.xml;
            continue;
        }
        ASSERT_NE (object, nullptr) << c.xml;
        EXPECT_EQ (object->type, c.type) << c.xml;
        EXPECT_EQ (object->getId (), 1) << c.xml;
    }

    // What cannot be built is skipped; the rest loads.
    Loaded gui ("<GUI><SLIDER13 ID='1' TEXTURE='a.png' START='0'/>" + label (2) + "<FOO/>" + image (3) + "<WLABEL ID='4'/></GUI>");
    // Of five children, the slider lacks END, FOO has no reader and label 4 has no font, which
    // leaves 2 and 3 in document order.
    EXPECT_EQ (ids (gui.container.root->children), (std::vector<int> {2, 3}));
}

TEST (GuiObject, ASetIsChosenByNameOrElseTheFirst)
{
    const std::string gui = "<GUI><SET NAME='a'>" + label (1) + "</SET><SET NAME='b'>" + label (2) + image (3) +
                            "</SET></GUI>";
    struct Case
    {
        const char* setName;
        std::vector<int> ids;
    };
    // 'B' does not match 'b', so names are case-sensitive and it falls back to the first set, as
    // 'zzz' does. Null picks no set, and as nothing stands outside the sets the root stays empty.
    for (const Case& c : {Case {"b", {2, 3}}, Case {"a", {1}}, Case {"B", {1}}, Case {"zzz", {1}}, Case {nullptr, {}}})
    {
        Loaded loaded (gui, c.setName);
        EXPECT_EQ (ids (loaded.container.root->children), c.ids) << (c.setName ? c.setName : "(null)");
    }
}

TEST (GuiObject, CommonKeysPlaceNestAndHideElements)
{
    struct Case
    {
        std::string children;
        std::vector<float> position, anchor;
    };
    // The first three of the twelve numbers become the position and the next three the anchor.
    // POSITION wins whether it comes before or after TRANSFORM; its two numbers give z = 0 and
    // leave the anchor at 4, 5, 6.
    const std::vector<Case> cases = {
        {"<TRANSFORM>1 2 3 4 5 6 0 0 0 2 2 2</TRANSFORM>", {1, 2, 3}, {4, 5, 6}},
        {"<TRANSFORM>1 2 3 4 5 6 0 0 0 2 2 2</TRANSFORM><POSITION>10 20</POSITION>", {10, 20, 0}, {4, 5, 6}},
        {"<POSITION>10 20</POSITION><TRANSFORM>1 2 3 4 5 6 0 0 0 2 2 2</TRANSFORM>", {10, 20, 0}, {4, 5, 6}},
        {"<TRANSFORM>1 2 3 4 5 6 0 0 0 2 2</TRANSFORM>", {0, 0, 0}, {0, 0, 0}}, // eleven numbers: unchanged
    };
    for (const Case& c : cases)
    {
        Loaded gui ("<GUI>" + label (1, "", c.children) + "</GUI>");
        const ZS_TRANSFORM* t = gui.find (1)->transform;
        EXPECT_EQ (xyz (t->position), c.position) << c.children;
        EXPECT_EQ (xyz (t->anchor), c.anchor) << c.children;
    }

    // A nested element hangs under its parent: transforms compose, levels follow.
    Loaded nested ("<GUI>" +
                   image (1, "", "<POSITION>100 50</POSITION><CONTEXT>" + label (2, "", "<POSITION>5 6</POSITION>") +
                                     "<FOO/></CONTEXT>") +
                   "</GUI>");
    ZC_GUI_OBJECT* outer = nested.find (1);
    ZC_GUI_OBJECT* inner = nested.find (2);
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (ids (outer->children), (std::vector<int> {2}));
    EXPECT_EQ (inner->parent, outer);
    EXPECT_EQ (inner->transform->parent, outer->transform);
    ZS_TRANSFORM world;
    // The child's offset is added to its parent's position: 100 + 5 and 50 + 6.
    EXPECT_EQ (xyz (inner->transform->compose (world).position), (std::vector<float> {105, 56, 0}));
    // Level 0 holds the image, level 1 the label, and entering the label adds an empty third.
    ASSERT_EQ (nested.container.levels.size (), 3u);
    EXPECT_EQ (ids (nested.container.levels[1]), (std::vector<int> {2}));

    // A hidden or disabled element hides or disables what it nests, even
    // what says otherwise.
    Loaded hidden ("<GUI>" + image (1, "VISIBLE='no' ENABLE='0'", "<CONTEXT>" + label (2) + image (3, "VISIBLE='yes'") +
                                     "</CONTEXT>") +
                   image (4, "VISIBLE='nein'") + image (5, "VISIBLE='Yes'") + "</GUI>");
    // 2 and 3 inherit both states from 1, although 3 asks to be visible. 4 is only hidden, so it
    // alone of the four stays enabled.
    for (int id : {1, 2, 3, 4})
    {
        EXPECT_FALSE (hidden.find (id)->visible) << id;
        EXPECT_EQ (hidden.find (id)->enabled, id == 4) << id;
    }
    EXPECT_TRUE (hidden.find (5)->visible);
}

TEST (GuiObject, LevelsAreGroupedByTextureAtLoad)
{
    Renderer renderer;
    Loaded gui ("<GUI>" + label (1) + image (2) + label (3) + image (4) + label (5) + "</GUI>");
    // The ASSERT guards the index below. Labels report handle 0 and the images share another, so
    // two swaps explain the expected order: 3 changes places with 2, then 5 with 2, giving 1, 3,
    // 5, 4, 2 with the images reversed.
    ASSERT_FALSE (gui.container.levels.empty ());
    // Before any restore images show the default texture, labels none.
    EXPECT_EQ (ids (gui.container.levels[0]), (std::vector<int> {1, 3, 5, 4, 2}));
    EXPECT_EQ (gui.find (2)->getTexture (), reinterpret_cast<uintptr_t> (renderer.get ()->getDefaultTexture ()));
    EXPECT_NE (gui.find (2)->getTexture (), 0u);
    EXPECT_EQ (gui.find (1)->getTexture (), 0u);
}

TEST (GuiObject, LocalisationTranslatesEveryLabelOfTheTree)
{
    pugi::xml_document sheet;
    // The first cell is the key and the second its translation. The second row has letters outside
    // ASCII in both, so key and result must each survive the step between UTF-8 and wide text.
    ASSERT_TRUE (sheet.load_string (R"(<Workbook><Worksheet><Table>
        <Row><Cell><Data>play</Data></Cell><Cell><Data>Play</Data></Cell></Row>
        <Row><Cell><Data>grüße</Data></Cell><Cell><Data>Grüße ✓</Data></Cell></Row>
        </Table></Worksheet></Workbook>)"));
    ZCTextTable table;
    table.load (sheet, 0, 0);

    Loaded gui ("<GUI>" + label (1, "TEXT='play'") +
                image (2, "", "<CONTEXT>" + label (3, "TEXT='grüße'") + label (4, "TEXT='no such key'") +
                                  "</CONTEXT>") +
                "</GUI>");
    auto text = [&] (int id) { return dynamic_cast<ZC_GUI_WLABEL*> (gui.find (id))->getText (); };

    // With either argument null the texts stay as they are. This has to be checked before the real
    // call, which replaces the key 'play' by its translation.
    ZEK::localizeGui (gui.container.root, nullptr);
    ZEK::localizeGui (nullptr, &table);
    EXPECT_EQ (text (1), L"play");

    // 3 and 4 sit inside an image, so the walk must go on through elements that are not labels.
    // The key of 4 is not in the table, and its text stays.
    ZEK::localizeGui (gui.container.root, &table);
    EXPECT_EQ (text (1), L"Play");
    EXPECT_EQ (text (3), L"Grüße ✓");
    EXPECT_EQ (text (4), L"no such key");

    // A label given as the root is translated itself.
    ZC_GUI_WLABEL single (9, "f.xml", "f.png", L"play");
    ZEK::localizeGui (&single, &table);
    EXPECT_EQ (single.getText (), L"Play");
}

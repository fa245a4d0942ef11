/*
 * Tests gPlist through its public ways in and out: memory buffers, XML nodes and binary file
 * streams. Loading picks the XML or the binary reader from the first bytes, replaces the
 * dictionary as a whole on success and leaves it alone on failure, so several tests plant a key
 * first and look for it afterwards. The helpers produce the same dictionary as XML text or as
 * binary bytes, which lets the last test send generated trees through both forms and compare the
 * text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <pugixml.hpp>

#include "engine/data/binary_file.h"
#include "engine/data/plist.h"
#include "tests/common/temp_folder.h"
#include "tests/data/plist_test_support.h"

using namespace plisttest;
using ZEK::gPlist;

namespace
{
// A file in a fresh temporary folder, removed with it.
struct TempFile
{
    // Must stay declared before path: members are initialised in the order of declaration, and
    // path is built from the folder.
    testsupport::TemporaryFolder folder;
    std::string path = folder / "file.bin";
};

void writeBytes (const std::string& path, const std::string& bytes)
{
    // Truncation matters because one test writes to the same path twice. The stream closes when
    // the function returns, so the bytes are in the file before a caller opens it.
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}

struct Listener
{
    int calls = 0;
    // The callback is a plain function, so it finds its counter through context; that pointer must
    // be the Listener's own address, as set in changeListener.
    static void heard (void* context, const char*, const gPlist*) { ++static_cast<Listener*> (context)->calls; }
};

std::string xmlList (const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
           "<plist version=\"1.0\">" + root + "</plist>";
}

// The document text saveToXml gives for dict, the way plist_conv writes it.
std::string savedXml (const Dictionary& dict)
{
    gPlist list;
    // Assigns the dictionary directly instead of using the setters, so any kind of value can be
    // saved.
    list.dict = dict;
    pugi::xml_document document;
    list.saveToXml (document.append_child ("plist"));
    std::ostringstream out;
    document.save (out, "\t");
    return out.str ();
}

std::string binaryOf (const Dictionary& dict)
{
    Plist::BinaryState state;
    Plist::writePlistBinary (state, gAny (dict));
    return std::string (state.objectBytes.begin (), state.objectBytes.end ());
}

TEST (PlistEntryPoints, LoadFromBufferFailures)
{
    gPlist list;
    // The one entry that has to survive each failed load below, checked by its value and by the
    // size of the dictionary.
    list.setInt ("kept", 3);
    struct Case { std::string data; std::string messageStart; };
    // The binary reader is chosen by the full eight characters bplist00. The shortened bplist0 and
    // the other version bplist01 both go to the XML parser and fail there, while a bare bplist00
    // reaches the binary reader and is too short for it.
    const Case cases[] = {
        {"", "Plist: Empty plist data"},
        {"bplist0", "Plist: XML parsed with error "},
        {"bplist01" + binaryOf ({}).substr (8), "Plist: XML parsed with error "},
        {"<plist><array/></plist>", "bad cast"},
        {"<root><dict/></root>", "Plist: XML unknown node type "},
        {"<plist><dict><key>a</key>", "Plist: XML parsed with error "},
        {"bplist00", "Plist: binary data shorter than header and trailer"},
    };
    for (const Case& c : cases)
    {
        std::string message =
            errorOf ([&] { list.loadFromBuffer (c.data.data (), static_cast<uint32_t> (c.data.size ())); });
        // Just the start is compared, because some messages continue with details. substr cuts at
        // the end of the string, so a shorter message fails the comparison and does not throw.
        EXPECT_EQ (message.substr (0, c.messageStart.size ()), c.messageStart) << c.data;
        EXPECT_EQ (list.dict.size (), 1u);
        EXPECT_EQ (list.getInt ("kept"), 3);
    }
    EXPECT_EQ (errorOf ([&] { list.loadFromBuffer ("<root/>", 7); }), "Plist: XML unknown node type ")
        << "nothing follows the text when there is no plist element";
    EXPECT_EQ (errorOf ([&] { list.loadFromBuffer (nullptr, 5); }), "Plist: Empty plist data");
}

TEST (PlistEntryPoints, ReadingReplacesTheWholeDictionaryWithoutTheListener)
{
    Listener listener;
    gPlist list;
    list.changeListener = {&listener, Listener::heard};
    list.setInt ("old", 1);
    // Clears whatever setInt reported, so that the final check counts calls made during loading.
    listener.calls = 0;

    std::string xml = xmlList ("<dict><key>new</key><string>x</string></dict>");
    EXPECT_TRUE (list.loadFromBuffer (xml.data (), static_cast<uint32_t> (xml.size ())));
    EXPECT_FALSE (list.has ("old"));
    EXPECT_EQ (list.getString ("new"), "x");

    std::string binary = binaryOf ({{"b", gAny (2)}});
    EXPECT_TRUE (list.loadFromBuffer (binary.data (), static_cast<uint32_t> (binary.size ())));
    EXPECT_FALSE (list.has ("new"));
    EXPECT_EQ (list.getInt ("b"), 2);

    pugi::xml_document document;
    document.load_string ("<root version=\"1.0\"><dict><key>c</key><true/></dict></root>");
    // The node passed here is named root, which loadFromBuffer would refuse: with loadFromXml the
    // caller picks the node and its name does not matter.
    EXPECT_TRUE (list.loadFromXml (document.first_child ()));
    EXPECT_FALSE (list.has ("b"));
    EXPECT_TRUE (list.getBool ("c"));
    // A null node is reported by returning false, not by throwing, and the dictionary from the
    // previous load stays.
    EXPECT_FALSE (list.loadFromXml (pugi::xml_node ()));
    EXPECT_TRUE (list.getBool ("c"));

    EXPECT_EQ (listener.calls, 0);
}

TEST (PlistEntryPoints, SaveToXmlWritesTheVersionAndOneDict)
{
    gPlist empty;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child ("root");
    EXPECT_TRUE (empty.saveToXml (root));
    std::ostringstream out;
    // Raw format without a declaration leaves out line breaks and indentation, so the whole output
    // can be compared as one short string.
    document.save (out, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ (out.str (), "<root version=\"1.0\"><dict/></root>");

    gPlist list;
    list.setInt ("n", 4);
    list.setString ("s", "t");
    EXPECT_EQ (savedXml (list.dict),
               "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n\t<dict>\n\t\t<key>n</key>\n\t\t<integer>4</integer>\n"
               "\t\t<key>s</key>\n\t\t<string>t</string>\n\t</dict>\n</plist>\n");
}

TEST (PlistEntryPoints, StreamRoundTrip)
{
    TempFile temp;
    gPlist saved;
    saved.setInt ("count", -7);
    saved.setFloat ("ratio", 0.75f);
    saved.setBool ("on", true);
    saved.setString ("name", "Anna");

    ZCBinaryFile file;
    ASSERT_TRUE (file.open (temp.path.c_str ()));
    // Written before and after the list. Reading both back shows that the list starts at the
    // current position and consumes neither too much nor too little.
    int marker = 99;
    file.write32 (&marker);
    EXPECT_TRUE (saved.writeToStream (file));
    file.write32 (&marker);
    file.close ();

    ASSERT_TRUE (file.open (temp.path.c_str ()));
    int before = 0, after = 0;
    file.read32 (&before);
    gPlist loaded;
    EXPECT_TRUE (loaded.readFromStream (file));
    file.read32 (&after);
    EXPECT_EQ (before, 99);
    EXPECT_EQ (after, 99) << "the list takes exactly its stated bytes";
    EXPECT_FALSE (file.failed ());

    EXPECT_EQ (loaded.getInt ("count"), -7);
    EXPECT_EQ (loaded.get ("count")->toString (), "-7");
    // 0.75 is exact in binary, so widening the float to a double changes nothing and exact
    // comparison is valid.
    EXPECT_EQ (*held<double> (*loaded.get ("ratio")), 0.75) << "floats come back as doubles";
    EXPECT_TRUE (loaded.getBool ("on"));
    EXPECT_EQ (loaded.getString ("name"), "Anna");
    EXPECT_EQ (loaded.dict.size (), 4u);

    // The stream's bytes are the length-prefixed binary form.
    std::ostringstream direct;
    Plist::writeBinaryWithLength (direct, gAny (saved.dict));
    std::string binary = binaryOf (saved.dict);
    std::string length (4, '\0');
    for (int i = 0; i < 4; ++i)
        length[static_cast<size_t> (i)] = static_cast<char> (binary.size () >> (8 * i));
    EXPECT_EQ (direct.str (), length + binary);
}

TEST (PlistEntryPoints, StreamWithDamagedCounts)
{
    TempFile temp;
    gPlist list;
    list.setInt ("kept", 1);
    ZCBinaryFile file;

    writeBytes (temp.path, bytes ("00 00 00 00"));
    ASSERT_TRUE (file.open (temp.path.c_str ()));
    EXPECT_EQ (errorOf ([&] { list.readFromStream (file); }), "Plist: Empty plist data");

    // A count of 4 GB in front of a few bytes.
    writeBytes (temp.path, bytes ("ff ff ff ff") + binaryOf ({}));
    ASSERT_TRUE (file.open (temp.path.c_str ()));
    EXPECT_EQ (errorOf ([&] { list.readFromStream (file); }), "Plist: stream too short");
    EXPECT_TRUE (file.failed ());
    EXPECT_EQ (list.getInt ("kept"), 1);
    EXPECT_EQ (list.dict.size (), 1u);

    ZCBinaryFile closed;
    // A file that was never opened gives the same error as a count of zero.
    EXPECT_EQ (errorOf ([&] { list.readFromStream (closed); }), "Plist: Empty plist data");
    EXPECT_TRUE (list.writeToStream (closed));
}

TEST (PlistEntryPoints, XmlToBinaryToXmlKeepsTheDocument)
{
    for (unsigned seed = 1; seed <= 100; ++seed)
    {
        TreeMaker maker (seed);
        gAny tree = maker.dictionary (0);
        // held gives a null pointer when the value is of another type, in which case an empty
        // dictionary is saved.
        std::string xml = savedXml (held<Dictionary> (tree) != nullptr ? *held<Dictionary> (tree) : Dictionary {});

        Dictionary fromXml;
        // The same readPlist call takes the XML here and the binary bytes below, telling them
        // apart by their content.
        Plist::readPlist (xml.data (), xml.size (), fromXml);
        std::string binary = binaryOf (fromXml);
        Dictionary fromBinary;
        Plist::readPlist (binary.data (), binary.size (), fromBinary);
        // Comparing the saved text and not the trees asks that nothing visible in the document
        // changes, even if a value comes back as a different type, as a float does.
        ASSERT_EQ (savedXml (fromBinary), xml) << "seed " << seed;
    }
}
}

/*
 * Connects whole property lists to memory, an XML element and the save-file stream. Both readers
 * build a complete value first, and takeDictionary then moves its dictionary into the caller's.
 * Writing starts from gPlist's dict, wrapped as a value for the binary form or handed directly to
 * the XML writer. In the stream the byte count comes first, so reading takes the count, then that
 * many bytes, and parses only once they have all arrived.
 */
#include "engine/data/plist.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/data/binary_file.h"

using ZEK::gAny;

namespace
{
// A stated byte count is read in pieces of this size, so a damaged count
// cannot allocate much more than the file holds.
constexpr uint32_t kStreamChunk = 64 * 1024;

// The cast comes before the move, so a root of another kind raises while dict still holds its old
// contents.
void takeDictionary (gAny& root, Plist::Dictionary& dict)
{
    dict = std::move (ZEK::gAnyCast<Plist::Dictionary> (root));
}
}

namespace Plist
{
void readPlist (const char* data, uint64_t size, Dictionary& dict)
{
    if (data == nullptr || size == 0)
        throw std::runtime_error ("Plist: Empty plist data");
    // The size test comes first, so the comparison never reads past a shorter buffer.
    gAny root = size >= 8 && std::memcmp (data, "bplist00", 8) == 0 ? readBinaryPlist (data, size)
                                                                   : readXmlDocument (data, size);
    takeDictionary (root, dict);
}

void readPlistFromXmlNode (pugi::xml_node parent, Dictionary& dict)
{
    gAny root = readXmlValue (parent.first_child ());
    takeDictionary (root, dict);
}

void writeBinaryWithLength (std::ostream& out, const gAny& root)
{
    BinaryState state;
    writePlistBinary (state, root);
    uint32_t size = static_cast<uint32_t> (state.objectBytes.size ());
    // A size of 300 (0x12C) gives the bytes 2C 01 00 00, whatever the machine's own byte order.
    char prefix[4] = {static_cast<char> (size), static_cast<char> (size >> 8), static_cast<char> (size >> 16),
                      static_cast<char> (size >> 24)};
    out.write (prefix, 4);
    out.write (state.objectBytes.data (), static_cast<std::streamsize> (state.objectBytes.size ()));
}
}

namespace ZEK
{
bool gPlist::loadFromBuffer (const char* data, uint32_t size)
{
    Plist::readPlist (data, size, dict);
    return true;
}

bool gPlist::loadFromXml (pugi::xml_node node)
{
    if (node.empty ())
        return false;
    Plist::readPlistFromXmlNode (node, dict);
    return true;
}

bool gPlist::readFromStream (ZCBinaryFile& file)
{
    uint32_t size = 0;
    file.read32 (&size);
    std::vector<char> bytes;
    while (!file.failed () && bytes.size () < size)
    {
        // A count of 150,000 is read as 65,536, 65,536 and 18,928 bytes.
        size_t piece = std::min<size_t> (kStreamChunk, size - bytes.size ());
        size_t old = bytes.size ();
        bytes.resize (old + piece);
        file.readBytes (bytes.data () + old, static_cast<int> (piece));
    }
    // The failure flag is sticky: a file that already failed earlier has
    // nothing more to give either.
    if (file.failed ())
        throw std::runtime_error ("Plist: stream too short");
    Plist::readPlist (bytes.data (), bytes.size (), dict);
    return true;
}

bool gPlist::writeToStream (ZCBinaryFile& file) const
{
    if (file.isOpen)
        Plist::writeBinaryWithLength (file.stream, gAny (dict));
    return true;
}

bool gPlist::saveToXml (pugi::xml_node node) const
{
    node.append_attribute ("version") = "1.0";
    Plist::writeXmlDictionary (node, dict);
    return true;
}
}

#include "engine/data/plist_binary.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <boost/core/demangle.hpp>

#include "engine/data/plist_xml.h"

using ZEK::gAny;
using ZEK::gAnyCast;

namespace Plist
{
namespace
{
[[noreturn]] void fail (const char* message)
{
    throw std::runtime_error (message);
}

const char* const kOutOfBounds = "Out of bounds getRange";

// The low 32 bits of the big-endian number of width (at least 1) bytes at
// bytes. Used for every offset, reference and integer, so always inline.
[[gnu::always_inline]] inline uint32_t low32 (const unsigned char* bytes, uint64_t width)
{
    switch (width)
    {
    case 1:
        return bytes[0];
    case 2:
        return uint32_t (bytes[0]) << 8 | bytes[1];
    case 3:
        return uint32_t (bytes[0]) << 16 | uint32_t (bytes[1]) << 8 | bytes[2];
    default:
        bytes += width - 4;
        return uint32_t (bytes[0]) << 24 | uint32_t (bytes[1]) << 16 | uint32_t (bytes[2]) << 8 | bytes[3];
    }
}

// Where the objects start: the offset table, either as the file's own bytes
// (entries of width bytes, decoded when an object is read) or, with width 0,
// decoded.
struct OffsetTable
{
    const unsigned char* bytes = nullptr;
    unsigned width = 0;
    const uint32_t* decoded = nullptr;
    uint64_t entries = 0;

    // Only the low 32 bits of an entry count.
    uint64_t at (uint64_t objRef) const
    {
        return width == 0 ? decoded[objRef] : low32 (bytes + objRef * width, width);
    }
};

// Reads one document's objects with every check; used once, then dropped.
// What it decodes is bounded, so that objects referenced many times cannot
// expand a small file into billions of values or bytes. It reads the objects
// where they are and allocates nothing but the values it returns (and, for
// a deeply nested file, one mark a table entry).
class Reader
{
public:
    // area: the bytes before the offset table.
    Reader (const char* area, uint64_t areaSize, const OffsetTable& offsets, uint32_t objRefSize,
            uint64_t fileSize, const BinaryBudget& least)
        : bytes (reinterpret_cast<const unsigned char*> (area)),
          areaEnd (areaSize),
          offsets (offsets),
          refSize (objRefSize),
          valuesLeft (std::max (least.values, 4 * offsets.entries)),
          bytesLeft (std::max (least.bytes, 4 * fileSize))
    {
        if (refSize < 1 || refSize > 8)
            fail ("Plist: reference size must be 1 to 8");
    }

    gAny read (uint64_t objRef);

private:
    // Containers this deep are found on the path by a scan; deeper nesting
    // switches to marks by object number.
    static constexpr int kScannedDepth = 16;

    // Content of length bytes from start must lie inside the object area.
    void need (uint64_t start, uint64_t length) const
    {
        if (start > areaEnd || length > areaEnd - start)
            fail ("Plist: object content outside the object area");
    }

    // A big-endian number of width bytes at position, of which only the low
    // 64 bits are kept.
    uint64_t number (uint64_t position, unsigned width) const
    {
        uint64_t value = 0;
        for (unsigned i = width > 8 ? width - 8 : 0; i < width; ++i)
            value = value << 8 | bytes[position + i];
        return value;
    }

    // The count of the object at position with low bits n; start is where its
    // content begins.
    uint64_t count (uint64_t position, unsigned n, uint64_t& start) const
    {
        if (n < 15)
        {
            start = position + 1;
            return n;
        }
        need (position + 1, 1);
        unsigned char marker = bytes[position + 1];
        if (marker >> 4 != 1)
            fail ("Plist: bad count");
        unsigned width = 1u << (marker & 15);
        need (position + 2, width);
        start = position + 2 + width;
        // Bytes above the low 64 bits make a count no file can hold.
        for (unsigned i = 0; i + 8 < width; ++i)
            if (bytes[position + 2 + i] != 0)
                return UINT64_MAX;
        return number (position + 2, width);
    }

    // count items of itemSize bytes from start must fit the object area.
    void needItems (uint64_t start, uint64_t items, uint64_t itemSize) const
    {
        if (start > areaEnd || items > (areaEnd - start) / itemSize)
            fail ("Plist: count exceeds the data");
    }

    // Only the low 32 bits of a reference count.
    uint64_t reference (uint64_t position) const
    {
        return low32 (bytes + position, refSize);
    }

    void takeBytes (uint64_t length)
    {
        if (length > bytesLeft)
            fail ("Plist: too much text and data");
        bytesLeft -= length;
    }

    void enter (uint64_t objRef)
    {
        if (++depth > kMaxPlistDepth)
            fail ("Plist: nesting too deep");
        if (onPath.empty ())
        {
            for (int i = 0; i + 1 < depth; ++i)
                if (path[i] == objRef)
                    fail ("Plist: object contains itself");
            if (depth <= kScannedDepth)
            {
                path[depth - 1] = objRef;
                return;
            }
            onPath.assign (offsets.entries, 0);
            for (uint64_t outer : path)
                onPath[outer] = 1;
        }
        if (onPath[objRef])
            fail ("Plist: object contains itself");
        onPath[objRef] = 1;
    }

    void leave (uint64_t objRef)
    {
        if (!onPath.empty ())
            onPath[objRef] = 0;
        --depth;
    }

    // The position of object objRef's marker, after the checks every object
    // read makes; it counts as one value.
    uint64_t locate (uint64_t objRef)
    {
        if (objRef >= offsets.entries)
            fail ("Plist: object reference beyond the offset table");
        if (valuesLeft == 0)
            fail ("Plist: too many values");
        --valuesLeft;
        uint64_t position = offsets.at (objRef);
        if (position < 8 || position >= areaEnd)
            fail ("Plist: object offset outside the object area");
        return position;
    }

    // Text and data: the bytes of the object at position with low bits n.
    std::pair<const char*, uint64_t> content (uint64_t position, unsigned n)
    {
        uint64_t start;
        uint64_t length = count (position, n, start);
        needItems (start, length, 1);
        takeBytes (length);
        return {reinterpret_cast<const char*> (bytes + start), length};
    }

    // A dictionary key: the bytes of a text object.
    std::pair<const char*, uint64_t> readKey (uint64_t objRef);
    gAny readReal (uint64_t position, unsigned n) const;
    gAny readArray (uint64_t objRef, uint64_t position, unsigned n);
    gAny readDictionary (uint64_t objRef, uint64_t position, unsigned n);

    const unsigned char* bytes;
    uint64_t areaEnd;
    OffsetTable offsets;
    unsigned refSize;
    uint64_t valuesLeft;
    uint64_t bytesLeft;
    int depth = 0;
    uint64_t path[kScannedDepth] = {}; // containers being read, outermost first
    std::vector<unsigned char> onPath; // the same by object number, once deeper
};

gAny Reader::readReal (uint64_t position, unsigned n) const
{
    if (n > 3)
        fail ("Plist: unsupported real width");
    unsigned width = 1u << n;
    need (position + 1, width);
    uint64_t bits = number (position + 1, width);
    if (n == 2)
    {
        // A 4-byte real is an IEEE single, as every other writer means it.
        uint32_t singleBits = static_cast<uint32_t> (bits);
        float single;
        std::memcpy (&single, &singleBits, 4);
        return gAny (static_cast<double> (single));
    }
    // 1 and 2 bytes: the low end of a double whose high bytes are zero.
    double value;
    std::memcpy (&value, &bits, 8);
    return gAny (value);
}

std::pair<const char*, uint64_t> Reader::readKey (uint64_t objRef)
{
    if (objRef < offsets.entries && valuesLeft != 0)
    {
        uint64_t position = offsets.at (objRef);
        if (position >= 8 && position < areaEnd && bytes[position] >> 4 == 0x5)
        {
            --valuesLeft; // the checks of locate hold
            return content (position, bytes[position] & 15);
        }
    }
    // Not text, or not readable: the same errors as for any value, and a
    // value that reads is the wrong kind.
    read (objRef);
    fail ("Error parsing dictionary.  Key can't be parsed as a string");
}

gAny Reader::readArray (uint64_t objRef, uint64_t position, unsigned n)
{
    uint64_t start;
    uint64_t items = count (position, n, start);
    needItems (start, items, refSize);
    enter (objRef);
    std::vector<gAny> array;
    array.reserve (items);
    for (uint64_t i = 0; i < items; ++i)
        array.push_back (read (reference (start + i * refSize)));
    leave (objRef);
    return gAny (std::move (array));
}

gAny Reader::readDictionary (uint64_t objRef, uint64_t position, unsigned n)
{
    uint64_t start;
    uint64_t items = count (position, n, start);
    needItems (start, items, 2 * uint64_t (refSize));
    enter (objRef);
    Dictionary dict;
    uint64_t values = start + items * refSize;
    for (uint64_t i = 0; i < items; ++i)
    {
        // Keys in order (as writers sort them) go in at the end without a
        // search, each made in its entry. A repeated key keeps the later value.
        auto [key, length] = readKey (reference (start + i * refSize));
        auto entry = dict.emplace_hint (dict.end (), std::piecewise_construct, std::forward_as_tuple (key, length),
                                        std::forward_as_tuple ());
        entry->second = read (reference (values + i * refSize));
    }
    leave (objRef);
    return gAny (std::move (dict));
}

gAny Reader::read (uint64_t objRef)
{
    uint64_t position = locate (objRef);
    unsigned char marker = bytes[position];
    unsigned n = marker & 15;
    switch (marker >> 4)
    {
    case 0x0:
        if (marker == 0x08)
            return gAny (false);
        if (marker == 0x09)
            return gAny (true);
        if (marker == 0x00)
            fail ("Plist: null byte encountered, unsure how to parse");
        if (marker == 0x0F)
            fail ("Plist: fill byte encountered, unsure how to parse");
        throw std::runtime_error (std::string ("Plist: unknown header ") + static_cast<char> (marker));
    case 0x1:
    {
        unsigned width = 1u << n;
        need (position + 1, width);
        return gAny (static_cast<int> (low32 (bytes + position + 1, width)), ZEK::gAnyIntToText);
    }
    case 0x2:
        return readReal (position, n);
    case 0x3:
        need (position + 1, 8);
        return gAny (ZEK::PlistDate ());
    case 0x4:
    {
        auto [first, length] = content (position, n);
        return gAny (std::vector<char> (first, first + length));
    }
    case 0x5:
    {
        auto [first, length] = content (position, n);
        return gAny (std::string (first, length));
    }
    case 0xA:
        return readArray (objRef, position, n);
    case 0xD:
        return readDictionary (objRef, position, n);
    default:
        fail ("This type is not supported");
    }
}

void appendNumber (std::vector<char>& out, uint64_t value, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        out.push_back (static_cast<char> (value >> (8 * i)));
}

void storeNumber (std::vector<char>& out, size_t at, uint64_t value, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        out[at++] = static_cast<char> (value >> (8 * i));
}

// The fewest bytes, at least 1, that hold value.
unsigned bytesFor (uint64_t value)
{
    unsigned width = 1;
    while (width < 8 && (value >> (8 * width)) != 0)
        ++width;
    return width;
}

void checkDepth (int depth)
{
    if (depth > kMaxPlistDepth)
        fail ("Plist: nesting too deep");
}

// Non-negative values take the fewest of 1, 2, 4 and 8 bytes; negative ones 8.
void writeBinaryInteger (BinaryState& state, int64_t value)
{
    uint64_t bits = static_cast<uint64_t> (value);
    unsigned width = value < 0 ? 8 : bits <= 0xFF ? 1 : bits <= 0xFFFF ? 2 : bits <= 0xFFFFFFFFu ? 4 : 8;
    unsigned log2 = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
    state.objectBytes.push_back (static_cast<char> (0x10 + log2));
    appendNumber (state.objectBytes, bits, width);
}

// The full double, except that +0.0 keeps the short form 0x22 00 00 00 00,
// which reads as zero whether a reader takes it as a single or as the low
// half of a double.
void writeBinaryReal (BinaryState& state, double value)
{
    uint64_t bits;
    std::memcpy (&bits, &value, 8);
    if (bits == 0)
    {
        state.objectBytes.push_back (0x22);
        appendNumber (state.objectBytes, 0, 4);
        return;
    }
    state.objectBytes.push_back (0x23);
    appendNumber (state.objectBytes, bits, 8);
}

void writeBinaryBool (BinaryState& state, bool value)
{
    state.objectBytes.push_back (value ? 0x09 : 0x08);
}

void writeBinaryDate (BinaryState& state)
{
    state.objectBytes.push_back (0x33);
    appendNumber (state.objectBytes, 0, 8);
}

// A marker whose low bits carry count, or 15 and an integer object after it.
void writeCountMarker (BinaryState& state, unsigned char type, uint64_t count)
{
    if (count < 15)
    {
        state.objectBytes.push_back (static_cast<char> (type | count));
        return;
    }
    state.objectBytes.push_back (static_cast<char> (type | 0x0F));
    writeBinaryInteger (state, static_cast<int64_t> (count));
}

void writeBytes (BinaryState& state, unsigned char type, const char* data, size_t size)
{
    writeCountMarker (state, type, size);
    state.objectBytes.insert (state.objectBytes.end (), data, data + size);
}

void writeBinaryString (BinaryState& state, const std::string& text)
{
    writeBytes (state, 0x50, text.data (), text.size ());
}

void writeBinaryData (BinaryState& state, const std::vector<char>& data)
{
    writeBytes (state, 0x40, data.data (), data.size ());
}

// Gives the next object number to the object that starts here.
uint32_t beginObject (BinaryState& state)
{
    size_t offset = state.objectBytes.size ();
    if (offset > UINT32_MAX)
        fail ("Plist: binary output too large");
    state.offsetTable.push_back (static_cast<uint32_t> (offset));
    return state.objectCount++;
}

void writeValue (BinaryState& state, const gAny& value, int depth);

void writeBinaryArray (BinaryState& state, const std::vector<gAny>& array, int depth)
{
    checkDepth (depth);
    unsigned width = state.objRefSize;
    writeCountMarker (state, 0xA0, array.size ());
    size_t slots = state.objectBytes.size ();
    state.objectBytes.resize (slots + array.size () * width);
    for (const gAny& element : array)
    {
        storeNumber (state.objectBytes, slots, state.objectCount, width);
        slots += width;
        writeValue (state, element, depth);
    }
}

void writeBinaryDictionary (BinaryState& state, const Dictionary& dict, int depth)
{
    checkDepth (depth);
    unsigned width = state.objRefSize;
    writeCountMarker (state, 0xD0, dict.size ());
    size_t keySlots = state.objectBytes.size ();
    size_t valueSlots = keySlots + dict.size () * width;
    state.objectBytes.resize (valueSlots + dict.size () * width);
    for (const auto& entry : dict)
    {
        storeNumber (state.objectBytes, keySlots, state.objectCount, width);
        keySlots += width;
        beginObject (state);
        writeBinaryString (state, entry.first);
    }
    for (const auto& entry : dict)
    {
        storeNumber (state.objectBytes, valueSlots, state.objectCount, width);
        valueSlots += width;
        writeValue (state, entry.second, depth);
    }
}

// depth counts the containers around value.
void writeValue (BinaryState& state, const gAny& value, int depth)
{
    const std::type_info& type = value.type ();
    beginObject (state);
    if (type == typeid (Dictionary))
        writeBinaryDictionary (state, gAnyCast<Dictionary> (value), depth + 1);
    else if (type == typeid (std::vector<gAny>))
        writeBinaryArray (state, gAnyCast<std::vector<gAny>> (value), depth + 1);
    else if (type == typeid (std::string))
        writeBinaryString (state, gAnyCast<std::string> (value));
    else if (type == typeid (int))
        writeBinaryInteger (state, gAnyCast<int> (value));
    else if (type == typeid (double))
        writeBinaryReal (state, gAnyCast<double> (value));
    else if (type == typeid (float))
        writeBinaryReal (state, gAnyCast<float> (value));
    else if (type == typeid (bool))
        writeBinaryBool (state, gAnyCast<bool> (value));
    else if (type == typeid (std::vector<char>))
        writeBinaryData (state, gAnyCast<std::vector<char>> (value));
    else if (type == typeid (ZEK::PlistDate))
        writeBinaryDate (state);
    else
        // unsigned int (the binary form has no unsigned integers) or nothing.
        throw std::runtime_error ("Plist Error: Can't serialize type " + boost::core::demangle (type.name ()));
}

uint64_t count (const gAny& value, int depth);

uint64_t countDictionary (const Dictionary& dict, int depth)
{
    checkDepth (depth);
    uint64_t total = 1;
    for (const auto& entry : dict)
        total += 1 + count (entry.second, depth);
    return total;
}

uint64_t count (const gAny& value, int depth)
{
    if (const Dictionary* dict = boost::any_cast<Dictionary> (static_cast<const boost::any*> (&value)))
        return countDictionary (*dict, depth + 1);
    if (const auto* array = boost::any_cast<std::vector<gAny>> (static_cast<const boost::any*> (&value)))
    {
        checkDepth (depth + 1);
        uint64_t total = 1;
        for (const gAny& element : *array)
            total += count (element, depth + 1);
        return total;
    }
    return 1;
}

uint32_t narrowCount (uint64_t objects)
{
    if (objects > UINT32_MAX)
        fail ("Plist: too many objects");
    return static_cast<uint32_t> (objects);
}
}

gAny readBinaryPlist (const char* data, uint64_t size, const BinaryBudget& least)
{
    if (size < 40)
        fail ("Plist: binary data shorter than header and trailer");
    BinaryState state;
    readBinaryTrailer (state, data + size - 32);
    if (state.offsetTableOffset < 8 || state.offsetTableOffset > size - 32)
        fail ("Plist: offset table outside the data");
    // The objects and the offset table are read in place.
    uint64_t tableSize = size - 32 - state.offsetTableOffset;
    OffsetTable offsets;
    offsets.bytes = reinterpret_cast<const unsigned char*> (data + state.offsetTableOffset);
    offsets.width = state.offsetByteSize;
    offsets.entries = tableSize / offsets.width;
    if (tableSize % offsets.width != 0)
        fail (kOutOfBounds); // the last entry is cut short
    return Reader (data, state.offsetTableOffset, offsets, state.objRefSize, size, least).read (0);
}

void readBinaryTrailer (BinaryState& state, const char* trailer)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*> (trailer);
    if (bytes[6] < 1 || bytes[6] > 8)
        fail ("Plist: offset size must be 1 to 8");
    if (bytes[7] < 1 || bytes[7] > 8)
        fail ("Plist: reference size must be 1 to 8");
    state.offsetByteSize = bytes[6];
    state.objRefSize = bytes[7];
    uint64_t offset = 0;
    for (int i = 24; i < 32; ++i)
        offset = offset << 8 | bytes[i];
    state.offsetTableOffset = offset;
}

void readBinaryOffsetTable (BinaryState& state, const std::vector<char>& table)
{
    unsigned width = state.offsetByteSize;
    if (width < 1 || width > 8)
        fail ("Plist: offset size must be 1 to 8");
    state.offsetTable.clear ();
    state.offsetTable.reserve (table.size () / width + 1);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*> (table.data ());
    for (size_t at = 0; at < table.size (); at += width)
    {
        if (width > table.size () - at)
            getRange (table, at, width); // raises: the last entry is cut short
        state.offsetTable.push_back (low32 (bytes + at, width));
    }
}

gAny readBinaryValue (const BinaryState& state, uint32_t objRef)
{
    OffsetTable offsets;
    offsets.decoded = state.offsetTable.data ();
    offsets.entries = state.offsetTable.size ();
    return Reader (state.objectBytes.data (), state.objectBytes.size (), offsets, state.objRefSize,
                   state.objectBytes.size (), BinaryBudget ())
        .read (objRef);
}

std::vector<char> getRange (const std::vector<char>& bytes, uint64_t start, uint64_t length)
{
    if (length == 0)
        return {};
    if (start > bytes.size () || length > bytes.size () - start)
        fail (kOutOfBounds);
    const char* first = vecData (bytes) + start;
    return std::vector<char> (first, first + length);
}

const char* vecData (const std::vector<char>& bytes)
{
    if (bytes.empty ())
        fail ("Plist::vecData trying to get pointer to empty std::vector");
    return bytes.data ();
}

void writePlistBinary (BinaryState& state, const gAny& root)
{
    uint32_t objects = narrowCount (count (root, 0));
    state = BinaryState ();
    state.objRefSize = std::min (4u, bytesFor (objects - 1));
    state.offsetTable.reserve (objects);
    const char header[] = "bplist00";
    state.objectBytes.assign (header, header + 8);
    writeValue (state, root, 0);

    state.offsetTableOffset = state.objectBytes.size ();
    state.offsetByteSize = bytesFor (state.offsetTable.empty () ? 0 : state.offsetTable.back ());
    for (uint32_t offset : state.offsetTable)
        appendNumber (state.objectBytes, offset, state.offsetByteSize);

    std::vector<char>& out = state.objectBytes;
    out.insert (out.end (), 6, 0);
    out.push_back (static_cast<char> (state.offsetByteSize));
    out.push_back (static_cast<char> (state.objRefSize));
    appendNumber (out, state.objectCount, 8);
    appendNumber (out, 0, 8);
    appendNumber (out, state.offsetTableOffset, 8);
}

uint32_t countObjects (const gAny& value)
{
    return narrowCount (count (value, 0));
}

uint32_t countDictionaryObjects (const Dictionary& dict)
{
    return narrowCount (countDictionary (dict, 1));
}

void writeBinaryValue (BinaryState& state, const gAny& value)
{
    writeValue (state, value, 0);
}
}

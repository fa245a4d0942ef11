// The binary form of property lists ("bplist00"): the header, the objects,
// the offset table and a 32-byte trailer; every number big-endian.
//
// The reader trusts nothing in the file. Every check raises a
// std::runtime_error whose message begins "Plist: ": the input must hold the
// header and the trailer (40 bytes); offset and reference sizes are 1 to 8;
// the offset table lies between the header and the trailer; objects and their
// contents lie inside the object area; references stay inside the offset
// table; counts fit the bytes left; containers nest at most kMaxPlistDepth
// deep and never contain themselves; and one file decodes at most
// max(1,000,000, 4 x table entries) values and max(64 MiB, 4 x its size)
// bytes of text and data, however often its objects are shared (1,000,000
// and 64 MiB are BinaryBudget's defaults).
//
// The writer numbers the objects in pre-order without sharing any, so the
// layout follows the tree exactly (see writePlistBinary).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/data/variant.h"

namespace Plist
{
using Dictionary = std::map<std::string, ZEK::gAny>;

// The state shared by the reader and the writer.
struct BinaryState
{
    std::vector<uint32_t> offsetTable; // file offset of each object, by number
    // The reader: the bytes before the offset table. The writer: the output.
    std::vector<char> objectBytes;
    uint32_t offsetByteSize = 0;
    uint64_t offsetTableOffset = 0;
    uint32_t objRefSize = 0;
    uint32_t objectCount = 0;          // the writer's next object number
};

// The least one file may decode, however small it is: the values and the
// bytes of text and data (a file gets 4 x its table entries or 4 x its size
// when that is more).
struct BinaryBudget
{
    uint64_t values = 1000000;
    uint64_t bytes = 64ull * 1024 * 1024;
};

// Reads a whole binary document; the root is object 0, of any kind.
ZEK::gAny readBinaryPlist (const char* data, uint64_t size, const BinaryBudget& least = {});

// Takes the offset size, reference size and offset-table offset from the 32
// trailer bytes (the sizes must be 1 to 8).
void readBinaryTrailer (BinaryState& state, const char* trailer);
// Fills offsetTable from the table bytes, offsetByteSize bytes an entry (only
// the low 32 bits count). An entry cut short raises "Out of bounds getRange";
// each offset is checked against the object area when its object is read.
void readBinaryOffsetTable (BinaryState& state, const std::vector<char>& table);
// Reads object number objRef and, for containers, what it references.
ZEK::gAny readBinaryValue (const BinaryState& state, uint32_t objRef);

// A copy of length bytes from start; "Out of bounds getRange" when they are
// not all inside bytes.
std::vector<char> getRange (const std::vector<char>& bytes, uint64_t start, uint64_t length);
// The first byte; "Plist::vecData trying to get pointer to empty std::vector"
// for an empty vector.
const char* vecData (const std::vector<char>& bytes);

// Fills state.objectBytes with the complete file for root. Raises "Plist
// Error: Can't serialize type unsigned int" for an unsigned value (the binary
// form has none).
void writePlistBinary (BinaryState& state, const ZEK::gAny& root);
// The objects a value takes: 1 per value, plus 1 per dictionary key.
uint32_t countObjects (const ZEK::gAny& value);
uint32_t countDictionaryObjects (const Dictionary& dict);
// Appends value as the next object (and, for containers, its contents).
void writeBinaryValue (BinaryState& state, const ZEK::gAny& value);
}

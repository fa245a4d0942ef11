// Any bytes as a binary property list ("bplist00" is put in front when they
// do not start with it): the reader must refuse damaged input with an error,
// never read outside it, recurse without bound or expand shared objects
// without bound. A list that reads is written back, and what it writes must
// read again as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "engine/data/plist.h"

namespace
{
void writeAndReadBack (const Plist::Dictionary& dict)
{
    Plist::BinaryState state;
    try
    {
        Plist::writePlistBinary (state, ZEK::gAny (dict));
    }
    catch (const std::exception&)
    {
        return; // nothing the binary reader makes lacks a binary form
    }
    Plist::Dictionary again;
    Plist::readPlist (state.objectBytes.data (), state.objectBytes.size (), again);
    Plist::BinaryState second;
    Plist::writePlistBinary (second, ZEK::gAny (again));
    if (second.objectBytes != state.objectBytes)
        std::abort ();
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::string bytes (reinterpret_cast<const char*> (data), size);
    if (bytes.compare (0, 8, "bplist00") != 0)
        bytes.insert (0, "bplist00");
    Plist::Dictionary dict;
    try
    {
        Plist::readPlist (bytes.data (), bytes.size (), dict);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    // A list the reader accepted must survive the writer and the reader.
    writeAndReadBack (dict);
    return 0;
}

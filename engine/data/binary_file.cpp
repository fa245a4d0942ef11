/*
 * Moves numbers, bytes and length-prefixed texts between memory and a binary file in a fixed byte
 * order. The typed reads all end in readRaw and the typed writes in writeRaw, so short reads are
 * handled in one place. An open call must succeed first, since the typed calls return at once
 * while isOpen is false.
 */
#include "engine/data/binary_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Counts read from the file are never trusted: text arrives in pieces of at
// most this size, so a damaged count cannot make a large allocation.
constexpr size_t kChunk = 64 * 1024;
}

ZCBinaryFile::~ZCBinaryFile ()
{
    close ();
}

bool ZCBinaryFile::open (const char* path)
{
    // fstream refuses to open a second file while one is open, so the old one goes first, even
    // when path turns out to be null.
    close ();
    readFailed = false;
    if (path == nullptr)
        return false;
    stream.clear ();
    stream.open (path, std::ios::in | std::ios::out | std::ios::binary);
    if (!stream.is_open ())
    {
        stream.clear ();
        // in | out alone fails on a missing file; adding trunc is what lets the stream create it.
        stream.open (path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    }
    isOpen = stream.is_open ();
    return isOpen;
}

bool ZCBinaryFile::openRead (const char* path)
{
    close ();
    readFailed = false;
    if (path == nullptr)
        return false;
    stream.clear ();
    stream.open (path, std::ios::in | std::ios::binary);
    isOpen = stream.is_open ();
    return isOpen;
}

void ZCBinaryFile::close ()
{
    if (isOpen)
        stream.close ();
    // readFailed is left as it is, so failed() still answers for the file just closed.
    isOpen = false;
}

void ZCBinaryFile::readRaw (unsigned char* destination, size_t count)
{
    size_t got = 0;
    while (got < count)
    {
        size_t piece = std::min (kChunk, count - got);
        stream.read (reinterpret_cast<char*> (destination + got), static_cast<std::streamsize> (piece));
        size_t read = static_cast<size_t> (stream.gcount ());
        got += read;
        if (read < piece)
            break;
    }
    if (got < count)
    {
        std::memset (destination + got, 0, count - got);
        readFailed = true;
        // The end of the file is not an error of the stream itself: later
        // writes (and seeks) must still work.
        stream.clear ();
    }
}

void ZCBinaryFile::writeRaw (const unsigned char* source, size_t count)
{
    stream.write (reinterpret_cast<const char*> (source), static_cast<std::streamsize> (count));
}

void ZCBinaryFile::read32 (void* destination)
{
    if (!isOpen)
        return;
    unsigned char bytes[4];
    readRaw (bytes, 4);
    // Built by shifts, so the host's byte order does not matter. If only the bytes 34 12 (hex) are
    // left, the zero fill makes the value 0x1234 and the failure flag is set.
    uint32_t value = uint32_t (bytes[0]) | uint32_t (bytes[1]) << 8 | uint32_t (bytes[2]) << 16 | uint32_t (bytes[3]) << 24;
    std::memcpy (destination, &value, 4);
}

void ZCBinaryFile::read8 (void* destination)
{
    if (!isOpen)
        return;
    unsigned char byte;
    readRaw (&byte, 1);
    std::memcpy (destination, &byte, 1);
}

void ZCBinaryFile::readBytes (void* destination, int count)
{
    if (!isOpen || count <= 0)
        return;
    readRaw (static_cast<unsigned char*> (destination), static_cast<size_t> (count));
}

void ZCBinaryFile::readString (std::string& out)
{
    if (!isOpen)
        return;
    uint32_t count = 0;
    bool wasFailed = readFailed;
    // The flag is lowered so that the loop and the clearing below react to this text alone; an
    // earlier failure is merged back at the end.
    readFailed = false;
    read32 (&count);
    std::string text;
    // With a count of 200000 but 100000 bytes left, the first piece of 65536 succeeds, the second
    // gets 34464 and fails, and the result is empty.
    while (!readFailed && text.size () < count)
    {
        size_t piece = std::min (kChunk, size_t (count) - text.size ());
        size_t old = text.size ();
        text.resize (old + piece);
        readRaw (reinterpret_cast<unsigned char*> (text.data () + old), piece);
    }
    if (readFailed)
        text.clear ();
    readFailed = readFailed || wasFailed;
    out = std::move (text);
}

void ZCBinaryFile::write32 (const void* source)
{
    if (!isOpen)
        return;
    uint32_t value;
    std::memcpy (&value, source, 4);
    // Lowest byte first, the order read32 expects: 0x01020304 is written as 04 03 02 01.
    unsigned char bytes[4] = {static_cast<unsigned char> (value), static_cast<unsigned char> (value >> 8),
                              static_cast<unsigned char> (value >> 16), static_cast<unsigned char> (value >> 24)};
    writeRaw (bytes, 4);
}

void ZCBinaryFile::write8 (const void* source)
{
    if (!isOpen)
        return;
    writeRaw (static_cast<const unsigned char*> (source), 1);
}

void ZCBinaryFile::writeString (const std::string& text)
{
    if (!isOpen)
        return;
    uint32_t count = static_cast<uint32_t> (text.size ());
    write32 (&count);
    writeRaw (reinterpret_cast<const unsigned char*> (text.data ()), text.size ());
}

void ZCBinaryFile::writeNewline ()
{
    if (!isOpen)
        return;
    // The stream is binary, so this stays one byte on every platform. It carries no length prefix,
    // so a reader has to step over it itself.
    unsigned char lineFeed = 10;
    writeRaw (&lineFeed, 1);
    stream.flush ();
}

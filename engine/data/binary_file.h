// A file opened for reading and writing raw values: the players' profiles and
// the length-prefixed property lists inside them travel through it. Values are
// little-endian whatever the host: 32-bit values (int, unsigned int, IEEE
// single float) as 4 bytes, least significant first; 8-bit values as 1 byte;
// strings as a u32 byte count followed by the bytes, without terminator.
//
// Every call does nothing while the file is not open. Reads trust no count:
// they never allocate or copy more than the file holds. A read that comes up
// short fills the missing bytes of its destination with zeros (readString
// delivers the empty text) and sets the sticky failure flag.
#pragma once

#include <fstream>
#include <string>

class ZCBinaryFile
{
public:
    ZCBinaryFile () = default;
    ~ZCBinaryFile ();
    ZCBinaryFile (const ZCBinaryFile&) = delete;
    ZCBinaryFile& operator= (const ZCBinaryFile&) = delete;

    // Opens path for reading and writing without truncating it; when that
    // fails (typically: no such file) creates it empty. A file already open is
    // closed first. True when either worked. Clears the failure flag.
    bool open (const char* path);
    // Opens an existing path for reading only: never creates or truncates it,
    // so a read needs no write access. False when it cannot be opened. A file
    // already open is closed first; clears the failure flag.
    bool openRead (const char* path);
    void close ();

    void read32 (void* destination);
    void read8 (void* destination);
    void readBytes (void* destination, int count);
    void readString (std::string& out);

    void write32 (const void* source);
    void write8 (const void* source);
    void writeString (const std::string& text);
    // One line feed (byte 10), then the stream is flushed.
    void writeNewline ();

    // True once a read came up short since the file was opened.
    bool failed () const { return readFailed; }

    bool isOpen = false;
    std::fstream stream;

private:
    // Reads up to count bytes, zero-filling what the file does not hold.
    void readRaw (unsigned char* destination, size_t count);
    void writeRaw (const unsigned char* source, size_t count);

    bool readFailed = false;
};

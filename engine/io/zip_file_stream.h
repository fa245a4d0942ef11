// The file underneath one open zip archive, for minizip's file functions:
// positional reads through a 64 KiB window, so that minizip's many small
// seeks and reads of headers cost no system call each.
#pragma once

#include <cstdint>
#include <vector>

#include <minizip/ioapi.h>


// What tells one file from another at the same path (a replaced or rewritten
// archive differs in at least one of these).
struct ZCFileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator== (const ZCFileIdentity&) const = default;

    // The identity of the file at path; false when it cannot be read.
    static bool of (const char* path, ZCFileIdentity& identity);
};

class ZCZipFileStream
{
public:
    ZCZipFileStream () = default;
    ~ZCZipFileStream ();
    ZCZipFileStream (const ZCZipFileStream&) = delete;
    ZCZipFileStream& operator= (const ZCZipFileStream&) = delete;

    // The functions to give unzOpen2_64; they open, read and close this stream.
    zlib_filefunc64_def functions ();
    // The file's identity, taken when minizip opened it.
    const ZCFileIdentity& identity () const { return fileIdentity; }
    // True when the file had last been changed well before it was opened
    // (more than kSettleNs): a later change then shows in its identity.
    // A file changed within the clock's resolution of the open may keep
    // its modification time, so only a settled file's identity is trusted.
    bool settled () const { return openedNs - fileIdentity.modifiedNs > kSettleNs; }
    static constexpr int64_t kSettleNs = 2'000'000'000; // the coarsest common file time resolution

private:
    static voidpf open (voidpf opaque, const void* path, int mode);
    static uLong read (voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong write (voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T tell (voidpf opaque, voidpf stream);
    static long seek (voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int close (voidpf opaque, voidpf stream);
    static int error (voidpf opaque, voidpf stream);

    // Reads the window that holds the byte at position at.
    bool fill (uint64_t at);

    int fd = -1;
    bool failed = false;
    ZCFileIdentity fileIdentity;
    int64_t openedNs = 0;     // wall clock, as file times are
    uint64_t size = 0;
    uint64_t position = 0;
    std::vector<unsigned char> window;
    uint64_t windowStart = 0;
    size_t windowLength = 0;
};

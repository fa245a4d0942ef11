/*
 * Serves minizip's file callbacks from a single read-only descriptor and a buffer over part of the
 * file. A seek merely moves a position; a read copies from the buffer and refills it when the
 * position lies outside. Opening also records the file's identity and the time, from which the
 * archive cache decides whether a handle may be kept and reused. The stream carries all this state
 * without a lock, so its user must serialise the calls.
 */
#include "engine/io/zip_file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t kWindow = 64 * 1024;

ZCZipFileStream* self (voidpf opaque)
{
    return static_cast<ZCZipFileStream*> (opaque);
}

ZCFileIdentity identify (const struct stat& info)
{
    ZCFileIdentity identity;
    identity.device = uint64_t (info.st_dev);
    identity.inode = uint64_t (info.st_ino);
    identity.size = uint64_t (info.st_size);
    // Seconds and nanoseconds join into one count: 5 s and 20 ns give 5000000020.
    identity.modifiedNs = int64_t (info.st_mtim.tv_sec) * 1000000000 + int64_t (info.st_mtim.tv_nsec);
    return identity;
}
}

bool ZCFileIdentity::of (const char* path, ZCFileIdentity& identity)
{
    struct stat info;
    if (!path || stat (path, &info) != 0)
        return false;
    identity = identify (info);
    return true;
}

ZCZipFileStream::~ZCZipFileStream ()
{
    // After minizip has closed the stream fd is -1, so the descriptor is not closed twice.
    if (fd >= 0)
        ::close (fd);
}

zlib_filefunc64_def ZCZipFileStream::functions ()
{
    zlib_filefunc64_def def;
    def.zopen64_file = &ZCZipFileStream::open;
    def.zread_file = &ZCZipFileStream::read;
    def.zwrite_file = &ZCZipFileStream::write;
    def.ztell64_file = &ZCZipFileStream::tell;
    def.zseek64_file = &ZCZipFileStream::seek;
    def.zclose_file = &ZCZipFileStream::close;
    def.zerror_file = &ZCZipFileStream::error;
    // Each callback gets this pointer back as opaque, so the stream must stay at its address and
    // outlive the archive opened with it.
    def.opaque = this;
    return def;
}

voidpf ZCZipFileStream::open (voidpf opaque, const void* path, int mode)
{
    ZCZipFileStream* stream = self (opaque);
    // One stream holds one descriptor: a second open while it is in use is refused, as is any mode
    // but reading.
    if (!path || stream->fd >= 0 || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    int fd = ::open (static_cast<const char*> (path), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // Asking the descriptor instead of the path describes the very file that was opened, even if
    // the path is replaced meanwhile.
    if (fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (fd);
        return nullptr;
    }
    stream->fd = fd;
    stream->size = static_cast<uint64_t> (info.st_size);
    stream->fileIdentity = identify (info);
    struct timespec now;
    clock_gettime (CLOCK_REALTIME, &now);
    stream->openedNs = int64_t (now.tv_sec) * 1000000000 + int64_t (now.tv_nsec);
    // A small archive needs no more window than its own length.
    stream->window.resize (size_t (std::min<uint64_t> (kWindow, std::max<uint64_t> (stream->size, 1))));
    return stream;
}

// Position 70000 with a full window gives 70000 % 65536 = 4464, so the window starts at 65536. The
// division needs a window that is not empty, which open ensures by sizing it to at least one byte.
bool ZCZipFileStream::fill (uint64_t at)
{
    // Aligned windows: minizip searches the archive's end backwards in small
    // steps, and those all fall into one or two windows. (A window shorter
    // than kWindow covers the whole file.)
    at -= at % window.size ();
    windowStart = at;
    windowLength = 0;
    while (windowLength < window.size ())
    {
        ssize_t got = pread (fd, window.data () + windowLength, window.size () - windowLength,
                             off_t (at + windowLength));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            failed = true;
            return false;
        }
        // The end of the file leaves a shorter window and is no error; read checks windowLength
        // before it copies.
        if (got == 0)
            break;
        windowLength += size_t (got);
    }
    return true;
}

// Returns fewer bytes than asked at the end of the file or on an error. A read may span windows:
// 10 bytes from position 65530 of a long file copy 6 from the first window, then 4 from the next.
uLong ZCZipFileStream::read (voidpf opaque, voidpf, void* buffer, uLong size)
{
    ZCZipFileStream* stream = self (opaque);
    auto* out = static_cast<unsigned char*> (buffer);
    uLong done = 0;
    while (done < size)
    {
        uint64_t at = stream->position;
        if (at >= stream->size)
            break; // damaged offsets often point past the end
        if (at < stream->windowStart || at >= stream->windowStart + stream->windowLength)
        {
            // At or past the end of the file the window ends before at.
            if (!stream->fill (at) || at >= stream->windowStart + stream->windowLength)
                break;
        }
        size_t offset = size_t (at - stream->windowStart);
        size_t count = std::min<uint64_t> (stream->windowLength - offset, size - done);
        std::memcpy (out + done, stream->window.data () + offset, count);
        done += count;
        stream->position += count;
    }
    return done;
}

uLong ZCZipFileStream::write (voidpf, voidpf, const void*, uLong)
{
    return 0; // archives are only read
}

ZPOS64_T ZCZipFileStream::tell (voidpf opaque, voidpf)
{
    return self (opaque)->position;
}

long ZCZipFileStream::seek (voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    ZCZipFileStream* stream = self (opaque);
    uint64_t base = 0;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = stream->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = stream->size;
        break;
    default:
        return -1;
    }
    // A position past the end is allowed; reads there deliver nothing.
    stream->position = base + offset;
    return 0;
}

int ZCZipFileStream::close (voidpf opaque, voidpf)
{
    ZCZipFileStream* stream = self (opaque);
    if (stream->fd >= 0)
        ::close (stream->fd);
    stream->fd = -1;
    return 0;
}

// Lets minizip tell a failed read from the end of the file, since both come back as a short count.
// Once set, failed stays set for the life of the stream.
int ZCZipFileStream::error (voidpf opaque, voidpf)
{
    return self (opaque)->failed ? 1 : 0;
}

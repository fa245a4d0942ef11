#include "engine/io/zip_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "engine/io/zip_cipher.h"

namespace
{
constexpr unsigned kChunk = 64 * 1024;
constexpr uLong kFlagEncrypted = 1;
constexpr uLong kFlagDataDescriptor = 8;

// Deflate expands at most about 1032 times; a stored entry's data are its
// bytes (after the 12-byte header when encrypted). A central directory that
// claims more describes a damaged entry: refused before any allocation.
bool plausible (const unz_file_info64& info, uint64_t archiveSize)
{
    if (info.compressed_size > archiveSize)
        return false;
    uint64_t data = info.compressed_size;
    if (info.flag & kFlagEncrypted)
    {
        if (data < ZCZipCipher::kHeaderSize)
            return false;
        data -= ZCZipCipher::kHeaderSize;
    }
    if (info.compression_method == 0)
        return info.uncompressed_size == data;
    if (info.compression_method == Z_DEFLATED)
        return info.uncompressed_size <= data * 1032 + 1024;
    return true; // other methods are not opened at all
}

// Frees a buffer unless it was handed over.
struct BufferGuard
{
    unsigned char* buffer;
    ~BufferGuard () { std::free (buffer); }
    unsigned char* release () { unsigned char* b = buffer; buffer = nullptr; return b; }
};

// Closes the entry that was opened.
struct EntryGuard
{
    unzFile archive;
    bool open = true;
    ~EntryGuard () { if (open) unzCloseCurrentFile (archive); }
    int close () { open = false; return unzCloseCurrentFile (archive); }
};
}

ZCZipReader::ZCZipReader (const std::string& path)
{
    zlib_filefunc64_def functions = file.functions ();
    archive = unzOpen2_64 (path.c_str (), &functions);
}

ZCZipReader::~ZCZipReader ()
{
    if (archive)
        unzClose (archive);
}

bool ZCZipReader::goToFirst ()
{
    return archive && unzGoToFirstFile (archive) == UNZ_OK;
}

bool ZCZipReader::goToNext ()
{
    return archive && unzGoToNextFile (archive) == UNZ_OK;
}

std::string ZCZipReader::currentName ()
{
    char name[kMaxNameLength + 1] = {};
    unz_file_info64 info;
    if (!archive || unzGetCurrentFileInfo64 (archive, &info, name, kMaxNameLength,
                                             nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::string ();
    name[kMaxNameLength] = '\0';
    return std::string (name);
}

bool ZCZipReader::find (const std::string& name)
{
    if (!archive)
        return false;
    if (!indexed)
    {
        for (bool more = goToFirst (); more; more = goToNext ())
        {
            unz64_file_pos position;
            if (unzGetFilePos64 (archive, &position) != UNZ_OK)
                return false;
            index.emplace (currentName (), position); // keeps the first of a name
        }
        indexed = true;
    }
    auto entry = index.find (name);
    return entry != index.end () && unzGoToFilePos64 (archive, &entry->second) == UNZ_OK;
}

int ZCZipReader::readCurrent (const std::string& password, uint64_t maxSize, void*& data, uint32_t& size)
{
    unz_file_info64 info;
    if (!archive || unzGetCurrentFileInfo64 (archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -108;
    bool encrypted = (info.flag & kFlagEncrypted) != 0;
    if (encrypted && password.empty ())
        return -108;
    if (info.uncompressed_size > maxSize || !plausible (info, file.identity ().size))
        return -109;

    uint64_t length = info.uncompressed_size;
    BufferGuard guard {static_cast<unsigned char*> (std::malloc (static_cast<size_t> (length) + 1))};
    if (!guard.buffer)
        return -109;

    int result = encrypted ? readEncrypted (info, password, guard.buffer) : readPlain (info, guard.buffer);
    if (result != 1)
        return result;
    guard.buffer[length] = 0;
    data = guard.release ();
    size = static_cast<uint32_t> (length);
    return 1;
}

int ZCZipReader::readPlain (const unz_file_info64& info, unsigned char* buffer)
{
    if (unzOpenCurrentFile (archive) != UNZ_OK)
        return -108;
    EntryGuard entry {archive};
    // One byte more than stated is asked for, so a longer entry shows.
    unsigned want = static_cast<unsigned> (info.uncompressed_size + 1);
    int got = unzReadCurrentFile (archive, buffer, want);
    if (got < 0 || uint64_t (got) != info.uncompressed_size)
        return -109;
    // minizip compares the CRC-32 when the entry has been read to its end.
    return entry.close () == UNZ_OK ? 1 : -109;
}

int ZCZipReader::readEncrypted (const unz_file_info64& info, const std::string& password, unsigned char* buffer)
{
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2 (archive, &method, &level, 1) != UNZ_OK)
        return -108;
    EntryGuard entry {archive};
    if (method != 0 && method != Z_DEFLATED)
        return -108;

    // The header's last byte is a check byte: the CRC's high byte, or, when
    // the sizes follow the data (flag bit 3), the high byte of the DOS time.
    ZCZipCipher cipher (password.c_str ());
    unsigned char header[ZCZipCipher::kHeaderSize];
    if (unzReadCurrentFile (archive, header, sizeof header) != int (sizeof header))
        return -109;
    cipher.decode (header, sizeof header);
    unsigned check = (info.flag & kFlagDataDescriptor) ? (info.dosDate >> 8) & 0xff : (info.crc >> 24) & 0xff;
    if (header[sizeof header - 1] != check)
        return -109;

    const uint64_t length = info.uncompressed_size;
    // No more than the entry holds: small entries are the common case.
    const unsigned chunkSize = static_cast<unsigned> (std::min<uint64_t> (kChunk, std::max<uint64_t> (info.compressed_size, 1)));
    std::vector<unsigned char> chunk (chunkSize);
    uint64_t produced = 0;
    bool ended = false;

    z_stream stream;
    std::memset (&stream, 0, sizeof stream);
    bool inflating = method == Z_DEFLATED;
    if (inflating && inflateInit2 (&stream, -MAX_WBITS) != Z_OK)
        return -109;
    struct InflateGuard
    {
        z_stream* stream;
        ~InflateGuard () { if (stream) inflateEnd (stream); }
    } inflateGuard {inflating ? &stream : nullptr};

    while (!ended)
    {
        int got = unzReadCurrentFile (archive, chunk.data (), chunkSize);
        if (got < 0)
            return -109;
        if (got == 0)
            break;
        cipher.decode (chunk.data (), size_t (got));
        if (!inflating)
        {
            if (produced + uint64_t (got) > length)
                return -109;
            std::memcpy (buffer + produced, chunk.data (), size_t (got));
            produced += uint64_t (got);
            continue;
        }
        stream.next_in = chunk.data ();
        stream.avail_in = unsigned (got);
        while (stream.avail_in > 0)
        {
            // Room for one byte beyond the stated size, so a longer stream shows.
            stream.next_out = buffer + produced;
            stream.avail_out = static_cast<uInt> (length + 1 - produced);
            int status = inflate (&stream, Z_NO_FLUSH);
            produced = stream.total_out;
            if (status == Z_STREAM_END)
            {
                ended = true;
                break;
            }
            if (status != Z_OK || produced > length)
                return -109;
        }
    }
    if ((inflating && !ended) || produced != length)
        return -109;
    if (crc32_z (0L, buffer, static_cast<z_size_t> (length)) != info.crc)
        return -109;
    entry.close ();
    return 1;
}

/*
 * Writes zip archives entry by entry through a minizip handle that lives from open to close. add
 * checks the handle and the size, then takes one of two paths: plain entries are compressed by
 * minizip as they are written, while encrypted ones are prepared in memory and handed over as
 * finished bytes. The destructor closes an open archive but drops the result, so a caller that
 * must know whether the archive is complete calls close itself.
 */
#include "tools/common/zip_writer.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <minizip/zip.h>
#include <zlib.h>

#include "engine/io/zip_cipher.h"

namespace
{
// Bit 0 of an entry's general purpose flags marks it as encrypted.
constexpr uLong kFlagEncrypted = 1;

zip_fileinfo fixedDate ()
{
    // Months count from 0, so this is January. The zeroed dosDate makes minizip take the date from
    // tmz_date.
    zip_fileinfo info;
    std::memset (&info, 0, sizeof info);
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_year = 1980;
    return info;
}

// Raw deflate (no zlib header), as zip entries hold it.
bool deflateRaw (const void* data, size_t size, std::vector<unsigned char>& out)
{
    z_stream stream;
    std::memset (&stream, 0, sizeof stream);
    // The negative window size is what leaves out the zlib header and trailer.
    if (deflateInit2 (&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // With room for the worst case, a single deflate call can finish the stream; any status but
    // Z_STREAM_END counts as failure.
    out.resize (deflateBound (&stream, static_cast<uLong> (size)));
    stream.next_in = static_cast<Bytef*> (const_cast<void*> (data));
    stream.avail_in = static_cast<uInt> (size);
    stream.next_out = out.data ();
    stream.avail_out = static_cast<uInt> (out.size ());
    int status = deflate (&stream, Z_FINISH);
    out.resize (stream.total_out);
    deflateEnd (&stream);
    return status == Z_STREAM_END;
}
}

ZipWriter::~ZipWriter ()
{
    close ();
}

bool ZipWriter::open (const std::string& path)
{
    // A second open would lose the handle of the first archive. After close the same writer can
    // open another.
    if (archive)
        return false;
    archive = zipOpen64 (path.c_str (), APPEND_STATUS_CREATE);
    return archive != nullptr;
}

bool ZipWriter::add (const std::string& name, const void* data, size_t size, bool deflate, const std::string& password)
{
    // Entry sizes stay below 4 GiB: no zip64 records are written.
    if (!archive || size >= 0xffffffffu)
        return false;
    // Null data is meant for size 0 only; the substitute gives the calls below a valid address.
    static const unsigned char kEmpty = 0;
    if (!data)
        data = &kEmpty;
    return password.empty () ? addPlain (name, data, size, deflate)
                             : addEncrypted (name, data, size, deflate, password);
}

bool ZipWriter::addPlain (const std::string& name, const void* data, size_t size, bool deflate)
{
    zip_fileinfo info = fixedDate ();
    if (zipOpenNewFileInZip4_64 (archive, name.c_str (), &info, nullptr, 0, nullptr, 0, nullptr,
                                 deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                 DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, 0) != ZIP_OK)
        return false;
    // Raw is off for this entry, so minizip works out the CRC and both sizes itself.
    bool ok = zipWriteInFileInZip (archive, data, static_cast<unsigned> (size)) == ZIP_OK;
    // The entry is closed even after a failed write, and either failure makes the result false.
    return zipCloseFileInZip (archive) == ZIP_OK && ok;
}

bool ZipWriter::addEncrypted (const std::string& name, const void* data, size_t size, bool deflate, const std::string& password)
{
    // Taken over the data before deflate, since a zip entry records the CRC of its unpacked
    // content.
    uLong crc = crc32_z (0L, static_cast<const Bytef*> (data), size);
    std::vector<unsigned char> body;
    if (deflate)
    {
        if (!deflateRaw (data, size, body))
            return false;
    }
    else
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        body.assign (bytes, bytes + size);
    }

    std::vector<unsigned char> raw (ZCZipCipher::kHeaderSize + body.size ());
    ZCZipCipher cipher (password.c_str ());
    // This encryption's key state runs on from the header into the body, so the header must be
    // made first and with the same cipher.
    cipher.makeHeader (password.c_str (), static_cast<uint32_t> (crc), raw.data ());
    if (!body.empty ())
        std::memcpy (raw.data () + ZCZipCipher::kHeaderSize, body.data (), body.size ());
    cipher.encode (raw.data () + ZCZipCipher::kHeaderSize, body.size ());

    // Written raw: minizip neither compresses nor encrypts; the flag, CRC and
    // sizes are given here.
    zip_fileinfo info = fixedDate ();
    if (zipOpenNewFileInZip4_64 (archive, name.c_str (), &info, nullptr, 0, nullptr, 0, nullptr,
                                 deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS,
                                 DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kFlagEncrypted, 0) != ZIP_OK)
        return false;
    bool ok = zipWriteInFileInZip (archive, raw.data (), static_cast<unsigned> (raw.size ())) == ZIP_OK;
    // size is the unpacked length. minizip counts the packed size from the bytes written, which
    // include the encryption header.
    return zipCloseFileInZipRaw64 (archive, size, crc) == ZIP_OK && ok;
}

bool ZipWriter::close ()
{
    if (!archive)
        return false;
    bool ok = zipClose (archive, nullptr) == ZIP_OK;
    // Cleared even when zipClose fails, so the destructor does not close the handle again.
    archive = nullptr;
    return ok;
}

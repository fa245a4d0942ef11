// Reading zip archives through minizip. Plain entries are read by minizip;
// entries with the traditional encryption are read raw and decrypted and
// inflated here, since Debian's minizip has no decryption of its own.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <minizip/unzip.h>

#include "engine/io/zip_file_stream.h"

class ZCZipReader
{
public:
    // Opens the archive at path (closed again by the destructor).
    explicit ZCZipReader (const std::string& path);
    ~ZCZipReader ();
    ZCZipReader (const ZCZipReader&) = delete;
    ZCZipReader& operator= (const ZCZipReader&) = delete;

    // Entry names are listed and compared by their first kMaxNameLength bytes.
    static constexpr size_t kMaxNameLength = 260;

    bool isOpen () const { return archive != nullptr; }
    // The file that was opened.
    const ZCFileIdentity& identity () const { return file.identity (); }
    bool settled () const { return file.settled (); }

    // Moves to the first or the next entry; false at the end (or on an error).
    bool goToFirst ();
    bool goToNext ();
    // The current entry's name, cut to kMaxNameLength bytes (minizip leaves a
    // name that fills its buffer unterminated; this never does).
    std::string currentName ();
    // Makes the first entry whose (cut) name equals name the current one. The
    // first call walks the whole directory once and keeps an index from
    // names to places, so that later calls go straight to their entry.
    bool find (const std::string& name);

    // Reads the current entry into a new buffer (std::malloc) of size + 1
    // bytes whose last byte is zero. The entry's own flag decides: an
    // encrypted entry is decrypted with password (an empty one cannot open
    // it), a plain entry is read as it is whatever password holds.
    // Returns 1, -108 (cannot be opened) or -109 (damaged, wrong password,
    // above maxSize, no memory); data is only set on success.
    int readCurrent (const std::string& password, uint64_t maxSize, void*& data, uint32_t& size);

private:
    int readPlain (const unz_file_info64& info, unsigned char* buffer);
    int readEncrypted (const unz_file_info64& info, const std::string& password, unsigned char* buffer);

    ZCZipFileStream file;     // declared before archive: closed after it
    unzFile archive = nullptr;
    bool indexed = false;
    std::unordered_map<std::string, unz64_file_pos> index; // the first entry of each name
};
